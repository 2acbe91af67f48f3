#pragma once
// A secret text (the login key) that reads and assigns like a persisted text but lives in the
// secure store, never in the plain settings table. Every value read or assigned is registered
// with the redaction filter, so it cannot reach a log.
#include <string>
#include <string_view>

namespace Korvane {

class PersistedSecret {
public:
    /// `key` names the value in the secure store, and the plain settings key older builds used.
    explicit constexpr PersistedSecret(std::string_view key) : key(key) {}
    PersistedSecret(const PersistedSecret&) = delete;

    /// The empty text when nothing is stored. A plain value left by an older build is moved
    /// into the secure store first.
    std::string Get() const;
    void Set(std::string_view value) const;
    /// Removes the value from the secure store and any plain value an older build left.
    void Delete() const;

    operator std::string() const { return Get(); }
    PersistedSecret& operator=(std::string_view value) {
        Set(value);
        return *this;
    }
    PersistedSecret& operator=(const PersistedSecret& other) {
        Set(other.Get());
        return *this;
    }
    friend bool operator==(const PersistedSecret& property, std::string_view text) {
        return property.Get() == text;
    }

    constexpr std::string_view Key() const { return key; }

private:
    std::string_view key;
};

}  // namespace Korvane
