/*
 * Plays paid races from sign-in to result by alternating short step lists, run by the FlowRunner,
 * with checks of what the screens show between frames. Run signs in once, then repeats JoinEntry
 * and RaceAndRematches. Each stage expects the screen that the one before it left (lobby, entry
 * list, matchmaking, result), so the order of calls matters. Failures travel up as Outcome values
 * and end the run, except for steps whose outcome is explicitly discarded. Frames pass inside the
 * runner or inside WaitFor, and timeouts are measured in the engine's own time.
 */
#include "app/BotPlayer.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/widgets/UiSystem.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <utility>

namespace Korvane::App {

using platform::Outcome;

namespace {

// Paths start at a screen's root object and go down through its children, split by slashes. They
// are plain strings, so a name that matches nothing surfaces as a failed step or a timeout, not
// when compiling.
constexpr const char* LOBBY = "RaceSelectionScreen";
constexpr const char* WALLET = "RaceSelectionScreen/Content/Wallet/Main";
// Parent of the listed entries; FindRow appends a child's name and then /Join, /Fee or /Waiting.
constexpr const char* ENTRY_ROWS = "BetAmountSelectionPopup/Content/Viewport/Rows";
// Carries refusals as well as ordinary messages, so code that finds it open reads PopupMessage to
// learn what happened.
constexpr const char* POPUP = "InformationPopup";
constexpr const char* REMATCH = "PlayagainPopup";
constexpr const char* MATCHMAKING = "MatchMakingScreen";
constexpr const char* OPPONENT = "MatchMakingScreen/Content/Opponent/Name";

FlowStep Step(FlowStepKind kind, std::string path = {}, std::string text = {}) {
    FlowStep step;
    step.kind = kind;
    step.path = std::move(path);
    step.text = std::move(text);
    return step;
}
FlowStep Tap(std::string path) {
    return Step(FlowStepKind::Tap, std::move(path));
}
FlowStep Input(std::string path, std::string text) {
    return Step(FlowStepKind::Input, std::move(path), std::move(text));
}
// The timeout is in seconds; an empty text leaves the path as the only thing to wait for.
FlowStep Shows(std::string path, double timeout, std::string text = {}) {
    FlowStep step = Step(FlowStepKind::WaitFor, std::move(path), std::move(text));
    step.timeout = timeout;
    return step;
}
// With an empty path only the text is left to match, for messages whose place on the screen does
// not matter.
FlowStep AnyText(std::string text, double timeout) {
    return Shows({}, timeout, std::move(text));
}
FlowStep Scene(std::string scene, double timeout) {
    FlowStep step = Step(FlowStepKind::WaitFor);
    step.scene = std::move(scene);
    step.timeout = timeout;
    return step;
}
FlowStep Pause(double seconds) {
    FlowStep step = Step(FlowStepKind::Wait);
    step.seconds = seconds;
    return step;
}
// The recipient travels in the step's text field. The code found is kept under `variable`, so a
// later Input step can use it as ${code}; the Outbox step must come first.
FlowStep Outbox(std::string to, std::string variable) {
    FlowStep step = Step(FlowStepKind::Outbox, {}, std::move(to));
    step.variable = std::move(variable);
    return step;
}
FlowStep Drive(float throttle, double timeout) {
    FlowStep step = Step(FlowStepKind::Drive);
    step.throttle = throttle;
    step.timeout = timeout;
    return step;
}

// The whole text must be a number: "12.5" gives 12.5, while an empty text, "1,000" or "50 Rs"
// gives nothing, because parsing fails or stops before the end. from_chars ignores the locale, so
// the decimal point is always a dot.
std::optional<double> Number(const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || at != end) return std::nullopt;
    return value;
}

// Changes only a leading ASCII letter: 'r' is 114, and 114 - 32 = 82 is 'R'. Other first
// characters and an empty text come back unchanged.
std::string Capitalised(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 32);
    return text;
}

}  // namespace

// `ui` and `runner` are held by reference and must outlive the bot; the callbacks and settings are
// moved in.
BotPlayer::BotPlayer(platform::UiSystem& ui, FlowRunner& runner, std::function<void()> advanceFrame,
                     std::function<void(bool)> realTime, BotSettings settings, Report report)
    : ui(ui),
      runner(runner),
      driver(ui),
      advanceFrame(std::move(advanceFrame)),
      realTime(std::move(realTime)),
      settings(std::move(settings)),
      report(std::move(report)) {}

