// The lenient reader: what gives no record, how values convert to the declared member types,
// and which enumeration texts invalidate a reply.
#include "api/records/JsonRecord.h"

#include "api/records/AutoLoginDataParser.h"
#include "api/records/BettingAmounts.h"
#include "api/records/BonusLeaderboardDataParser.h"
#include "api/records/LeaderboardDataParser.h"
#include "api/records/MatchmakingDataParser.h"
#include "api/records/SignUpDataParser.h"
#include "api/records/UpdateRaceTimer.h"
#include "api/records/UserBalance.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace Korvane::Tests {
namespace {

// Every member reads the same key, so one row shows how one JSON value lands in each type.
struct Probe {
    // All members start at zero, false or empty, and a value that can't be converted leaves them
    // so. A 0 in the expectations can therefore mean either a converted zero or an untouched
    // member.
    int32_t i32{};
    int64_t i64{};
    float f{};
    double d{};
    bool b{};
    std::string s;
};
// Binds one key to six members, so a single read performs all six conversions.
KV_JSON_RECORD(Probe, (i32, "v"), (i64, "v"), (f, "v"), (d, "v"), (b, "v"), (s, "v"));

class NoRecordTest : public ::testing::TestWithParam<std::string> {};

// Three record types with different members are tried, so the refusal is shown to depend on the
// text and not on what one type expects.
TEST_P(NoRecordTest, TextThatIsNoJsonObjectGivesNoRecord) {
    const std::string& text = GetParam();
    EXPECT_FALSE(ReadRecord<UserBalance>(text));
    EXPECT_FALSE(ReadRecord<BettingAmounts>(text));
    EXPECT_FALSE(ReadRecord<UpdateRaceTimer>(text));
}

// Covers empty text, valid JSON that is no object, broken objects and a lone surrogate escape. The
// last input needs its explicit length of 13, because a string built from the bare literal would
// end at the embedded zero byte and lose the closing brace.
INSTANTIATE_TEST_SUITE_P(Inputs, NoRecordTest,
                         ::testing::Values("", "   ", "null", "not json",
                                           "<html>502 Bad Gateway</html>", "[]",
                                           R"([{"status":1}])", "42", R"("text")", "true",
                                           R"({"status":1)", R"({"status":1} trailing)",
                                           R"({"status":1,})", R"({"a":"\ud800"})",
                                           std::string("{\"status\":1\0}", 13)));

struct ConversionCase {
    const char* value;  ///< JSON text of the one value
    Probe expected;
};
// GoogleTest finds this by argument-dependent lookup and prints the JSON text for a failing case
// instead of the raw bytes of the struct. It has to stay in the namespace of its type.
void PrintTo(const ConversionCase& c, std::ostream* os) {
    *os << c.value;
}

class ConversionTest : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(ConversionTest, ValueConvertsToEachMemberTypeOrLeavesTheDefault) {
    const auto& [value, expected] = GetParam();
    // Wraps the value into a whole reply: 12 becomes {"v":12}.
    const auto probe = ReadRecord<Probe>(std::string(R"({"v":)") + value + "}");
    // A value that fits none of the members still gives a record; only the members concerned keep
    // their defaults.
    ASSERT_TRUE(probe) << value;
    EXPECT_EQ(probe->i32, expected.i32) << value;
    EXPECT_EQ(probe->i64, expected.i64) << value;
    EXPECT_FLOAT_EQ(probe->f, expected.f) << value;
    EXPECT_DOUBLE_EQ(probe->d, expected.d) << value;
    EXPECT_EQ(probe->b, expected.b) << value;
    EXPECT_EQ(probe->s, expected.s) << value;
}

// The text " 10.50 " gives 10 in the integers, 10.5 in the floating types, and keeps its spaces as
// a string. The quoted "true" sets only the bool and the string, while a bare true also gives 1 in
// each number. 4294967297 is 2^32 + 1 and leaves the 32-bit member at 0 instead of wrapping to 1.
// 1e39 exceeds a float but fits a double. 9007199254740993 is 2^53 + 1, which a detour through
// double would turn into 9007199254740992.
INSTANTIATE_TEST_SUITE_P(
    Values, ConversionTest,
    ::testing::Values(
        ConversionCase{"12", {12, 12, 12, 12, true, "12"}},
        ConversionCase{"-7", {-7, -7, -7, -7, true, "-7"}},
        ConversionCase{"0", {0, 0, 0, 0, false, "0"}},
        // A fraction is cut toward zero in an integer.
        ConversionCase{"1.9", {1, 1, 1.9f, 1.9, true, "1.9"}},
        ConversionCase{"-1.9", {-1, -1, -1.9f, -1.9, true, "-1.9"}},
        ConversionCase{R"("42")", {42, 42, 42, 42, true, "42"}},
        ConversionCase{R"(" 10.50 ")", {10, 10, 10.5f, 10.5, true, " 10.50 "}},
        ConversionCase{R"("7e1")", {70, 70, 70, 70, true, "7e1"}},
        // Texts that are no number leave every number at its default.
        ConversionCase{R"("ten")", {0, 0, 0, 0, false, "ten"}},
        ConversionCase{R"("")", {0, 0, 0, 0, false, ""}},
        ConversionCase{R"("1,5")", {0, 0, 0, 0, false, "1,5"}},
        ConversionCase{R"("inf")", {0, 0, 0, 0, false, "inf"}},
        ConversionCase{R"("0x1A")", {0, 0, 0, 0, false, "0x1A"}},
        ConversionCase{R"("true")", {0, 0, 0, 0, true, "true"}},
        ConversionCase{"true", {1, 1, 1, 1, true, "true"}},
        ConversionCase{"false", {0, 0, 0, 0, false, "false"}},
        ConversionCase{"null", {0, 0, 0, 0, false, ""}},
        ConversionCase{"{}", {0, 0, 0, 0, false, ""}},
        ConversionCase{"[1]", {0, 0, 0, 0, false, ""}},
        // A number that does not fit the type leaves its default; the others still take it.
        ConversionCase{"4294967297",
                       {0, 4294967297, 4294967297.0f, 4294967297.0, true, "4294967297"}},
        ConversionCase{"1e39", {0, 0, 0, 1e39, true, "1e+39"}},
        ConversionCase{
            "18446744073709551615",
            {0, 0, 18446744073709551615.0f, 18446744073709551615.0, true, "18446744073709551615"}},
        // Ids above 2^53 stay exact, also as text.
        ConversionCase{"9007199254740993",
                       {0, 9007199254740993, 9007199254740993.0f, 9007199254740993.0, true,
                        "9007199254740993"}},
        ConversionCase{R"("9007199254740993")",
                       {0, 9007199254740993, 9007199254740993.0f, 9007199254740993.0, true,
                        "9007199254740993"}}));

TEST(JsonRecordTest, DecimalTextReadsLikeTheNumericTextsOfTheReader) {
    EXPECT_EQ(DecimalFromText("10.00"), 10.0);
    EXPECT_EQ(DecimalFromText(" 18.50 "), 18.5);
    EXPECT_EQ(DecimalFromText("-3"), -3.0);
    // The whole text must be a number: surrounding spaces are accepted, but a unit after it is
    // not. Infinity, NaN and hexadecimal, which strtod would take, give nothing.
    for (const char* text : {"", "ten", "1,5", "10.5 INR", "inf", "nan", "0x1A"})
        EXPECT_EQ(DecimalFromText(text), std::nullopt) << text;
}

// Passing no data and passing UserBalanceData{} are different expectations: the first means the
// reply had no usable object, the second an object whose amounts are all zero.
UserBalance Balance(int32_t status, std::string message, std::optional<UserBalanceData> data) {
    UserBalance reply{};
    reply.Status = status;
    reply.Message = std::move(message);
    reply.Data = data;
    return reply;
}

struct EnvelopeCase {
    const char* name;
    const char* reply;
    UserBalance expected;
};
// Prints the case name, so a failure doesn't dump the struct's bytes.
void PrintTo(const EnvelopeCase& c, std::ostream* os) {
    *os << c.name;
}

class EnvelopeTest : public ::testing::TestWithParam<EnvelopeCase> {};

TEST_P(EnvelopeTest, ReplyDecodesLeniently) {
    const auto record = ReadRecord<UserBalance>(GetParam().reply);
    ASSERT_TRUE(record);
    // Compares the complete record, so a member that should have kept its default is checked too.
    EXPECT_TRUE(*record == GetParam().expected);
}

// Wrong kinds cost only the member they belong to. In StringsWhereNumbersBelong the status "ok"
// reads as 0, the number 404 becomes the message "404", and "ten" leaves one balance at 0 while
// its neighbour still gets 2. An empty data object gives a zeroed record, but a string or an array
// in its place gives none. Unknown keys are skipped at any depth, and a leading byte order mark is
// ignored. The case names become test names, so they must be unique and contain no spaces.
INSTANTIATE_TEST_SUITE_P(
    Replies, EnvelopeTest,
    ::testing::Values(
        EnvelopeCase{"Empty", "{}", Balance(0, "", std::nullopt)},
        EnvelopeCase{"WithoutData", R"({"status":10,"message":"Try later"})",
                     Balance(10, "Try later", std::nullopt)},
        EnvelopeCase{"NullEverywhere", R"({"status":null,"message":null,"data":null})",
                     Balance(0, "", std::nullopt)},
        EnvelopeCase{"EmptyData", R"({"status":1,"data":{}})", Balance(1, "", UserBalanceData{})},
        EnvelopeCase{"DataOfWrongKind", R"({"status":1,"data":"none"})",
                     Balance(1, "", std::nullopt)},
        EnvelopeCase{"ArrayForObject", R"({"status":1,"data":[]})", Balance(1, "", std::nullopt)},
        EnvelopeCase{"NumbersAsStrings",
                     R"({"status":"1","data":{"wallet_balance":"10.50","winning_balance":" 3 ",
                         "usable_balance":"7e1"}})",
                     Balance(1, "", UserBalanceData{10.5f, 3, 70})},
        EnvelopeCase{"StringsWhereNumbersBelong",
                     R"({"status":"ok","message":404,"data":{"wallet_balance":"ten",
                         "winning_balance":2}})",
                     Balance(0, "404", UserBalanceData{0, 2, 0})},
        EnvelopeCase{"SomeKeysMissing", R"({"status":0,"data":{"usable_balance":5}})",
                     Balance(0, "", UserBalanceData{0, 0, 5})},
        EnvelopeCase{"ExtraKeys",
                     R"({"status":1,"debug":{"sql":[1,2,{"x":null}]},"data":{"wallet_balance":1,
                         "currency":"INR","nested":{"deep":[[]]}},"message":"ok","extra":true})",
                     Balance(1, "ok", UserBalanceData{1, 0, 0})},
        EnvelopeCase{"StatusTooWideForItsType", R"({"status":4294967297})",
                     Balance(0, "", std::nullopt)},
        EnvelopeCase{"ByteOrderMark", "\xEF\xBB\xBF{\"status\":1}", Balance(1, "", std::nullopt)}),
    [](const auto& info) { return info.param.name; });

