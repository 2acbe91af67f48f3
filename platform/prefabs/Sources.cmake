list(APPEND KORVANE_PLATFORM_SOURCES
    prefabs/ComponentRegistry.cpp
    prefabs/ContentCheck.cpp
    prefabs/FieldCodec.cpp
    prefabs/Instantiate.cpp
    prefabs/PlatformComponents.cpp
    prefabs/Prefab.cpp
    prefabs/PrefabJson.cpp
    prefabs/PrefabLibrary.cpp
    prefabs/PrefabParser.cpp
    prefabs/PrefabRef.cpp
    prefabs/SceneFiles.cpp
)
