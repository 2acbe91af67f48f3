/*
 * Fixes the names and numbers of the shared enumerations, because a changed name or a shifted
 * number would alter what the server or the room understands. One helper checks each enumeration
 * in both directions and at both ends of its range. The other tests cover storage widths and input
 * that must be refused.
 */
#include "core/BikeType.h"
#include "core/CarType.h"
#include "core/Languages.h"
#include "core/LeaderboardFilter.h"
#include "core/RaceItem.h"
#include "core/RaceType.h"
#include "core/ThemeType.h"
#include "core/VehicleType.h"
#include "core/WithdrawRequestType.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Korvane::Tests {
namespace {

// The names the server receives, in number order; the room receives the numbers.
template <NamedEnum E>
void ExpectNamesInOrder(const std::vector<std::string>& expected) {
    // The position in the list is the expected number: "Snow" at index 2 must come from ThemeType
    // number 2, give back its name and be found again by that name.
    for (size_t number = 0; number < expected.size(); ++number) {
        SCOPED_TRACE(expected[number]);
        const std::optional<E> value = EnumFromNumber<E>(static_cast<std::int64_t>(number));
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(EnumName(*value), expected[number]);
        EXPECT_EQ(EnumFromName<E>(expected[number]), value);
        EXPECT_EQ(static_cast<size_t>(EnumNumber(*value)), number);
    }
    // The first number past the list must fail, so an enumerator added at the end without
    // extending the expected list is noticed.
    EXPECT_EQ(EnumFromNumber<E>(static_cast<std::int64_t>(expected.size())), std::nullopt);
    EXPECT_EQ(EnumFromNumber<E>(-1), std::nullopt);
}

TEST(EnumNames, NamesAndNumbersOfEverySharedEnumeration) {
    ExpectNamesInOrder<RaceType>({"TargetSet", "TimeEvent"});
    ExpectNamesInOrder<ThemeType>({"City", "Forest", "Snow", "Desert"});
    ExpectNamesInOrder<VehicleType>({"Car", "Bike"});
    ExpectNamesInOrder<CarType>(
        {"Sedan", "Coupe", "Zonda", "Dodge", "Jeep", "Muscle", "OffRoader", "Shelby"});
    ExpectNamesInOrder<BikeType>({"Ninja", "Offroad", "Ducati", "HondaCB", "Jawa", "Z1000"});
    ExpectNamesInOrder<RaceItem>({"Practice", "PlayWithMoney", "PrivateRace", "QuickRace"});
    ExpectNamesInOrder<LeaderboardFilter>({"DAILY", "MONTHLY", "WEEKLY", "TOP_WINNING"});
    ExpectNamesInOrder<WithdrawRequestType>({"UPI", "BANK"});
    ExpectNamesInOrder<Languages>({"English", "Hindi"});
}

TEST(EnumNames, WidthsOfTheRoomAndServerValues) {
    // These are checked at compile time, so a changed width stops the build.
    static_assert(sizeof(RaceType) == 1 && sizeof(ThemeType) == 1 && sizeof(VehicleType) == 1);
    static_assert(sizeof(CarType) == 1 && sizeof(BikeType) == 1 && sizeof(RaceItem) == 1);
    static_assert(sizeof(LeaderboardFilter) == 4 && sizeof(WithdrawRequestType) == 4);
    SUCCEED();
}

TEST(EnumNames, UnknownNamesAndNumbersFail) {
    // Matching is exact: case counts and a trailing space isn't trimmed.
    EXPECT_EQ(EnumFromName<RaceType>("targetset"), std::nullopt);
    EXPECT_EQ(EnumFromName<RaceType>("TargetSet "), std::nullopt);
    EXPECT_EQ(EnumFromName<VehicleType>(""), std::nullopt);
    // A valid name of another enumeration is still unknown here.
    EXPECT_EQ(EnumFromName<CarType>("Ninja"), std::nullopt);
    // 256 would wrap to 0 in an 8-bit value.
    EXPECT_EQ(EnumFromNumber<CarType>(256), std::nullopt);
    // The low 32 bits of this number are all zero, so narrowing it before the range check would
    // turn it into 0, which is DAILY.
    EXPECT_EQ(EnumFromNumber<LeaderboardFilter>(std::int64_t{1} << 32), std::nullopt);
    EXPECT_EQ(EnumName(static_cast<ThemeType>(9)), "");
}

}  // namespace
}  // namespace Korvane::Tests