TEST(JsonRecordTest, SixtyFourBitStatusKeepsWhatThirtyTwoBitsCannot) {
    const auto record = ReadRecord<SignUpDataParser>(R"({"status":4294967297})");
    ASSERT_TRUE(record);
    // The same number leaves the 32-bit status of UserBalance at 0, as StatusTooWideForItsType
    // shows.
    EXPECT_EQ(record->Status, 4294967297);
}

TEST(JsonRecordTest, OptionalStatusIsAbsentOnlyWhenMissingNullOrUnreadable) {
    // Dereferences the record without a check, so it may only be given texts that are JSON
    // objects.
    const auto status = [](const char* reply) {
        return ReadRecord<UpdateRaceTimer>(reply)->Status;
    };
    EXPECT_EQ(status(R"({"message":"x"})"), std::nullopt);
    EXPECT_EQ(status(R"({"status":null})"), std::nullopt);
    // An unreadable value leaves the optional empty, so it can't be mistaken for a real status of
    // 0.
    EXPECT_EQ(status(R"({"status":"pending"})"), std::nullopt);
    EXPECT_EQ(status(R"({"status":0})"), 0);
    EXPECT_EQ(status(R"({"status":"1"})"), 1);
}

TEST(JsonRecordTest, ListsTellAnEmptyListFromNoListAndSkipForeignElements) {
    // An object where a list belongs counts as no list, while [] is a list with no elements.
    EXPECT_EQ(ReadRecord<BettingAmounts>(R"({"status":1,"data":{}})")->Data, std::nullopt);
    EXPECT_EQ(ReadRecord<BettingAmounts>(R"({"status":1,"data":[]})")->Data,
              std::vector<BettingAmountsDatum>{});
    // Of the five elements only the object survives. The others are dropped without leaving empty
    // entries, so positions in the result can differ from those in the reply.
    const auto mixed = ReadRecord<BettingAmounts>(
        R"({"status":1,"data":[null,3,"x",[],{"betting_amount_id":4}]})");
    ASSERT_TRUE(mixed && mixed->Data);
    ASSERT_EQ(mixed->Data->size(), 1u);
    EXPECT_EQ(mixed->Data->front().BettingAmountId, 4);
}

