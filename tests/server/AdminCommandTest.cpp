// The operator's withdrawal decisions from the command line, against the database of a running
// server.
#include "server/admin/AdminCommand.h"
#include "server/db/Database.h"
#include "tests/server/ServerFixture.h"

#include <sys/wait.h>

#include <cstdlib>
#include <sstream>
#include <thread>

namespace KorvaneServer::Testing {
namespace {

// Runs the operator's command and compares its exit code and output with what the database and the
// server's API show afterwards. Most tests call it in-process: RunAdmin collects the result in an
// Outcome, and the fixture's Admin points it at the running server's database. The last test
// starts the real program through the shell. Exit code 0 means done, 1 means the request was
// understood but could not be carried out, and 2 means wrong usage.
struct Outcome {
    int code = -1;
    std::string out, err;
};

Outcome RunAdmin(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    Outcome outcome;
    outcome.code = AdminCommand::Run(args, out, err);
    outcome.out = out.str();
    outcome.err = err.str();
    return outcome;
}

class ServerAdminCommand : public ServerFixture {
protected:
    void SetUp() override {
        // The settings must be filled in before the base SetUp, and players can only be made after
        // it. A minimum of 20 rupees lets the tests withdraw 20, 30 and 40.
        settings = {{"appConfiguration", {{"MIN_AMOUNT_FOR_WITHDRAWAL_MONEY_REQUEST", 20}}}};
        ServerFixture::SetUp();
        winner = NewPlayer();
        const ApiClient::Player loser = NewPlayer();
        Api().Deposit(winner, "100");
        Api().Deposit(loser, "100");
        // The prize becomes the winner's whole winning balance, 9000 paise, which is the starting
        // figure for the sums in the tests. The deposits are counted apart from it.
        PlayRace(winner, loser, 3, "Y", "N");  // prize 90 rupees
    }

    // Returns the id as text, ready to be a command argument. The check is an EXPECT because
    // ASSERT cannot be used in a function that returns a value; a refused request therefore still
    // returns, normally as "0".
    std::string Withdraw(const std::string& rupees) {
        const ApiClient::Reply reply = Api().After(
            "add_withdrawal_request", winner.authKey,
            {{"amount", rupees}, {"transaction_payment_mode", "UPI"}, {"upi_id", "asha@okaxis"}});
        EXPECT_EQ(reply.Status(), 1) << reply.body.dump();
        return std::to_string(reply.Data().value("withdrawal_id", 0));
    }

    // The arguments are taken by value, so putting the database option in front leaves the
    // caller's list alone: approve 7 becomes --db PATH approve 7.
    Outcome Admin(std::vector<std::string> args) {
        args.insert(args.begin(), {"--db", DbPath()});
        return RunAdmin(args);
    }

    std::int64_t Refunds() {
        return QueryInt(DbPath(), "SELECT COUNT(*) FROM ledger WHERE kind = 'WITHDRAWAL_REFUND'");
    }

