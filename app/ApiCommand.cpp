/*
 * Runs one named server operation for a shell user and reports the outcome as an exit code. A
 * static table ties each operation name to its parameter names and to a lambda that converts the
 * texts and calls APIManager; lookup, the argument count check and the usage text all read that
 * table. RunApiCommand validates first, then makes its own HttpClient current, finds or creates a
 * manager and starts the operation with two callbacks that fill one Reply. AwaitReply ticks the
 * engine until that Reply is done, and the setup is then undone in reverse order.
 */
#include "app/ApiCommand.h"

#include "api/APIManager.h"
#include "core/EnumNames.h"
#include "platform/engine/GameObject.h"
#include "platform/http/HttpClient.h"

#include <charconv>
#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace Korvane::App {
namespace {

using Callback = APIManager::Callback;
using Args = std::vector<std::string>;

// Measured in real time by AwaitReply, so it does not depend on how much simulated time the ticks
// add up to.
constexpr std::chrono::seconds DEADLINE{60};
constexpr double FRAME_SECONDS = 1.0 / 60.0;

/// A wrong argument text; the message names the parameter.
struct BadArgument : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Accepts a text only when all of it is one decimal integer that fits an int. std::from_chars
// skips no blanks and takes no plus sign, so "-3" gives -3 while " 3", "+3" and "" are refused.
int Number(const std::string& text, std::string_view name) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    // Both tests are needed: for "12a" the conversion yields 12 without an error but stops at the
    // "a", short of the end. A value too large for int is caught by the error code instead.
    if (error != std::errc() || at != end)
        throw BadArgument(std::string(name) + " must be a whole number, not '" + text + "'");
    return value;
}

// Turns a text into a value of E through EnumFromName. When that finds nothing, the names in
// EnumNames<E>::VALUES are joined with commas into the message, so the user sees the accepted
// words.
template <typename E>
E Named(const std::string& text, std::string_view name) {
    if (auto value = EnumFromName<E>(text)) return *value;
    std::string names;
    for (std::string_view n : EnumNames<E>::VALUES)
        names += (names.empty() ? "" : ", ") + std::string(n);
    throw BadArgument(std::string(name) + " must be one of " + names + ", not '" + text + "'");
}

// One row of the table. The number of parameters is the exact number of arguments RunApiCommand
// lets through, and run indexes its Args on the strength of that, so a new a[i] needs a matching
// entry in the list.
struct Operation {
    std::string_view name;
    std::vector<std::string_view> parameters;
    // Takes the success callback first and the failure callback second; swapping them still
    // compiles, as both have the same type.
    std::function<void(APIManager&, const Args&, Callback, Callback)> run;
};

