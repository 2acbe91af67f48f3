list(APPEND KORVANE_PLATFORM_SOURCES
    store/EncryptedSecureStore.cpp
    store/MemorySecureStore.cpp
    store/MemorySettingsStore.cpp
    store/OpenSecureStore.cpp
    store/OpenSettingsStore.cpp
    store/SecretServiceKeyring.cpp
    store/SecureStoreKey.cpp
    store/SqliteDatabase.cpp
    store/SqliteSettingsStore.cpp
    store/SqliteStatement.cpp
    store/StoreFiles.cpp
)