// The reply has no races entry at all. The nested record is then left at its defaults, and the
// members around it are still read.
TEST(JsonRecordTest, MissingNestedRecordReadsAsZeros) {
    const auto record = ReadRecord<AutoLoginDataParser>(R"({"status":1,"data":{"user_id":7}})");
    ASSERT_TRUE(record && record->Data);
    EXPECT_EQ(record->Data->UserId, 7);
    EXPECT_TRUE(record->Data->races == Races{});
}

struct EnumCase {
    const char* name;
    const char* entries;                ///< the `data` list of a matchmaking reply
    std::optional<RaceType> firstMode;  ///< nothing: the reply gives no record
};
void PrintTo(const EnumCase& c, std::ostream* os) {
    *os << c.name;
}

class EnumNameTest : public ::testing::TestWithParam<EnumCase> {};

// Enumeration members are strict where numbers are lenient: one unknown name discards the whole
// reply instead of leaving a default.
TEST_P(EnumNameTest, OnlyExactNamesKeepTheReplyValid) {
    const auto record = ReadRecord<MatchmakingDataParser>(std::string(R"({"status":1,"data":)") +
                                                          GetParam().entries + "}");
    // Also guarantees that firstMode holds a value wherever a record exists, which the last line
    // relies on.
    ASSERT_EQ(record.has_value(), GetParam().firstMode.has_value());
    if (!record) return;
    ASSERT_TRUE(record->Data && !record->Data->empty());
    EXPECT_EQ(record->Data->front().Mode, *GetParam().firstMode);
}