Outcome<void> BotPlayer::Run() {
    if (auto signedIn = SignIn(); !signedIn) return signedIn;
    // Setup tops up only a wallet below the deposit, so repeating it does not pile up money. The
    // 0.005 is half of the smallest amount shown with two decimals and absorbs rounding: with a
    // deposit of 100, 99.995 is enough. A wallet that cannot be read counts as 0.
    if (settings.setupOnly) {
        if (Wallet().value_or(0) >= settings.deposit - 0.005) return Outcome<void>::Success();
        return AddMoney(settings.deposit);
    }
    // SignIn left the frames on the fast setting; lists, rooms and races need the wall clock.
    // AddMoney switches to fast and back by itself.
    realTime(true);
    const bool follow = settings.vehicle == "follow";
    // RaceAndRematches raises this by reference, so accepted rematches count towards `races` too.
    int finished = 0;
    // True when the next join should take an entry of the bot's own. It survives a Retry, since
    // only a completed join clears it: after NoneWaiting, a trip for money still leads to hosting
    // and not back to following.
    bool host = false;
    while (settings.races == 0 || finished < settings.races) {
        // A follower cannot know the entry ahead: it keeps the deposit in hand, so that a
        // waiting player is not kept waiting while it pays.
        if (follow && Wallet().value_or(0) < settings.deposit - 0.005) {
            if (auto added = AddMoney(settings.deposit); !added) return added;
        }
        Choice choice;
        auto joined = JoinEntry(choice, host);
        if (!joined) return Outcome<void>::Failure(joined.Error());
        // Following and a short wait of its own take turns while nobody is waiting.
        if (joined.Value() == Pick::NoneWaiting) host = true;
        if (joined.Value() != Pick::Joined) continue;
        // exchange hands over the current turn and clears it, so the join after this one follows
        // again. The returned bool is not needed here, as the loop looks only at `finished`.
        auto raced = RaceAndRematches(choice, std::exchange(host, false), finished);
        if (!raced) return Outcome<void>::Failure(raced.Error());
    }
    return Outcome<void>::Success();
}

// Starts in matchmaking and ends in the lobby unless it fails. Each accepted rematch puts the bot
// straight back into matchmaking, so the loop calls Race again without passing through JoinEntry.
Outcome<bool> BotPlayer::RaceAndRematches(const Choice& choice, bool host, int& finished) {
    const bool follow = settings.vehicle == "follow";
    auto raced = Race(choice, host);
    if (!raced) return Outcome<bool>::Failure(raced.Error());
    if (!raced.Value()) return Outcome<bool>::Success(false);  // nobody came: search again
    while (true) {
        nlohmann::json line = std::move(*raced.Value());
        // Counted before `more` is worked out: with races = 3, the third race makes `more` false
        // and the bot does not wait for a rematch it would not play.
        line["race"] = ++finished;
        const bool more = settings.races == 0 || finished < settings.races;
        auto rematched = AfterResult(line, follow && more);
        if (!rematched) return Outcome<bool>::Failure(rematched.Error());
        // Reported only after AfterResult, which adds the wallet or the rematch mark to the line.
        report(line);
        if (!rematched.Value()) return Outcome<bool>::Success(true);
        // A rematch is joined, not hosted, so the longer matchmaking limit applies. The same
        // choice is passed on, and the new line repeats its vehicle and fee.
        raced = Race(choice, false);
        if (!raced) return Outcome<bool>::Failure(raced.Error());
        // No opponent for the rematch is still true here, because at least one race was finished
        // and reported.
        if (!raced.Value()) return Outcome<bool>::Success(true);
    }
}

// Ends in the lobby whether the player is new or already signed in, which is the starting point
// for AddMoney and JoinEntry.
Outcome<void> BotPlayer::SignIn() {
    realTime(false);
    // Which of the two screens comes up depends on whether the client already holds a session, so
    // both are accepted.
    auto start = Until([&] { return driver.IsShown("SignupScreen") || driver.IsShown(LOBBY); }, 60,
                       "the sign-up screen or the lobby");
    if (!start) return start;
    if (driver.IsShown("SignupScreen")) {
        if (auto signedUp = SignUp(); !signedUp) return signedUp;
    }
    // Requiring the bot's own name makes a session that belongs to another player time out here
    // instead of racing under the wrong account.
    auto lobby = Do("the lobby",
                    {Shows(LOBBY, 20),
                     Shows("RaceSelectionScreen/Content/PlayerName", 10, settings.name), Pause(2)});
    if (!lobby) return lobby;
    platform::Log::Info("bot {}: in the lobby, wallet {}", settings.name, Text(WALLET));
    return Outcome<void>::Success();
}

