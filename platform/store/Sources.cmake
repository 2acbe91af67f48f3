list(APPEND KORVANE_PLATFORM_SOURCES
    store/MemorySettingsStore.cpp
)