// A missing or null name falls back to the first enumerator, but an empty string, a different case
// or a number is an unknown name. In the last case the first entry is valid, yet the bad vehicle
// in the second still invalidates everything.
INSTANTIATE_TEST_SUITE_P(
    Names, EnumNameTest,
    ::testing::Values(
        EnumCase{"Known", R"([{"mode":"TimeEvent","track":"Forest","vehicle_type":"Car"}])",
                 RaceType::TimeEvent},
        EnumCase{"MissingIsTheFirstValue", R"([{"room_code":"R-1"}])", RaceType::TargetSet},
        EnumCase{"NullIsTheFirstValue", R"([{"mode":null}])", RaceType::TargetSet},
        EnumCase{"UnknownName", R"([{"mode":"Sprint"}])", std::nullopt},
        EnumCase{"OtherCase", R"([{"mode":"targetset"}])", std::nullopt},
        EnumCase{"Empty", R"([{"mode":""}])", std::nullopt},
        EnumCase{"Number", R"([{"mode":1}])", std::nullopt},
        EnumCase{"UnknownTrack", R"([{"mode":"TargetSet","track":"Moon"}])", std::nullopt},
        EnumCase{"UnknownVehicleInSecondEntry",
                 R"([{"mode":"TargetSet"},{"mode":"TargetSet","vehicle_type":"Truck"}])",
                 std::nullopt}),
    [](const auto& info) { return info.param.name; });

