list(APPEND KORVANE_PLATFORM_TEST_SOURCES
    store/EncryptedSecureStoreTest.cpp
    store/SettingsStoreContractTest.cpp
    store/SettingsStoreCrashTest.cpp
    store/SqliteSettingsStoreTest.cpp
    store/StoreWriteFailureTest.cpp
)
