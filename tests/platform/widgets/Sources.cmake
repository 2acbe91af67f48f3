list(APPEND KORVANE_PLATFORM_TEST_SOURCES
    widgets/CanvasGroupTest.cpp
    widgets/HitTestingTest.cpp
    widgets/HoldButtonTest.cpp
    widgets/InputFieldTest.cpp
    widgets/LayoutGroupTest.cpp
    widgets/RectMask2DTest.cpp
    widgets/RectTransformTest.cpp
    widgets/ScrollRectTest.cpp
    widgets/ScrollbarTest.cpp
    widgets/TextMarkupTest.cpp
    widgets/ToggleAndSliderTest.cpp
    widgets/UiDriverTest.cpp
    widgets/UiScreenTest.cpp
    widgets/WidgetTemplatesTest.cpp
)
