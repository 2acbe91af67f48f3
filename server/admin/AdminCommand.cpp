/*
 * Runs one operator command on withdrawals: the words are parsed into a Command, the database file
 * is checked and opened, and List or Decide does the work. Parse settles every rule about the
 * words before the database is touched, so the later steps rely on a complete command. The
 * decision itself is made by WithdrawalDecision; this code only turns its outcome into a line of
 * text and an exit status. Results go to `out`, problems to `err`.
 */
#include "server/admin/AdminCommand.h"

#include "server/ServerOptions.h"
#include "server/core/Clock.h"
#include "server/core/Money.h"
#include "server/core/Validation.h"
#include "server/db/Database.h"
#include "server/db/DatabaseError.h"
#include "server/withdrawals/WithdrawalDecision.h"

#include <filesystem>
#include <optional>
#include <ostream>

namespace KorvaneServer::AdminCommand {
namespace {

// Scripts see these as exit statuses, and USAGE_TEXT states the same numbers, so the two change
// together.
constexpr int DONE = 0;
constexpr int REFUSED = 1;
constexpr int USAGE = 2;
// The limit is also written out in USAGE_TEXT and in Parse's message about the reason.
constexpr std::size_t MAX_REASON_CHARACTERS = 200;

constexpr const char* USAGE_TEXT =
    "usage: korvane-server admin [--db FILE] withdrawals\n"
    "       korvane-server admin [--db FILE] approve ID\n"
    "       korvane-server admin [--db FILE] reject ID --reason TEXT\n"
    "\n"
    "Decides withdrawals in the server's database, also while the server runs.\n"
    "  withdrawals   lists the pending withdrawals, oldest first\n"
    "  approve ID    marks withdrawal ID as paid out\n"
    "  reject ID     returns the amount of withdrawal ID to the player's winnings\n"
    "  --db FILE     the database (default var/korvane-server.db)\n"
    "  --reason TEXT why a withdrawal is rejected (1 to 200 characters)\n"
    "Exit status: 0 done, 1 refused or failed, 2 usage error.\n";

struct Command {
    // Taken from the server's own options, so both use the same default file.
    std::string db = ServerOptions{}.dbPath;
    std::string action;
    std::optional<std::int64_t> id;
    std::optional<std::string> reason;
    bool help = false;
};

// Fifteen digits always fit in 64 bits, so stoll cannot throw for range; leading zeros are
// accepted, and "007" gives 7.
std::optional<std::int64_t> ParseId(const std::string& text) {
    if (text.empty() || text.size() > 15 || !Validation::IsDigits(text)) return std::nullopt;
    return std::stoll(text);
}

bool IsReason(const std::string& text) {
    // Validity is tested before the characters are counted, so the count is taken on well-formed
    // text only.
    if (text.empty() || !Validation::IsValidUtf8(text) ||
        Validation::CharacterCount(text) > MAX_REASON_CHARACTERS) {
        return false;
    }
    for (const char c : text) {
        // Plain char may be signed: without the cast, the bytes of a non-ASCII letter would be
        // negative and fail the control character test.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) return false;
    }
    return true;
}

/// The command, or the problem with the words.
std::optional<Command> Parse(const std::vector<std::string>& args, std::string& problem) {
    Command command;
    std::vector<std::string> words;
    // Options and plain words may come in any order. Words are only collected here, since their
    // number depends on the action.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            // The loop goes on after this, so a bad option elsewhere on the line still wins over
            // the help text.
            command.help = true;
        } else if (arg == "--db" || arg == "--reason") {
            // The next word is taken as it stands, even when it starts with a dash, and a repeated
            // option keeps its last value. emplace makes an empty reason for the assignment to
            // fill.
            if (i + 1 >= args.size()) {
                problem = arg + " needs a value";
                return std::nullopt;
            }
            (arg == "--db" ? command.db : command.reason.emplace()) = args[++i];
        } else if (arg.starts_with("-")) {
            problem = "unknown option " + arg;
            return std::nullopt;
        } else {
            words.push_back(arg);
        }
    }
    if (command.help) return command;
    if (words.empty()) {
        problem = "no action given";
        return std::nullopt;
    }
    command.action = words[0];
    const bool decision = command.action == "approve" || command.action == "reject";
    if (command.action != "withdrawals" && !decision) {
        problem = "unknown action " + command.action;
        return std::nullopt;
    }
    // The action itself counts as a word, so "approve 12" has two and "withdrawals" has one.
    if (words.size() != (decision ? 2u : 1u)) {
        problem =
            decision ? command.action + " needs one withdrawal ID" : "withdrawals takes no ID";
        return std::nullopt;
    }
    // Assigns and tests in one step; Decide later dereferences the ID on the strength of this
    // check.
    if (decision && !(command.id = ParseId(words[1]))) {
        problem = "not a withdrawal ID: " + words[1];
        return std::nullopt;
    }
    if (command.action == "reject" && (!command.reason || !IsReason(*command.reason))) {
        problem = "reject needs --reason TEXT (1 to 200 characters, no control characters)";
        return std::nullopt;
    }
    // A reason given with another action is an error rather than being silently dropped.
    if (command.action != "reject" && command.reason) {
        problem = "--reason belongs to reject only";
        return std::nullopt;
    }
    return command;
}