// Neither reply has a status, so only the filter name decides the result.
TEST(JsonRecordTest, UnknownLeaderboardFilterInvalidatesTheReply) {
    EXPECT_TRUE(ReadRecord<BonusLeaderboardDataParser>(R"({"data":{"filter":"TOP_WINNING"}})"));
    EXPECT_FALSE(ReadRecord<BonusLeaderboardDataParser>(R"({"data":{"filter":"Weekly"}})"));
}

struct Utf8Case {
    const char* name;
    std::string reply;
    std::string message;
};
void PrintTo(const Utf8Case& c, std::ostream* os) {
    *os << c.name;
}

class InvalidUtf8Test : public ::testing::TestWithParam<Utf8Case> {};

// Invalid bytes don't invalidate the reply. Each becomes U+FFFD, which is EF BF BD in UTF-8, and
// the rest of the text stays as it was.
TEST_P(InvalidUtf8Test, BadBytesReadAsReplacementCharacters) {
    const auto record = ReadRecord<SignUpDataParser>(GetParam().reply);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Status, 1);
    EXPECT_EQ(record->Message, GetParam().message);
}

// Replacement goes byte by byte: the cut-off pair E2 82 gives two replacement characters although
// it begins a single character. In InAKey the damaged key does not match "status", so its 2 is
// ignored and the 1 is used; the valid C3 A9 passes through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Bytes, InvalidUtf8Test,
    ::testing::Values(
        Utf8Case{"Latin1", "{\"status\":1,\"message\":\"Caf\xE9\"}", "Caf\xEF\xBF\xBD"},
        Utf8Case{"Overlong", "{\"status\":1,\"message\":\"\xC0\xAF\"}", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        Utf8Case{"Surrogate", "{\"status\":1,\"message\":\"\xED\xA0\x80\"}",
                 "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        Utf8Case{"CutShort", "{\"status\":1,\"message\":\"ok \xE2\x82\"}",
                 "ok \xEF\xBF\xBD\xEF\xBF\xBD"},
        Utf8Case{"InAKey", "{\"st\xFF\":2,\"status\":1,\"message\":\"\xC3\xA9\"}", "\xC3\xA9"}),
    [](const auto& info) { return info.param.name; });

TEST(JsonRecordTest, DeeplyNestedDataDoesNotExhaustTheStack) {
    // 100,000 nested arrays would cost a parser that recurses one or more stack frames per level.
    const std::string deep = std::string(R"({"status":1,"data":)") + std::string(100000, '[') +
                             std::string(100000, ']') + "}";
    const auto record = ReadRecord<UserBalance>(deep);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Status, 1);
    // The array is no object, so the record has no data, but the status before it is still read.
    EXPECT_FALSE(record->Data);
}

// The separate suite name lets a test filter leave this large input out.
TEST(JsonRecordSlow, TenMegabyteLeaderboardDecodes) {
    const std::string row = R"({"rank":1,"user_id":2001,"total_winning_balance":15000,)"
                            R"("fullname":"Kabir Singh","player_name":"Kab",)"
                            R"("profile_pic":"https://cdn.example.com/p/2001.png",)"
                            R"("total_race_count":410})";
    // Counts one comma per row and adds one row for the division's remainder. A row is 174
    // characters, so 10,000,000 / 175 gives 57,142, and 57,143 rows take just over ten million.
    const size_t rows = 10'000'000 / (row.size() + 1) + 1;
    std::string reply = R"({"status":1,"data":{"leaderboard":[)";
    // Leaves room for the rows and the surrounding text, so the string need not grow while it is
    // filled.
    reply.reserve(10'100'000);
    // The first row gets no comma before it, as JSON allows no leading separator.
    for (size_t i = 0; i < rows; ++i)
        (reply += i ? "," : "") += row;
    reply += "]}}";
    ASSERT_GE(reply.size(), 10'000'000u);
    const auto record = ReadRecord<LeaderboardDataParser>(reply);
    ASSERT_TRUE(record && record->Data);
    EXPECT_EQ(record->Data->Leaderboard.size(), rows);
    // Reading the final row shows that the end of the list was decoded in full and not merely
    // counted.
    EXPECT_EQ(record->Data->Leaderboard.back().TotalRaceCount, 410);
}

}  // namespace
}  // namespace Korvane::Tests
