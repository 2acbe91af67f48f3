/*
 * Ensures the data folder, then tries to open the encrypted store in it; a failure of either ends
 * in the same null check, which leaves the current store untouched.
 */
#include "platform/store/OpenSecureStore.h"

#include "platform/engine/DataFolder.h"
#include "platform/engine/Log.h"
#include "platform/store/EncryptedSecureStore.h"

namespace platform {

bool OpenSecureStore() {
    std::shared_ptr<EncryptedSecureStore> store;
    if (DataFolder::Ensure()) store = EncryptedSecureStore::Open(DataFolder::Path());
    if (!store) {
        Log::Error("secure store: keeping secrets in memory for this run only");
        return false;
    }
    SecureStore::SetCurrent(std::move(store));
    return true;
}

}  // namespace platform
