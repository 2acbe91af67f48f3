/*
 * Opens the settings database at the requested durability once the data folder is ensured, and
 * installs it; a failure at either step returns before SetCurrent, leaving the current store in
 * place.
 */
#include "platform/store/OpenSettingsStore.h"

#include "platform/engine/DataFolder.h"
#include "platform/engine/Log.h"
#include "platform/store/SqliteSettingsStore.h"

namespace platform {

bool OpenSettingsStore(Durability durability) {
    std::shared_ptr<SqliteSettingsStore> store;
    if (DataFolder::Ensure()) store = SqliteSettingsStore::Open(DataFolder::Path(), durability);
    if (!store) {
        Log::Error("settings store: keeping settings in memory for this run only");
        return false;
    }
    SettingsStore::SetCurrent(std::move(store));
    return true;
}

}  // namespace platform
