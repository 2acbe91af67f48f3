list(APPEND KORVANE_PLATFORM_TEST_SOURCES
    render/AnimationTest.cpp
    render/CameraTest.cpp
    render/NullRendererTest.cpp
    render/PicturePainterTest.cpp
    render/PictureTest.cpp
    render/TextLayoutTest.cpp
    render/UiThemeTest.cpp
)

# The GL and window tests have a program of their own: they need SDL, and the sample scene
# needs the game's components. Suites named *Render run under the "render" label.
korvane_test_program(render_tests
    ${CMAKE_CURRENT_LIST_DIR}/AudioSystemTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GlRendererRender.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GlScenePainterRender.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KeptPixelsRender.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SampleSceneRender.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WindowInputTest.cpp
)
target_link_libraries(render_tests PRIVATE korvane_game SDL2::SDL2 SDL2_image::SDL2_image)
target_compile_definitions(render_tests PRIVATE
    KORVANE_RENDER_GOLDEN_DIR="${CMAKE_CURRENT_LIST_DIR}/golden")
