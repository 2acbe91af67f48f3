#pragma once
// One bot player of `korvane --headless --bot`: walks the client's real screens the way a
// person does (sign-up, or login when the number is known, with the code from the server's
// development outbox; money added through the gateway; the lobby, the vehicle class, the entry
// list, matchmaking), hands its vehicle to AutoDriver and reports every race as a JSON object.
// It acts only through FlowRunner's steps and reads only what UiDriver shows: no private calls.
// In follow mode it waits in the entry lists, class by class, for an entry with a waiting
// player and takes that one, so it meets whatever race a person chose; when none shows for a
// while it waits in a room of its own for a short time (listed for quick races, met at once on
// its entry), then follows again. A follower accepts the opponent's rematch request.
#include "app/FlowRunner.h"
#include "platform/engine/Outcome.h"
#include "platform/widgets/UiDriver.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class UiSystem;
}  // namespace platform

namespace Korvane::App {

struct BotSettings {
    std::string name;             ///< player name
    std::string phone;            ///< ten digits
    std::string vehicle = "car";  ///< car, bike, follow
    std::string entry;            ///< fee as listed; empty: the first paid entry
    int deposit = 100;            ///< rupees added when the wallet is short
    float throttle = 1;           ///< AutoDriver's throttle
    int races = 1;                ///< 0: until stopped
    bool setupOnly = false;       ///< sign in and add money, no race
};

class BotPlayer {
public:
    /// Receives one object per finished race.
    using Report = std::function<void(const nlohmann::json&)>;
    /// `realTime(true)` puts frames on the wall clock (rooms and races), false lets them run
    /// as fast as the mode allows (sign-in, payments).
    BotPlayer(platform::UiSystem& ui, FlowRunner& runner, std::function<void()> advanceFrame,
              std::function<void(bool)> realTime, BotSettings settings, Report report);

    /// Signs in, then races until `settings.races` are done; the first failure ends it.
    platform::Outcome<void> Run();

    /// Seconds to watch one class's entry list for a waiting player before trying the other:
    /// the list answers at once when opened, and a short look keeps either class's list out
    /// of sight for about 30 s at most, its own wait included.
    static constexpr double FOLLOW_LOOK_SECONDS = 6;
    /// Seconds to watch the car list alone: two of its 10-second refreshes.
    static constexpr double FOLLOW_WATCH_SECONDS = 20;
    /// A follower's own wait in matchmaking before it cancels and follows again; with the
    /// screens to the list and back it keeps a player on another entry waiting under 30 s.
    static constexpr double HOST_WAIT_SECONDS = 20;
    /// How long a follower stays on its result screen for the opponent's rematch request.
    static constexpr double REMATCH_WAIT_SECONDS = 10;
    /// The longest wait in matchmaking: the screen's own waiting time and its margins.
    static constexpr double MATCHMAKING_SECONDS = 90;
    /// The longest race, from the start to the result screen.
    static constexpr double RACE_SECONDS = 300;

private:
    struct Choice {
        std::string vehicle;  ///< "car" or "bike"
        std::string row;      ///< the entry's row in the entry list
        std::string fee;      ///< as listed
    };
    enum class Pick { Joined, Retry, NoneWaiting };

    platform::Outcome<void> SignIn();
    platform::Outcome<void> SignUp();
    platform::Outcome<void> LogIn();
    platform::Outcome<void> AddMoney(int rupees);
    /// From the lobby into matchmaking: Retry when it went back to the lobby for money,
    /// NoneWaiting when a follower found no waiting player. `host`: a follower takes its own
    /// entry (the settings' one) instead of following.
    platform::Outcome<Pick> JoinEntry(Choice& choice, bool host);
    platform::Outcome<void> OpenEntryList(const std::string& vehicle);
    /// Waits for a row to take: the settings' entry, or in follow mode one with a waiting player.
    std::optional<Choice> FindRow(const std::string& vehicle, bool follow, double timeout);
    platform::Outcome<void> LeaveEntryList();
    /// One race from matchmaking to the result screen; nothing when no opponent came (a `host`
    /// cancels its room after HOST_WAIT_SECONDS and is back in the lobby).
    platform::Outcome<std::optional<nlohmann::json>> Race(const Choice& choice, bool host);
    /// Leaves a room nobody joined through the screen's cancel: in the lobby after, or in the
    /// race when the opponent came at that moment.
    platform::Outcome<void> CancelMatchmaking();
    platform::Outcome<nlohmann::json> DriveToResult(const Choice& choice);
    /// From the result screen: true when a rematch was accepted (in matchmaking again), else
    /// back in the lobby with `line`'s wallet read.
    platform::Outcome<bool> AfterResult(nlohmann::json& line, bool rematch);
    platform::Outcome<bool> AcceptRematch();
    platform::Outcome<void> BackToLobby(const std::string& resultScreen);
    /// Races from matchmaking on, a rematch after another; false when no opponent came.
    platform::Outcome<bool> RaceAndRematches(const Choice& choice, bool host, int& finished);
    bool WaitFor(const std::function<bool()>& done, double timeout);

    platform::Outcome<void> Do(const std::string& what, std::vector<FlowStep> steps);
    platform::Outcome<void> Until(const std::function<bool()>& done, double timeout,
                                  const std::string& what);
    std::string Text(const std::string& path) const;
    std::optional<double> Wallet() const;
    bool BikesLocked() const;
    std::string PopupMessage() const;
    double Now() const;

    platform::UiSystem& ui;
    FlowRunner& runner;
    platform::UiDriver driver;
    std::function<void()> advanceFrame;
    std::function<void(bool)> realTime;
    BotSettings settings;
    Report report;
    std::optional<bool> bikesLocked;  ///< as the class screen last showed it
};

}  // namespace Korvane::App
