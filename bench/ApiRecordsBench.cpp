// Cost of decoding a reply into its record beside a bare JSON parse of the same text, for the
// reply the lobby reads every time it is shown (automatic login) and for a 50-row leaderboard.
// The budget is a decode in at most 1.5 times the bare parse; the decode rows print the ratio
// as `x_bare_parse`, measured against the bare parse of the same run.
#include "api/records/AutoLoginDataParser.h"
#include "api/records/LeaderboardDataParser.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <string>

namespace {

using namespace Korvane;

// The text mixes plain numbers with numbers in quotes, for example win 18 beside total "31". The
// bare parse and the decode both read this one text, so an edit here moves both sides of the
// ratio.
std::string AutoLoginReply() {
    return R"({"status": 1, "message": "Login successfully", "data": {
        "user_id": 1042, "web_token": "wt-5f2a9c0d", "email": "asha.rao@example.com",
        "social_id": "", "login_type": "mobile", "fullname": "Asha Rao",
        "player_name": "FastRider7", "phone": "9876543210", "wallet_balance": 250.5,
        "winning_balance": 120.25, "usable_balance": 130.25, "total_winning_balance": 900,
        "profile_pic": "https://cdn.example.com/profile/1042.png", "referral_code": "ASHA42",
        "language": "en", "push_notification_status": "Y", "email_verification_status": "Y",
        "auth_key": "0b451548faf640c495c1175d9d8be94b", "device_token": "no-token",
        "device_type": "A", "device_name": "Pixel 7", "device_unique_id": "9f1c2d3e4b5a",
        "processor_type": "ARMv8 8 cores", "system_memory": "7680", "os_version": "Android 14",
        "app_version": "1.4.2", "races": {"total": "31", "win": 18, "lose": 13}}})";
}

// Builds the reply row by row, with values derived from i so that rows differ: row 1 has user_id
// 2001 and a balance of 19963 (20000 - 37), row 50 has 2050 and 18150. Balances fall as the rank
// number grows, as in a sorted leaderboard.
std::string LeaderboardReply(int rows) {
    std::string reply = R"({"status": 1, "message": "", "data": {
        "races": {"total": 31, "win": 18, "lose": 13},
        "my_data": {"user_id": 1042, "rank": 7, "total_winning_balance": 900},
        "leaderboard": [)";
    for (int i = 1; i <= rows; ++i) {
        // The comma goes before a row and is left out for the first, because a trailing comma
        // would make the parser reject the array.
        if (i > 1) reply += ",";
        reply += R"({"rank": )" + std::to_string(i) + R"(, "user_id": )" +
                 std::to_string(2000 + i) + R"(, "total_winning_balance": )" +
                 std::to_string(20000 - 37 * i) + R"(, "fullname": "Player Number )" +
                 std::to_string(i) + R"(", "player_name": "Racer)" + std::to_string(i) +
                 R"(", "profile_pic": "https://cdn.example.com/profile/)" +
                 std::to_string(2000 + i) + R"(.png", "total_race_count": )" +
                 std::to_string(100 + i) + "}";
    }
    // The paging fields are fixed text, so they agree with the rows for rows = 50, the value Reply
    // passes. Change the two together.
    reply += R"(], "page": 1, "page_size": 50, "skip_records": 0, "total_records": 50,
        "max_page_num": 1, "is_have_more_records": "N"}})";
    return reply;
}

// Both texts are built on the first call and live until the process ends, so the returned
// reference stays valid and no string building falls inside a timed loop.
const std::string& Reply(int which) {
    static const std::string autoLogin = AutoLoginReply();
    static const std::string leaderboard = LeaderboardReply(50);
    return which == 0 ? autoLogin : leaderboard;
}

/// Seconds per bare parse of the reply, measured once per process for the ratio counters.
double MeasureBareParse(const std::string& text) {
    constexpr int ROUNDS = 5000;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < ROUNDS; ++i) {
        auto json = nlohmann::json::parse(text);
        // Keeps the compiler from dropping a parse whose result is otherwise unused.
        benchmark::DoNotOptimize(json);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / ROUNDS;
}

// The first call times both replies, 10,000 parses in all, and later calls just read the array.
// The argument is used as an index, so it must be 0 or 1.
double BareParseSeconds(int which) {
    static const double seconds[] = {MeasureBareParse(Reply(0)), MeasureBareParse(Reply(1))};
    return seconds[which];
}

void BM_BareParse(benchmark::State& state) {
    const std::string& text = Reply(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto json = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(json);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// Record has to fit the reply that the registered Arg selects: 0 goes with the login record, 1
// with the leaderboard record.
template <typename Record>
void BM_Decode(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    const std::string& text = Reply(which);
    // Fetched before the clock starts, since the first call spends time on the bare measurement.
    const double bare = BareParseSeconds(which);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        auto record = ReadRecord<Record>(text);
        if (!record) state.SkipWithError("reply did not decode");
        benchmark::DoNotOptimize(record);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Mean seconds per decode over mean seconds per bare parse: 1000 decodes in 0.03 s are 30 us
    // each, which beside a bare parse of 20 us gives 1.5.
    state.counters["x_bare_parse"] = seconds / static_cast<double>(state.iterations()) / bare;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

BENCHMARK(BM_BareParse)->ArgName("autoLogin0_leaderboard1")->Arg(0)->Arg(1);
BENCHMARK_TEMPLATE(BM_Decode, AutoLoginDataParser)->ArgName("autoLogin")->Arg(0);
BENCHMARK_TEMPLATE(BM_Decode, LeaderboardDataParser)->ArgName("leaderboard")->Arg(1);

}  // namespace

BENCHMARK_MAIN();