// a[0] is the first argument after the operation name.
const std::vector<Operation>& Operations() {
    using L = LeaderboardFilter;
    // Built on the first call and kept until the program ends, which is what lets Find hand out
    // pointers into it. The string_views in the rows refer to literals, so they stay valid as
    // well.
    static const std::vector<Operation> operations{
        {"SignUp",
         {"fullName", "playerName", "mobileNumber", "emailAddress", "referralCode"},
         [](APIManager& m, const Args& a, Callback s, Callback f) {
             m.SignUp({a[0], a[1], a[2], a[3], a[4]}, std::move(s), std::move(f));
         }},
        {"LoginWithExistingUser",
         {"mobileNumber"},
         [](APIManager& m, const Args& a, Callback s, Callback f) {
             m.LoginWithExistingUser(a[0], std::move(s), std::move(f));
         }},
        {"VerifyOTP",
         {"otp"},
         [](APIManager& m, const Args& a, Callback s, Callback f) {
             m.VerifyOTP(a[0], std::move(s), std::move(f));
         }},
        {"ResendOTP",
         {"phone"},
         [](APIManager& m, const Args& a, Callback s, Callback f) {
             m.ResendOTP(a[0], std::move(s), std::move(f));
         }},
        {"AutoLoginExistingUser",
         {},
         [](APIManager& m, const Args&, Callback s, Callback f) {
             m.AutoLoginExistingUser(std::move(s), std::move(f));
         }},
        {"LogOutExistingUser",
         {},
         [](APIManager& m, const Args&, Callback s, Callback f) {
             m.LogOutExistingUser(std::move(s), std::move(f));
         }},
        {"GetProfile",
         {},
         [](APIManager& m, const Args&, Callback s, Callback f) {
             m.GetProfile(std::move(s), std::move(f));
         }},
        {"UpdateProfile",
         {},
         [](APIManager& m, const Args&, Callback s, Callback f) {
             m.UpdateProfile(std::move(s), std::move(f));
         }},
        {"SendEmailVerificationCode",
         {},
         [](APIManager& m, const Args&, Callback s, Callback f) {
             m.SendEmailVerificationCode(std::move(s), std::move(f));
         }},
        {"VerifyEmailOTP",
         {"otp"},
         [](APIManager& m, const Args& a, Callback s, Callback f) {
             m.VerifyEmailOTP(a[0], std::move(s), std::move(f));
         }},
        {"GetBettingAmount",
         {},
         [](APIManager& m, const Args&, Callback s, Callback f) {
             m.GetBettingAmount(std::move(s), std::move(f));
         }},
        {"CreateMatchMakingRecord",
         {"roomCode", "bettingId", "raceMode", "track", "vehicleType"},
         [](APIManager& m, const Args& a, Callback s, Callback f) {
             // Only bettingId is converted; the other four pass as typed. Number throws while the
             // arguments are still being evaluated, so with a bad id the manager is not called at
             // all.
             m.CreateMatchMakingRecord(a[0], Number(a[1], "bettingId"), a[2], a[3], a[4],
                                       std::move(s), std::move(f));
         }},
        {"RemoveMatchMakingRecord",
         {"roomCode", "bettingId", "raceMode", "track", "vehicleType"},
         [](APIManager& m, const Args& a, Callback s, Callback f) {
             m.RemoveMatchMakingRecord(a[0], Number(a[1], "bettingId"), a[2], a[3], a[4],
                                       std::move(s), std::move(f));
         }},
        {"GetMatchmakingRecords",
         {},
         [](APIManager& m, const Args&, Callback s, Callback f) {
             m.GetMatchmakingRecords(std::move(s), std::move(f));
         }},
        {"RequestForRace",
         {},
         [](APIManager& m, const Args&, Callback s, Callback f) {
             m.RequestForRace(std::move(s), std::move(f));
         }},
        {"CreatePrivateRoom",
         {"roomName"},
         [](APIManager& m, const Args& a, Callback s, Callback f) {
             m.CreatePrivateRoom(a[0], std::move(s), std::move(f));
         }},
        {"CheckPrivateRoom",
         {"roomCode"},
         [](APIManager& m, const Args& a, Callback s, Callback f) {
             m.CheckPrivateRoom(a[0], std::move(s), std::move(f));
         }},
        {"CreateRace",
         {"raceType", "opponentId", "roomCode", "bettingId"},
         [](APIManager& m, const Args& a, Callback s, Callback f) {
             m.CreateRace(a[0], a[1], a[2], Number(a[3], "bettingId"), std::move(s), std::move(f));
         }},
        {"StartRace",
         {"roomCode"},
         [](APIManager& m, const Args& a, Callback s, Callback f) {
             m.StartRace(a[0], std::move(s), std::move(f));
         }},
        {"UpdateRaceTimer",
         {"roomCode"},
         [](APIManager& m, const Args& a, Callback s, Callback f) {
             m.UpdateRaceTimer(a[0], std::move(s), std::move(f));
         }},
        {"EndRace",
         {"roomCode", "winningStatus", "endReason"},
         [](APIManager& m, const Args& a, Callback s, Callback f) {
             m.EndRace(a[0], a[1], a[2], std::move(s), std::move(f));
         }},
        {"RaceLog",
         {"roomCode", "activityJson"},
         [](APIManager& m, const Args& a, Callback s, Callback f) {
             m.RaceLog(a[0], a[1], std::move(s), std::move(f));
         }},
        {"AddLog",
         {"message"},
         [](APIManager& m, const Args& a, Callback s, Callback f) {
             m.AddLog(a[0], std::move(s), std::move(f));
         }},
        {"GetUserBalance",
         {},
         [](APIManager& m, const Args&, Callback s, Callback f) {
             m.GetUserBalance(std::move(s), std::move(f));
         }},
        {"CreatePaymentToken",
         {"amount"},
         [](APIManager& m, const Args& a, Callback s, Callback f) {
             m.CreatePaymentToken(a[0], std::move(s), std::move(f));
         }},
        {"UpdatePaymentStatus",
         {"orderId", "orderAmount", "referenceId", "txStatus", "paymentMode", "txMsg", "txTime",
          "signature"},
         [](APIManager& m, const Args& a, Callback s, Callback f) {
             // Eight texts in a row, so the compiler cannot notice two that are exchanged; the
             // indexes must follow the parameter list, from orderId at 0 to signature at 7.
             m.UpdatePaymentStatus(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], std::move(s),
                                   std::move(f));
         }},
        {"WithdrawRequest",
         {"withdrawRequestType", "amount", "upiID", "bankAccountNumber", "ifscCode"},
         [](APIManager& m, const Args& a, Callback s, Callback f) {
             m.WithdrawRequest(Named<WithdrawRequestType>(a[0], "withdrawRequestType"), a[1], a[2],
                               a[3], a[4], std::move(s), std::move(f));
         }},
        {"GetWalletHistory",
         {"page"},
         [](APIManager& m, const Args& a, Callback s, Callback f) {
             m.GetWalletHistory(Number(a[0], "page"), std::move(s), std::move(f));
         }},
        {"GetWithdrawalHistory",
         {"page"},
         [](APIManager& m, const Args& a, Callback s, Callback f) {
             m.GetWithdrawalHistory(Number(a[0], "page"), std::move(s), std::move(f));
         }},
        {"GetReferralBonusHistory",
         {"page"},
         [](APIManager& m, const Args& a, Callback s, Callback f) {
             m.GetReferralBonusHistory(Number(a[0], "page"), std::move(s), std::move(f));
         }},
        {"GetBonusMilestone",
         {},
         [](APIManager& m, const Args&, Callback s, Callback f) {
             m.GetBonusMilestone(std::move(s), std::move(f));
         }},
        {"GetBounsleaderboard",
         {"filter"},
         [](APIManager& m, const Args& a, Callback s, Callback f) {
             m.GetBounsleaderboard(Named<L>(a[0], "filter"), std::move(s), std::move(f));
         }},
        {"GetAppConfiguration",
         {},
         [](APIManager& m, const Args&, Callback s, Callback f) {
             m.GetAppConfiguration(std::move(s), std::move(f));
         }},
        {"GetFAQ",
         {"pageIndex"},
         [](APIManager& m, const Args& a, Callback s, Callback f) {
             m.GetFAQ(Number(a[0], "pageIndex"), std::move(s), std::move(f));
         }},
        {"GetCMS",
         {"pageCode"},
         [](APIManager& m, const Args& a, Callback s, Callback f) {
             m.GetCMS(a[0], std::move(s), std::move(f));
         }},
        {"GetSupport",
         {},
         [](APIManager& m, const Args&, Callback s, Callback f) {
             m.GetSupport(std::move(s), std::move(f));
         }},
        {"GetGameleaderboard",
         {"filter", "previousRank", "pageNumber", "pageSize"},
         [](APIManager& m, const Args& a, Callback s, Callback f) {
             // Each conversion passes its own parameter name, so the message points at the
             // argument that failed. C++ leaves the order of evaluation open: with two wrong
             // arguments, either may be the one reported.
             m.GetGameleaderboard(Named<L>(a[0], "filter"), Number(a[1], "previousRank"),
                                  Number(a[2], "pageNumber"), Number(a[3], "pageSize"),
                                  std::move(s), std::move(f));
         }},
        {"GetRaceHistory",
         {"page"},
         [](APIManager& m, const Args& a, Callback s, Callback f) {
             m.GetRaceHistory(Number(a[0], "page"), std::move(s), std::move(f));
         }},
    };
    return operations;
}

