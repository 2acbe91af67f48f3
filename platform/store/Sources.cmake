list(APPEND KORVANE_PLATFORM_SOURCES
    store/MemorySecureStore.cpp
    store/MemorySettingsStore.cpp
)
