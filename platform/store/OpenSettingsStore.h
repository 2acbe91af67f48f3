#pragma once
// Called once at start: opens the settings store in the data folder and installs it as
// SettingsStore::Current().
#include "platform/store/SqliteDatabase.h"

namespace platform {

/// True when the store on disk is installed. When the data folder or its file cannot be used
/// this logs, keeps the in-memory store (settings then last only this run) and returns false.
bool OpenSettingsStore(Durability durability = Durability::ProcessCrash);

}  // namespace platform