// Writes the problem, if there is one, then the full list of operations, and returns the exit code
// 2 so that callers can end with a single return statement.
int Usage(std::ostream& err, std::string_view problem) {
    if (!problem.empty()) err << problem << "\n";
    err << "usage: korvane api <operation> <arguments...>\noperations:\n";
    for (const Operation& operation : Operations()) {
        err << "  " << operation.name;
        for (std::string_view parameter : operation.parameters)
            err << " <" << parameter << ">";
        err << "\n";
    }
    return 2;
}

// Compares names exactly, upper and lower case included, and returns null when no row matches. The
// pointer refers into the static table and stays valid after the call.
const Operation* Find(std::string_view name) {
    for (const Operation& operation : Operations())
        if (operation.name == name) return &operation;
    return nullptr;
}

/// The outcome of one operation, filled by its callbacks.
struct Reply {
    // Set by both callbacks; while it is false, neither has run and succeeded means nothing yet.
    bool done = false;
    bool succeeded = false;
    std::string text;
};

/// Ticks until the reply came and the requests it started (a remote log line) are out, or the
/// wall-clock deadline passed; the transport delivers on the engine's frames.
bool AwaitReply(platform::Engine& engine, platform::HttpClient& client, const Reply& reply) {
    const auto deadline = std::chrono::steady_clock::now() + DEADLINE;
    // Two conditions keep the loop going: no reply yet, or requests still in flight after it. With
    // a reply after 2 s and a log request that does not finish, it runs on to the deadline and
    // still returns true. If a callback already ran inside the call and nothing is in flight, no
    // tick happens here.
    while ((!reply.done || client.InFlight() > 0) && std::chrono::steady_clock::now() < deadline) {
        engine.Tick(FRAME_SECONDS);
        client.WaitForCompletion(FRAME_SECONDS);
    }
    return reply.done;
}

}  // namespace

