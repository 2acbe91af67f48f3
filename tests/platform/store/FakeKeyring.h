#pragma once
// A desktop keyring in memory for the secure store's tests: present, absent (no session bus)
// or refusing to store, with what it holds open to the test.
#include "platform/store/Keyring.h"

#include <map>
#include <string>

namespace platform::testing {

class FakeKeyring : public Keyring {
public:
    enum class Mode { Present, Absent, RefusesToStore };

    explicit FakeKeyring(Mode m = Mode::Present) : mode(m) {}

    Status Load(std::string_view name, std::string& secret) override {
        if (mode == Mode::Absent) return Status::Unavailable;
        const auto it = items.find(std::string(name));
        if (it == items.end()) return Status::Missing;
        secret = it->second;
        return Status::Found;
    }
    bool Store(std::string_view name, std::string_view, std::string_view secret) override {
        if (mode != Mode::Present) {
            problem = mode == Mode::Absent ? "no D-Bus session bus" : "the keyring is locked";
            return false;
        }
        items[std::string(name)] = std::string(secret);
        return true;
    }
    std::string Problem() const override {
        return mode == Mode::Absent ? "no D-Bus session bus" : problem;
    }

    Mode mode;
    std::map<std::string, std::string> items;
    std::string problem;
};

}  // namespace platform::testing
