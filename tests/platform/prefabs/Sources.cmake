list(APPEND KORVANE_PLATFORM_TEST_SOURCES
    prefabs/ComponentRegistryTest.cpp
    prefabs/ContentCheckTest.cpp
    prefabs/FieldValuesTest.cpp
    prefabs/NestedPrefabTest.cpp
    prefabs/PrefabErrorsTest.cpp
    prefabs/PrefabReferencesTest.cpp
    prefabs/SceneFilesTest.cpp
    prefabs/TestComponents.cpp
)