int RunApiCommand(platform::Engine& engine, const std::vector<std::string>& args, std::ostream& out,
                  std::ostream& err) {
    if (args.empty()) return Usage(err, "");
    const Operation* operation = Find(args[0]);
    if (!operation) return Usage(err, "unknown operation '" + args[0] + "'");
    const Args arguments(args.begin() + 1, args.end());
    // Too many arguments are refused as well as too few. The indexes in the lambdas rely on this
    // check; CreateRace with three texts ends here with "CreateRace takes 4 argument(s)".
    if (arguments.size() != operation->parameters.size())
        return Usage(err, std::string(operation->name) + " takes " +
                              std::to_string(operation->parameters.size()) + " argument(s)");

    platform::HttpClient client(engine);
    platform::HttpClient* previousClient = platform::HttpClient::Current();
    // Done before a manager is made or the operation starts, so that this client is already the
    // current one for both.
    platform::HttpClient::SetCurrent(&client);
    // A manager the running scenes already have is used as it is; otherwise one is made here.
    APIManager* manager = APIManager::Instance;
    // Stays null when the manager was already there; the cleanup below uses it to tell whether the
    // manager is this function's to destroy.
    platform::GameObject* holder = nullptr;
    if (!manager) {
        holder = platform::GameObject::Create(engine, engine.scenes.ActiveScene(), "APIManager");
        manager = holder->AddComponent<APIManager>();
    }

    Reply reply;
    int exitCode = 0;
    try {
        operation->run(
            *manager, arguments,
            [&reply](std::string_view text) {
                reply = {true, true, std::string(text)};
            },
            [&reply](std::string_view text) {
                reply = {true, false, std::string(text)};
            });
        if (!AwaitReply(engine, client, reply)) {
            err << operation->name << ": no reply within " << DEADLINE.count() << " s\n";
            exitCode = 1;
        } else if (reply.succeeded) {
            out << reply.text << "\n";
        } else {
            err << reply.text << "\n";
            exitCode = 1;
        }
    } catch (const BadArgument& bad) {
        // A wrong value ends with 2 like a wrong name or count, while a failed or missing reply
        // gives 1.
        exitCode = Usage(err, bad.what());
    }
    // A manager made here ends its tasks before the client they await goes away.
    if (holder) {
        platform::GameObject::Destroy(holder);
        // A tick of zero seconds, run while the client still exists and is current; it asks for no
        // simulated time to pass.
        engine.Tick(0);
    }
    // Has to come before the return destroys the local client, or the current pointer would be
    // left on a dead object.
    platform::HttpClient::SetCurrent(previousClient);
    return exitCode;
}

}  // namespace Korvane::App
