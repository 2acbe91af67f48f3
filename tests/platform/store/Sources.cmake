list(APPEND KORVANE_PLATFORM_TEST_SOURCES
    store/EncryptedSecureStoreTest.cpp
    store/SecretServiceKeyringTest.cpp
    store/SecureStoreKeyTest.cpp
    store/SettingsStoreContractTest.cpp
    store/SettingsStoreCrashTest.cpp
    store/SqliteSettingsStoreTest.cpp
    store/StoreWriteFailureTest.cpp
)