// An empty list is a success too, with a line of its own so that the operator does not face blank
// output.
int List(Database& db, std::ostream& out) {
    const std::vector<WithdrawalDecision::Pending> pending = WithdrawalDecision::ListPending(db);
    if (pending.empty()) out << "no pending withdrawals\n";
    for (const WithdrawalDecision::Pending& row : pending) {
        out << row.id << " user " << row.userId << " amount " << Money::RupeesText(row.amountPaise)
            << " " << row.mode << " " << row.destination;
        if (!row.ifsc.empty()) out << " " << row.ifsc;
        out << " ref " << row.orderRef << " requested " << Clock::UtcText(row.createdAt)
            << " UTC\n";
    }
    return DONE;
}

// Needs a command that Parse accepted as approve or reject, because it reads the ID unchecked. An
// unknown or already decided withdrawal reports on `err` and gives REFUSED.
int Decide(Database& db, const Command& command, std::ostream& out, std::ostream& err) {
    using WithdrawalDecision::Outcome;
    const bool approve = command.action == "approve";
    const std::int64_t id = *command.id;
    // approve carries no reason, so an empty text is passed. The fresh Clock has offset 0, so the
    // decision is stamped with plain wall-clock time, whatever offset a running server has.
    const WithdrawalDecision::Result result =
        WithdrawalDecision::Decide(db, id, approve, command.reason.value_or(""), Clock{}.Now());
    switch (result.outcome) {
        case Outcome::Unknown:
            err << "no withdrawal " << id << "\n";
            return REFUSED;
        case Outcome::AlreadyDecided:
            err << "withdrawal " << id << " was already " << result.state << ", nothing changed\n";
            return REFUSED;
        case Outcome::Approved:
            out << "withdrawal " << id << " approved: " << Money::RupeesText(result.amountPaise)
                << " Rs. to pay out to user " << result.userId << "\n";
            return DONE;
        case Outcome::Rejected:
            out << "withdrawal " << id << " rejected: " << Money::RupeesText(result.amountPaise)
                << " Rs. returned to the winnings of user " << result.userId << "\n";
            return DONE;
    }
    // Reached only if an outcome has no case above; it then counts as refused, not as done.
    return REFUSED;
}

}  // namespace

// A problem with the words gives USAGE and prints the usage on `err`; help that was asked for
// prints it on `out` and succeeds.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string problem;
    const std::optional<Command> command = Parse(args, problem);
    if (!command) {
        err << "korvane-server admin: " << problem << "\n" << USAGE_TEXT;
        return USAGE;
    }
    if (command->help) {
        out << USAGE_TEXT;
        return DONE;
    }
    // Opening would create an empty database: a mistyped path must not look like "no requests".
    std::error_code error;
    // The error_code overload returns false instead of throwing when the path cannot be examined,
    // so that case ends here as well.
    if (!std::filesystem::is_regular_file(command->db, error)) {
        err << "korvane-server admin: no database at " << command->db << "\n";
        return REFUSED;
    }
    // Covers opening as well as the work, so a database failure in either becomes one line and
    // REFUSED.
    try {
        Database db(command->db);
        if (command->action == "withdrawals") return List(db, out);
        return Decide(db, *command, out, err);
    } catch (const DatabaseError& e) {
        err << "korvane-server admin: " << e.what() << "\n";
        return REFUSED;
    }
}

}  // namespace KorvaneServer::AdminCommand
