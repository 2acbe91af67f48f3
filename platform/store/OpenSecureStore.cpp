/*
 * Opens the encrypted store in the data folder and installs it as the process's store, leaving the
 * current one in place when the folder or the store cannot be had.
 */
#include "platform/store/OpenSecureStore.h"

#include "platform/engine/DataFolder.h"
#include "platform/engine/Log.h"
#include "platform/store/EncryptedSecureStore.h"
#include "platform/store/SecretServiceKeyring.h"

namespace platform {

bool OpenSecureStore() {
    SecretServiceKeyring keyring;
    return OpenSecureStore(&keyring);
}

bool OpenSecureStore(Keyring* keyring) {
    std::shared_ptr<EncryptedSecureStore> store;
    if (DataFolder::Ensure()) store = EncryptedSecureStore::Open(DataFolder::Path(), keyring);
    if (!store) {
        Log::Error("secure store: keeping secrets in memory for this run only");
        return false;
    }
    // Logged before the move below, which leaves `store` empty.
    Log::Info("secure store key: {}", store->keySource());
    SecureStore::SetCurrent(std::move(store));
    return true;
}

}  // namespace platform
