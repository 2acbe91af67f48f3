#pragma once
// Called once at start: opens the encrypted secure store in the data folder, its key in the
// desktop keyring when one answers, and installs it as SecureStore::Current(). Logs where the
// key is ("secure store key: keyring", "secure store key: file <path>").

namespace platform {

class Keyring;

/// True when the store on disk is installed. When the data folder, the key or the database
/// cannot be used this logs, keeps the in-memory store (secrets then last only this run) and
/// returns false. The keyring is the Secret Service's; a test passes its own (or null: none).
bool OpenSecureStore();
bool OpenSecureStore(Keyring* keyring);

}  // namespace platform