Outcome<void> BotPlayer::SignUp() {
    // The terms toggle opens a popup over the form, so it is answered before the fields are filled
    // in.
    auto form = Do("sign-up",
                   {Tap("SignupScreen/Content/Terms/Toggle"), Shows("TandCPopup", 5), Pause(0.5),
                    Tap("TandCPopup/Content/Yes"), Pause(1),
                    Input("SignupScreen/Content/FullName", "Bot " + Capitalised(settings.name)),
                    Input("SignupScreen/Content/PlayerName", settings.name),
                    Input("SignupScreen/Content/MobileNumber", settings.phone),
                    Input("SignupScreen/Content/EmailAddress", settings.name + "@bots.example.com"),
                    Tap("SignupScreen/Content/Continue")});
    if (!form) return form;
    // Continue leads either to the code popup or to a message; waiting for both means a refusal is
    // seen at once and not after the full 15 seconds.
    auto answered = Until([&] { return driver.IsShown("SignupOtpPopup") || driver.IsShown(POPUP); },
                          15, "the code popup");
    if (!answered) return answered;
    if (driver.IsShown(POPUP)) {
        const std::string message = PopupMessage();
        // A number the server knows logs in instead (a bot whose data folder was cleared).
        if (message.find("already registered") == std::string::npos)
            return Outcome<void>::Failure("sign-up refused: " + message);
        if (auto closed =
                Do("closing the message", {Tap(std::string(POPUP) + "/Content/Close"), Pause(1)});
            !closed)
            return closed;
        // The message is closed first because LogIn taps a button on the sign-up screen beneath
        // it.
        return LogIn();
    }
    // The code is fetched only once its popup is open, and the success text must appear before
    // SignIn goes on to wait for the lobby.
    return Do("the sign-up code",
              {Pause(0.5), Outbox(settings.phone, "code"),
               Input("SignupOtpPopup/Content/Otp", "${code}"), Tap("SignupOtpPopup/Content/Verify"),
               AnyText("Your mobile number verified successfully", 15), Pause(3.5)});
}

// Expects the sign-up screen in front. It does not wait for the lobby itself; SignIn does that for
// both ways in.
Outcome<void> BotPlayer::LogIn() {
    return Do("login",
              {Tap("SignupScreen/Content/Login"), Shows("LoginScreen", 5),
               Input("LoginScreen/Content/MobileNumber", settings.phone),
               Tap("LoginScreen/Content/Login"), Shows("LoginOtpPopup", 15),
               Outbox(settings.phone, "code"), Input("LoginOtpPopup/Content/Otp", "${code}"),
               Tap("LoginOtpPopup/Content/Continue")});
}

// Goes from the lobby through the payment screens and back to the lobby. The balance read at the
// start is the base for checking the credit at the end.
Outcome<void> BotPlayer::AddMoney(int rupees) {
    realTime(false);
    const double before = Wallet().value_or(0);
    platform::Log::Info("bot {}: adding {} Rs. to {:.2f}", settings.name, rupees, before);
    // The checkout must show the exact sum before it is confirmed: 100 has to appear as "Pay Rs.
    // 100.00".
    auto paid =
        Do("adding money",
           {Tap("RaceSelectionScreen/Content/AddMoney"), Shows("AddMoneyScreen", 10), Pause(1),
            Input("AddMoneyScreen/Content/Amount", std::to_string(rupees)),
            Tap("AddMoneyScreen/Content/Add"),
            Shows("GatewayCheckout/Content/Amount", 15, fmt::format("Pay Rs. {}.00", rupees)),
            Tap("GatewayCheckout/Content/Success"),
            AnyText("Payment successful, money added to your wallet", 15), Pause(4),
            Shows(LOBBY, 10)});
    // The lobby can be visible before its balance is updated, so the credit is awaited separately.
    // From 20 with 100 added, the wallet must read at least 119.995.
    if (paid)
        paid = Until([&] { return Wallet().value_or(0) >= before + rupees - 0.005; }, 15,
                     "the wallet with the money added");
    // Runs after a failed payment as well, so the frames do not stay on the fast setting.
    realTime(true);
    return paid;
}

