/*
 * Pins down how a flag maps to an integer in the settings store: a stored integer 1 reads as true,
 * the other integers tried read as false, and the default answers when no integer is there. One
 * test seeds the store and reads through PersistedBool, the other writes through PersistedBool and
 * reads the raw integer back.
 */
#include "core/PersistedBool.h"

#include "src/core/FreshStores.h"

#include <gtest/gtest.h>

#include <optional>

namespace Korvane::Tests {
namespace {

struct StoredCase {
    const char* what;
    std::optional<int> storedInt;
    std::optional<float> storedFloat;
    bool defaultValue;
    bool expected;
};

class PersistedBoolTest : public FreshStores {};

TEST_F(PersistedBoolTest, OnlyAStoredOneReadsTrue) {
    // In the three integer rows that expect false the default is true, so a Get() that fell back
    // to the default would fail them.
    const StoredCase cases[] = {
        {"1", 1, std::nullopt, false, true},
        {"0", 0, std::nullopt, true, false},
        {"2", 2, std::nullopt, true, false},
        {"-1", -1, std::nullopt, true, false},
        {"missing, default true", std::nullopt, std::nullopt, true, true},
        {"missing, default false", std::nullopt, std::nullopt, false, false},
        {"float 1 is another kind: the default", std::nullopt, 1.0f, false, false},
    };
    for (const StoredCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, the value of the previous row would still be there when a row that stores
        // nothing is read.
        settings->DeleteKey("FLAG");
        if (c.storedInt) settings->SetInt("FLAG", *c.storedInt);
        if (c.storedFloat) settings->SetFloat("FLAG", *c.storedFloat);
        const PersistedBool flag{"FLAG", c.defaultValue};
        EXPECT_EQ(flag.Get(), c.expected);
    }
}

TEST_F(PersistedBoolTest, WritesOneOrZero) {
    PersistedBool flag{"FLAG", false};
    flag = true;
    // The fallback of -1 tells a key that was not written apart from a stored 0.
    EXPECT_EQ(settings->GetInt("FLAG", -1), 1);
    flag = false;
    EXPECT_EQ(settings->GetInt("FLAG", -1), 0);
}

}  // namespace
}  // namespace Korvane::Tests
