/*
 * Feeds hand-written replies to RecordShape and compares the exact problem texts and their order.
 * One test covers a record with a list of records as its payload, the other a record whose payload
 * is a single object.
 */
#include "tests/src/api/RecordShape.h"

#include "api/records/MatchmakingDataParser.h"
#include "api/records/UserBalance.h"

#include <gmock/gmock.h>

namespace Korvane::Tests {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Parses strictly, so a typing slip in a test's JSON throws and is not mistaken for drift.
std::vector<std::string> ProblemsOf(const char* reply, std::set<std::string> mayBeAbsent = {}) {
    RecordShape shape{std::move(mayBeAbsent), {}};
    shape.Check<MatchmakingDataParser>(nlohmann::json::parse(reply));
    return shape.problems;
}

TEST(RecordShape, NamesEveryKeyThatIsMissingOrOfAnotherKind) {
    const char* whole = R"({"status":1,"message":"","data":[{"betting_amount_id":3,
        "mode":"TargetSet","track":"City","vehicle_type":"Car","room_code":"R",
        "betting_amount":"50.00","winning_amount":"90.00"}]})";
    EXPECT_THAT(ProblemsOf(whole), IsEmpty());
    // Each of these reads without complaint, the drifted value left at its default.
    const char* drifted = R"({"status":"1","data":[{"betting_amount_id":3.5,
        "mode":"Targetset","vehicle_type":"Car","room_code":7,
        "betting_amount":50,"winning_amount":null}]})";
    // The contrast to the check below: ReadRecord still gives a record for a text status and a
    // numeric room code.
    ASSERT_TRUE(ReadRecord<MatchmakingDataParser>(R"({"status":"1","data":[{"room_code":7}]})"));
    EXPECT_THAT(
        ProblemsOf(drifted),
        ElementsAre("status: a whole number expected, got \"1\"", "message: missing",
                    "data[].betting_amount_id: a whole number expected, got 3.5",
                    "data[].mode: a name of the enumeration expected, got \"Targetset\"",
                    "data[].track: missing", "data[].room_code: a string expected, got number",
                    "data[].betting_amount: a string expected, got number",
                    "data[].winning_amount: null"));
    // With "data" excused, its absence also silences the keys of its elements.
    EXPECT_THAT(ProblemsOf(R"({"status":1,"message":""})", {"data"}), IsEmpty());
}

TEST(RecordShape, ANestedRecordIsCheckedInsideItsObject) {
    RecordShape shape;
    shape.Check<UserBalance>(nlohmann::json::parse(
        R"({"status":1,"message":"","data":{"wallet_balance":1.5,"winning_balance":true}})"));
    // The path joins the keys with dots and has no "[]", as data is an object here. 1.5 passes,
    // and true does not count as a number.
    EXPECT_THAT(shape.problems, ElementsAre("data.winning_balance: a number expected, got boolean",
                                            "data.usable_balance: missing"));
}

}  // namespace
}  // namespace Korvane::Tests