// Starts in the lobby. Joined leaves the bot in matchmaking, while Retry and NoneWaiting leave it
// in the lobby, ready for another call.
Outcome<BotPlayer::Pick> BotPlayer::JoinEntry(Choice& choice, bool host) {
    const bool follow = settings.vehicle == "follow" && !host;
    // "follow" is not a class of its own: such a bot starts with cars and also hosts on cars.
    // Until a class screen has been seen, `bikesLocked` is empty, which does not equal false, so
    // the first pass watches cars alone.
    std::vector<std::string> classes{settings.vehicle == "follow" ? "car" : settings.vehicle};
    // Bikes are tried once the class screen has shown them unlocked for this player.
    if (follow && bikesLocked == false) classes.push_back("bike");
    std::optional<Choice> found;
    for (const std::string& vehicle : classes) {
        if (auto opened = OpenEntryList(vehicle); !opened)
            return Outcome<Pick>::Failure(opened.Error());
        // A follower watches one class for two refreshes, two classes in turns.
        const double look = !follow              ? 60
                            : classes.size() > 1 ? FOLLOW_LOOK_SECONDS
                                                 : FOLLOW_WATCH_SECONDS;
        // A hit keeps the list open, because the row's Join button is tapped there. A miss closes
        // it, so the next class can be opened from the lobby.
        found = FindRow(vehicle, follow, look);
        if (found) break;
        if (auto left = LeaveEntryList(); !left) return Outcome<Pick>::Failure(left.Error());
    }
    // A missing entry is an error for a bot that was told which one to take, hosting followers
    // included. For a follower it only means that nobody is waiting yet.
    if (!found) {
        if (!follow) return Outcome<Pick>::Failure("no entry \"" + settings.entry + "\" listed");
        return Outcome<Pick>::Success(Pick::NoneWaiting);
    }
    choice = *found;
    const double fee = Number(choice.fee).value_or(0);
    if (Wallet().value_or(0) < fee - 0.005) {
        if (auto left = LeaveEntryList(); !left) return Outcome<Pick>::Failure(left.Error());
        // Rounded up to whole rupees, as AddMoney takes an int. With a fee of 250 and 30.50 in the
        // wallet, 219.50 is missing and 220 is needed; a deposit of 100 then adds 220, a deposit
        // of 500 adds 500.
        const int needed = static_cast<int>(std::ceil(fee - Wallet().value_or(0)));
        auto added = AddMoney(std::max(settings.deposit, needed));
        if (!added) return Outcome<Pick>::Failure(added.Error());
        // The list was closed for the payment and the chosen entry may be gone by now, so the
        // caller searches again instead of using the old row.
        return Outcome<Pick>::Success(Pick::Retry);
    }
    platform::Log::Info("bot {}: {} the {} entry of {} Rs.", settings.name,
                        host ? "waiting on" : "joining", choice.vehicle, choice.fee);
    auto tapped =
        Do("joining the entry", {Tap(std::string(ENTRY_ROWS) + "/" + choice.row + "/Join")});
    if (!tapped) return Outcome<Pick>::Failure(tapped.Error());
    // The server may refuse the join with a message, which ends the run with its text instead of a
    // timeout.
    auto joined = Until([&] { return driver.IsShown(MATCHMAKING) || driver.IsShown(POPUP); }, 30,
                        "matchmaking");
    if (!joined) return Outcome<Pick>::Failure(joined.Error());
    if (driver.IsShown(POPUP))
        return Outcome<Pick>::Failure("the race was refused: " + PopupMessage());
    return Outcome<Pick>::Success(Pick::Joined);
}

// Leads from the lobby to the open entry list of one class, and on the way notes whether bikes are
// locked.
Outcome<void> BotPlayer::OpenEntryList(const std::string& vehicle) {
    // A message left over the lobby (a lost room connection) would cover its buttons.
    if (driver.IsShown(POPUP))
        (void)Do("closing the message", {Tap(std::string(POPUP) + "/Content/Close"), Pause(1)});
    auto home = Do("the vehicle classes",
                   {Shows(LOBBY, 30), Tap("RaceSelectionScreen/Content/PlayWithMoney"),
                    Shows("HomeScreen", 5)});
    if (!home) return home;
    // Noted on each visit, also when opening cars; this is how a follower learns that it can add
    // bikes to its next search.
    bikesLocked = BikesLocked();
    if (vehicle == "bike" && *bikesLocked)
        return Outcome<void>::Failure("bikes are still locked for " + settings.name);
    const std::string button =
        vehicle == "bike" ? "HomeScreen/Content/Bike" : "HomeScreen/Content/Car";
    return Do("the entry list",
              {Tap(button), Shows("VehicleModeScreen", 5), Tap("VehicleModeScreen/Content/Join"),
               Shows("BetAmountSelectionPopup", 10)});
}

