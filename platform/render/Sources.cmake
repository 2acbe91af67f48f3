list(APPEND KORVANE_PLATFORM_SOURCES
    render/Camera.cpp
    render/Material.cpp
    render/MeshRenderer.cpp
    render/RenderSettings.cpp
)
