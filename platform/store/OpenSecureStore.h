#pragma once
// Called once at start: opens the encrypted secure store in the data folder and installs it as
// SecureStore::Current().

namespace platform {

/// True when the store on disk is installed. When the data folder, the key file or the
/// database cannot be used this logs, keeps the in-memory store (secrets then last only this
/// run) and returns false.
bool OpenSecureStore();

}  // namespace platform