// Checks the rows once per frame until one fits or the time is up. The list is looked up again for
// each check, so rows that a refresh adds or replaces are seen.
std::optional<BotPlayer::Choice> BotPlayer::FindRow(const std::string& vehicle, bool follow,
                                                    double timeout) {
    std::optional<Choice> found;
    auto match = [&] {
        auto rows = driver.Find(ENTRY_ROWS);
        // A list that is not there yet counts as no match, and the wait goes on.
        if (!rows) return false;
        const platform::Transform& list = rows.Value()->transform();
        for (size_t i = 0; i < list.childCount(); ++i) {
            const std::string row = list.GetChild(i)->gameObject().name;
            const std::string path = std::string(ENTRY_ROWS) + "/" + row;
            if (!driver.IsShown(path + "/Join")) continue;
            const std::string fee = Text(path + "/Fee");
            // Three rules: a follower needs a waiting count above 0, where an empty or non-numeric
            // text counts as 0; without a set entry the first fee above 0 wins, passing over free
            // ones; otherwise the fee must equal the setting as text, so "50" does not match
            // "50.00".
            const bool wanted = follow ? Number(Text(path + "/Waiting")).value_or(0) > 0
                                : settings.entry.empty() ? Number(fee).value_or(0) > 0
                                                         : fee == settings.entry;
            if (wanted) {
                // The first fitting row in list order wins. It is kept by name, not by index,
                // because JoinEntry builds the path of its Join button from it.
                found = Choice{vehicle, row, fee};
                return true;
            }
        }
        return false;
    };
    // Running out of time is an ordinary answer here, so the failure text from Until is dropped
    // and the caller decides what it means.
    if (!Until(match, timeout, "an entry")) return std::nullopt;
    return found;
}

// Undoes OpenEntryList: closes the popup, then goes back from the mode screen to the lobby.
Outcome<void> BotPlayer::LeaveEntryList() {
    return Do("leaving the entry list",
              {Tap("BetAmountSelectionPopup/Content/Close"), Shows("VehicleModeScreen", 5),
               Step(FlowStepKind::Back), Shows(LOBBY, 10), Pause(1)});
}

Outcome<std::optional<nlohmann::json>> BotPlayer::Race(const Choice& choice, bool host) {
    using Result = Outcome<std::optional<nlohmann::json>>;
    // The name must be filled in as well as shown, since the field can be visible while still
    // empty. The lobby counts too, because matchmaking may end there without an opponent.
    auto met = [&] {
        return (driver.IsShown(OPPONENT) && !Text(OPPONENT).empty()) || driver.IsShown(LOBBY);
    };
    // A timeout is an error for a bot that joined, but the expected end of a short hosted wait,
    // which is then cancelled.
    if (!WaitFor(met, host ? HOST_WAIT_SECONDS : MATCHMAKING_SECONDS)) {
        if (!host)
            return Result::Failure(fmt::format("bot {}: no opponent within {} s; shown: {}",
                                               settings.name, MATCHMAKING_SECONDS,
                                               driver.DescribeShown()));
        // Success leaves either the lobby or a newly arrived opponent, and the checks below tell
        // the two apart.
        auto cancelled = CancelMatchmaking();
        if (!cancelled) return Result::Failure(cancelled.Error());
    }
    if (driver.IsShown(LOBBY)) {
        platform::Log::Info("bot {}: nobody came; searching again", settings.name);
        return Result::Success(std::nullopt);
    }
    // Read before the race scene replaces the matchmaking screen.
    const std::string opponent = Text(OPPONENT);
    platform::Log::Info("bot {}: racing {}", settings.name, opponent);
    auto raced = DriveToResult(choice);
    if (!raced) return Result::Failure(raced.Error());
    nlohmann::json line = std::move(raced.Value());
    line["opponent"] = opponent;
    return Result::Success(std::move(line));
}