    ApiClient::Player winner;
};

TEST_F(ServerAdminCommand, ListsApprovesAndRejectsWhileTheServerRuns) {
    const std::string paid = Withdraw("30");
    const std::string returned = Withdraw("40");
    const Outcome list = Admin({"withdrawals"});
    EXPECT_EQ(list.code, 0) << list.err;
    EXPECT_NE(list.out.find(paid + " user " + std::to_string(winner.userId) +
                            " amount 30.00 UPI "
                            "asha@okaxis"),
              std::string::npos)
        << list.out;
    EXPECT_NE(list.out.find(returned + " user"), std::string::npos) << list.out;

    const Outcome approve = Admin({"approve", paid});
    EXPECT_EQ(approve.code, 0) << approve.err;
    EXPECT_NE(approve.out.find("approved"), std::string::npos);
    const Outcome reject = Admin({"reject", returned, "--reason", "name does not match"});
    EXPECT_EQ(reject.code, 0) << reject.err;
    EXPECT_NE(reject.out.find("40.00 Rs. returned"), std::string::npos) << reject.out;
    // Both requests took money out of the winnings, 9000 - 3000 - 4000 = 2000 paise, and the
    // rejection gave 4000 back. The approved 3000 stays out.
    EXPECT_EQ(WinningPaise(winner), 9000 - 3000);
    EXPECT_EQ(QueryText(DbPath(), "SELECT reason FROM withdrawals WHERE id = " + returned),
              "name does not match");
    EXPECT_EQ(Admin({"withdrawals"}).out, "no pending withdrawals\n");

    // The server sees the decisions at once.
    const ApiClient::Reply history =
        Api().After("get_withdrawal_history", winner.authKey, {{"page", "1"}});
    ASSERT_EQ(history.Data().at("records").size(), 2u);
    // The newest request comes first, so the rejected one, made second, is record 0.
    EXPECT_EQ(history.Data().at("records")[0].value("admin_approval", ""), "REJECTED");
    EXPECT_EQ(history.Data().at("records")[1].value("admin_approval", ""), "APPROVED");
    ExpectLedgerConsistent(winner);
}

TEST_F(ServerAdminCommand, ASecondDecisionIsRefusedAndTheRefundHappensOnce) {
    const std::string paid = Withdraw("30");
    const std::string returned = Withdraw("40");
    ASSERT_EQ(Admin({"approve", paid}).code, 0);
    ASSERT_EQ(Admin({"reject", returned, "--reason", "closed account"}).code, 0);
    struct Case {
        std::vector<std::string> args;
        const char* said;
    };
    const Case again[] = {
        {{"reject", returned, "--reason", "again"}, "already REJECTED, nothing changed"},
        {{"approve", returned}, "already REJECTED, nothing changed"},
        {{"reject", paid, "--reason", "too late"}, "already APPROVED, nothing changed"},
        {{"approve", paid}, "already APPROVED, nothing changed"},
        {{"approve", "999"}, "no withdrawal 999"},
    };
    for (const Case& c : again) {
        const Outcome outcome = Admin(c.args);
        EXPECT_EQ(outcome.code, 1) << c.args[0] << " " << c.args[1];
        EXPECT_NE(outcome.err.find(c.said), std::string::npos) << outcome.err;
        // A refused decision speaks only on the error stream, so a script reading the normal
        // output sees no false success.
        EXPECT_TRUE(outcome.out.empty()) << outcome.out;
    }
    // The development endpoint shares the rule.
    EXPECT_EQ(Api().Post("/dev/withdrawals/" + returned + "/reject", {}).Status(), 0);
    EXPECT_EQ(Refunds(), 1);
    EXPECT_EQ(WinningPaise(winner), 9000 - 3000);
    // The reason of the first rejection must stay; the later "again" may not overwrite it.
    EXPECT_EQ(QueryText(DbPath(), "SELECT reason FROM withdrawals WHERE id = " + returned),
              "closed account");
    ExpectLedgerConsistent(winner);
}

TEST_F(ServerAdminCommand, DecisionsRacingTheServersRequestsKeepTheLedger) {
    // The server takes withdrawals on one thread while the operator rejects them on another:
    // both write the same file, ordered by SQLite's lock and busy time-out.
    constexpr int ROUNDS = 30;
    // The thread uses a client of its own. Its replies go unchecked because a request may rightly
    // be refused: 9000 paise cover four open withdrawals of 2000, and a fifth has to wait for a
    // rejection to return money. The number accepted thus differs from run to run.
    std::thread requests([&] {
        const std::unique_ptr<ApiClient> api = NewClient();
        for (int i = 0; i < ROUNDS; ++i) {
            api->After(
                "add_withdrawal_request", winner.authKey,
                {{"amount", "20"}, {"transaction_payment_mode", "UPI"}, {"upi_id", "asha@okaxis"}});
        }
    });
    int rejected = 0;
    for (int i = 1; i <= ROUNDS; ++i) {
        const std::string id = std::to_string(i);
        // The ids are tried without knowing whether the server has created them yet; one that does
        // not exist fails and is not counted.
        if (Admin({"reject", id, "--reason", "test"}).code == 0) ++rejected;
    }
    requests.join();
    // With the requests finished, this second pass picks up what the first came too early for.
    // Withdrawals already rejected give exit code 1 here, so none is counted twice.
    for (int i = 1; i <= ROUNDS; ++i) {
        if (Admin({"reject", std::to_string(i), "--reason", "test"}).code == 0) ++rejected;
    }
    EXPECT_EQ(rejected, QueryInt(DbPath(), "SELECT COUNT(*) FROM withdrawals"));
    EXPECT_EQ(Refunds(), rejected);
    EXPECT_EQ(WinningPaise(winner), 9000);
    ExpectLedgerConsistent(winner);
}

TEST(ServerAdminUsage, WrongWordsGetTheUsageAndExitTwo) {
    const std::vector<std::string> wrong[] = {
        {},
        {"frobnicate"},
        {"approve"},
        {"approve", "12x"},
        {"approve", "1", "2"},
        {"approve", "1", "--reason", "why"},
        {"reject", "1"},
        {"reject", "1", "--reason", ""},
        {"reject", "1", "--reason", "line\nbreak"},
        {"reject", "1", "--reason", std::string(201, 'x')},
        {"withdrawals", "1"},
        {"--db"},
        {"--verbose", "withdrawals"},
    };
    for (const std::vector<std::string>& args : wrong) {
        const Outcome outcome = RunAdmin(args);
        // The first row has no words at all, so args[0] may not be read for it.
        EXPECT_EQ(outcome.code, 2) << (args.empty() ? "(none)" : args[0]);
        EXPECT_NE(outcome.err.find("usage: korvane-server admin"), std::string::npos);
    }
    const Outcome help = RunAdmin({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("reject ID --reason TEXT"), std::string::npos);
    // The words are right this time and only the database is missing, so the exit code is 1 and
    // not 2.
    const Outcome missing = RunAdmin({"--db", "/nonexistent/korvane.db", "withdrawals"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.err.find("no database at /nonexistent/korvane.db"), std::string::npos);
}

TEST(ServerAdminIntegration, TheProgramRunsTheSubcommand) {
    const std::string program = std::string(KORVANE_BINARY_DIR) + "/korvane-server admin";
    // Anything but a normal exit, including a failure to start the shell, becomes -1, which none
    // of the checks below expect.
    auto exitCode = [](const std::string& command) {
        const int status = std::system((command + " >/dev/null 2>&1").c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    TempFolder folder;
    const std::string db = folder.Path() + "/server.db";
    EXPECT_EQ(exitCode(program), 2);
    EXPECT_EQ(exitCode(program + " --db '" + db + "' withdrawals"), 1);  // no such database
    { Database created(db); }
    EXPECT_EQ(exitCode(program + " --db '" + db + "' withdrawals"), 0);
    EXPECT_EQ(exitCode(program + " --db '" + db + "' approve 1"), 1);
}

}  // namespace
}  // namespace KorvaneServer::Testing