Outcome<void> BotPlayer::CancelMatchmaking() {
    platform::Log::Info("bot {}: nobody came in {} s; following again", settings.name,
                        HOST_WAIT_SECONDS);
    // The cancel button goes the moment the opponent arrives; then the race is on instead.
    (void)Do("cancelling the wait", {Tap(std::string(MATCHMAKING) + "/Content/Cancel")});
    // Waits for the same two outcomes as Race, since the cancel and an arriving opponent can
    // cross.
    return Until(
        [&] {
            return driver.IsShown(LOBBY) || (driver.IsShown(OPPONENT) && !Text(OPPONENT).empty());
        },
        20, "the lobby after cancelling");
}

// Takes the bot from a found opponent to the result screen, leaves it there for AfterResult, and
// returns the facts of the race.
Outcome<nlohmann::json> BotPlayer::DriveToResult(const Choice& choice) {
    using Result = Outcome<nlohmann::json>;
    const std::string scene = choice.vehicle == "bike" ? "BikeMultiplayer" : "CarMultiplayer";
    // The vehicle is handed over before the start signal, so the throttle is already set when the
    // race begins. The clock below starts only after "Let's Go!", which keeps loading out of the
    // race time.
    auto started = Do("the race start", {Scene(scene, 30), Shows("GameplayScreen", 30),
                                         Drive(settings.throttle, 30), AnyText("Let's Go!", 40)});
    if (!started) return Result::Failure(started.Error());
    const double start = Now();
    auto ended = Until(
        [&] { return driver.IsShown("RaceWinnerScreen") || driver.IsShown("RaceLoserScreen"); },
        RACE_SECONDS, "a result screen");
    if (!ended) return Result::Failure(ended.Error());
    // Taken before the wait for the prize, so the time the credit needs does not count as racing.
    const double seconds = Now() - start;
    const bool won = driver.IsShown("RaceWinnerScreen");
    std::string prize = "0";
    if (won) {
        const std::string amount = "RaceWinnerScreen/Content/Amount/Value";
        // The winner screen can open before its amount is filled in; reading at once would report
        // an empty prize.
        auto credited = Until([&] { return !Text(amount).empty(); }, 60, "the amount won");
        if (!credited) return Result::Failure(credited.Error());
        prize = Text(amount);
    }
    // The time is rounded to hundredths: 83.4567 becomes 8345.67, then 8346, then 83.46. Entry and
    // prize stay texts as shown on the screen.
    nlohmann::json line{{"bot", settings.name}, {"vehicle", choice.vehicle},
                        {"entry", choice.fee},  {"result", won ? "won" : "lost"},
                        {"prize", prize},       {"time", std::round(seconds * 100) / 100}};
    return Result::Success(std::move(line));
}

Outcome<bool> BotPlayer::AfterResult(nlohmann::json& line, bool rematch) {
    const std::string screen = line["result"] == "won" ? "RaceWinnerScreen" : "RaceLoserScreen";
    if (rematch) {
        platform::Log::Info("bot {}: on {}; waiting {} s for a rematch request", settings.name,
                            screen, REMATCH_WAIT_SECONDS);
        // No request within the wait is not an error; the bot goes on to the lobby, as it does
        // after a refused rematch.
        if (WaitFor([&] { return driver.IsShown(REMATCH); }, REMATCH_WAIT_SECONDS)) {
            auto accepted = AcceptRematch();
            if (!accepted) return accepted;
            if (accepted.Value()) {
                // The lobby is not passed on the way to the rematch.
                line["wallet"] = nullptr;
                line["rematch"] = true;
                return Outcome<bool>::Success(true);
            }
        }
    }
    // Taken before leaving the result screen, as the mark against which a new balance is
    // recognised. A balance that does not change only uses up the wait and is then reported as it
    // is.
    const std::string walletBefore = Text(WALLET);
    if (auto back = BackToLobby(screen); !back) return Outcome<bool>::Failure(back.Error());
    // The lobby shows the stored balance first and the server's once its reply is in.
    (void)WaitFor([&] { return Text(WALLET) != walletBefore; }, 10);
    (void)Do("the balance", {Pause(1)});
    line["wallet"] = Text(WALLET);
    return Outcome<bool>::Success(false);
}

// True means the bot is in matchmaking again; false means the server refused and the result screen
// is still in front, so AfterResult can continue to the lobby.
Outcome<bool> BotPlayer::AcceptRematch() {
    platform::Log::Info("bot {}: accepting the rematch request", settings.name);
    auto tapped =
        Do("accepting the rematch", {Pause(0.5), Tap(std::string(REMATCH) + "/Content/Accept")});
    if (!tapped) return Outcome<bool>::Failure(tapped.Error());
    auto answered = Until([&] { return driver.IsShown(MATCHMAKING) || driver.IsShown(POPUP); }, 30,
                          "matchmaking for the rematch");
    if (!answered) return Outcome<bool>::Failure(answered.Error());
    if (driver.IsShown(MATCHMAKING)) return Outcome<bool>::Success(true);
    // Refused by the server (the wallet short of the entry): the result screen stays.
    platform::Log::Info("bot {}: the rematch was refused: {}", settings.name, PopupMessage());
    (void)Do("closing the message", {Tap(std::string(POPUP) + "/Content/Close"), Pause(1)});
    return Outcome<bool>::Success(false);
}

Outcome<void> BotPlayer::BackToLobby(const std::string& resultScreen) {
    const std::string home = resultScreen + "/Content/Home";
    // A rematch request or a message may cover Home at any moment: answer it and tap again.
    for (int attempt = 1;; ++attempt) {
        if (driver.IsShown(REMATCH))
            (void)Do("denying the rematch", {Tap(std::string(REMATCH) + "/Content/Deny")});
        if (driver.IsShown(POPUP))
            (void)Do("closing the message", {Tap(std::string(POPUP) + "/Content/Close")});
        auto tapped = Do("back to the lobby", {Pause(1), Tap(home)});
        // Stops once the tap worked, the lobby is already up or five attempts are used. The wait
        // after the loop decides the outcome, so giving up here still gets reported if the lobby
        // never comes.
        if (tapped || driver.IsShown(LOBBY) || attempt == 5) break;
        platform::Log::Info("bot {}: Home not reachable ({}); again", settings.name,
                            tapped.Error());
    }
    return Do("the lobby", {Shows(LOBBY, 40)});
}

Outcome<void> BotPlayer::Do(const std::string& what, std::vector<FlowStep> steps) {
    Flow flow;
    flow.file = "bot " + settings.name + ": " + what;
    for (size_t i = 0; i < steps.size(); ++i)
        steps[i].line = static_cast<int>(i + 1);
    flow.steps = std::move(steps);
    return runner.Run(flow);
}

// WaitFor with an error text: a timeout names what was missing and lists what was on screen
// instead.
Outcome<void> BotPlayer::Until(const std::function<bool()>& done, double timeout,
                               const std::string& what) {
    if (WaitFor(done, timeout)) return Outcome<void>::Success();
    return Outcome<void>::Failure(fmt::format("bot {}: no {} within {} s; shown: {}", settings.name,
                                              what, timeout, driver.DescribeShown()));
}

// The condition is tested before the deadline, so a timeout of 0 still checks once and a condition
// met in the last frame counts. advanceFrame may throw to end the run, and nothing here catches
// it.
bool BotPlayer::WaitFor(const std::function<bool()>& done, double timeout) {
    const double deadline = Now() + timeout;
    while (!done()) {
        if (Now() >= deadline) return false;
        advanceFrame();
    }
    return true;
}

// A path that cannot be read gives an empty text, which callers treat the same as a field not
// filled in yet.
std::string BotPlayer::Text(const std::string& path) const {
    auto text = driver.ReadText(path);
    return text ? text.Value() : std::string();
}

// Nothing when the lobby's balance is missing or not a plain number; callers then count it as 0.
std::optional<double> BotPlayer::Wallet() const {
    return Number(Text(WALLET));
}

bool BotPlayer::BikesLocked() const {
    return driver.IsShown("HomeScreen/Content/Bike/Lock");
}

// Prefers the layout that is shown; when neither is, the portrait text is the fallback.
std::string BotPlayer::PopupMessage() const {
    for (const char* layout : {"Portrait", "Landscape"}) {
        const std::string path = std::string(POPUP) + "/Content/" + layout + "/Message";
        if (driver.IsShown(path)) return Text(path);
    }
    return Text(std::string(POPUP) + "/Content/Portrait/Message");
}

// Engine time advances only with frames and, being unscaled, is not affected by a slowed or paused
// game. With fast frames, timeouts therefore need not match wall-clock seconds.
double BotPlayer::Now() const {
    return ui.engine().time.unscaledTime;
}

}  // namespace Korvane::App
