// The race controller's reactions to the players: arrivals and departures, the voluntary exit,
// the rematch exchange and the road cross-check.
#include "api/APIManager.h"
#include "core/GameConstants.h"
#include "network/GameManagerExtensions.h"
#include "platform/device/Toast.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/Text.h"
#include "race/GameManager.h"
#include "race/GameplayScreen.h"
#include "race/PlayerManager.h"
#include "race/RaceRecorder.h"
#include "race/RaceResultScreen.h"
#include "race/RaceRoom.h"
#include "race/RaceScreenLookup.h"
#include "race/RoadHash.h"
#include "screens/LoadingScreen.h"
#include "screens/common/AccountPopupSupport.h"

#include <fmt/format.h>
#include <openssl/rand.h>

#include <array>

namespace Korvane {

namespace {

using RaceRoom::Client;
using RaceRoom::InRoom;
using RaceRoom::LoadStartScene;

/// A random GUID in its 36-character text form.
std::string NewGuid() {
    std::array<unsigned char, 16> raw{};
    if (RAND_bytes(raw.data(), static_cast<int>(raw.size())) != 1)
        platform::Log::Error("rematch marker: no random bytes");
    // Forces the version digit of a random GUID: the low four bits stay and the high four become
    // 4, so a byte 0xAB turns into 0x4B.
    raw[6] = static_cast<unsigned char>((raw[6] & 0x0F) | 0x40);
    // Forces the variant: the top two bits become binary 10 and the other six stay random, so 0xFF
    // turns into 0xBF.
    raw[8] = static_cast<unsigned char>((raw[8] & 0x3F) | 0x80);
    std::string text;
    for (size_t i = 0; i < raw.size(); ++i) {
        // Dashes before bytes 4, 6, 8 and 10 split the digits into groups of 8, 4, 4, 4 and 12;
        // the 32 digits and four dashes make the 36 characters.
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += fmt::format("{:02x}", raw[i]);
    }
    return text;
}

// Runs the action on whichever result screens the scene lookup finds and skips a missing one, so
// the callers need not know whether the local player won or lost.
void ForEachResultScreen(void (UI::RaceResultScreen::*action)()) {
    for (UISystem::ScreenName name :
         {UISystem::ScreenName::WinnerScreen, UISystem::ScreenName::LoserScreen})
        if (auto* screen = UI::FindScreenOfScene<UI::RaceResultScreen>(name)) (screen->*action)();
}

}  // namespace

void GameManager::OnPlayerLeft(const platform::RoomPlayer& player) {
    // A departure after the race is settled must not start a second decision. The local quit sets
    // isWinnerDeclare too, so it also ends here.
    if (isWinnerDeclare || raceCancelled) return;
    if (UI::LoadingScreen::Instance) UI::LoadingScreen::Instance->HideLoadingScreen();
    platform::Log::Info("Winner from the Player Left ***************");
    RaceLog("Race Completed", player.nickname + " is left the room.");
    // The time-up handler starts the same task into the same handle. Stopping the old one first
    // keeps two decisions from running side by side.
    StopTask(winnerTask);
    winnerTask = StartTask(DecideWinner());
    platform::Toast::Show("Player : " + player.nickname + " has left.");
}

void GameManager::OnPlayerEntered(const platform::RoomPlayer& player) {
    // The arrival is announced only while the room holds no winner, so someone entering after the
    // result raises no toast.
    if (InRoom() && GameManagerExtensions::GetWinner(Client()->CurrentRoom()) ==
                        GameManagerExtensions::NO_WINNER)
        platform::Toast::Show("Player : " + player.nickname + " has joined.");
}

void GameManager::OnGameTimerEnds() {
    if (isWinnerDeclare || raceCancelled) return;
    StopTask(winnerTask);
    winnerTask = StartTask(DecideWinner());
}

void GameManager::OnConfirmedExitRaceButton() {
    // With no live room there is nobody to report to and no leave event to wait for, so the start
    // scene is loaded at once.
    if (!InRoom() || !Client()->IsConnected()) {
        GameExit = true;
        LoadStartScene();
        return;
    }
    // Set before anything is sent, so that a departure or the end of the game timer returns early
    // instead of deciding a winner over the quit.
    isWinnerDeclare = true;
    hasQuit = true;
    // The winner has to be written while this client is still in the room; the room is left only
    // in the callback of EndRace below.
    BroadCastWinner(RACE_EXITED_CODE);
    const std::string reason = LocalNickname() + " is exit room using quit button.";
    RaceLog("Quit Race", reason);
    EndRace(RACE_EXITED_CODE, reason, [] {
        // The room may already be gone when the callback runs. Leaving is then impossible, so the
        // scene is loaded directly.
        if (!InRoom()) {
            LoadStartScene();
            return;
        }
        // Has to be true before LeaveRoom: the race scene's left-room handler reads it and loads
        // the start scene only when it is set.
        GameExit = true;
        Client()->LeaveRoom(true);
    });
}

void GameManager::OnPlayAgainButtonClicked(bool sendFromWinner) {
    PlayerManager* local = LocalPlayerManager();
    if (!local) return;
    local->SendPlayAgainRequest(sendFromWinner);
    platform::Toast::Show("Play Again Request Sent");
    const std::string key(GameConstants::PLAY_AGAIN_ROOM_NAME);
    // The marker is written only while the room has none, so a repeated request keeps the first
    // GUID instead of replacing it.
    if (InRoom() && !Client()->CurrentRoom()->Property(key))
        Client()->SetRoomProperties({{key, NewGuid()}});
}

void GameManager::OnAcceptPlayAgainRequestButtonClicked() {
    PlayerManager* local = LocalPlayerManager();
    if (!local) return;
    local->AcceptPlayAgainRequest();
    ForEachResultScreen(&UI::RaceResultScreen::HidePlayAgainPopup);
}

void GameManager::OnDenyPlayAgainRequestButtonClicked() {
    PlayerManager* local = LocalPlayerManager();
    if (!local) return;
    local->DenyPlayerAgainRequest();
    ForEachResultScreen(&UI::RaceResultScreen::HidePlayAgainPopup);
}

void GameManager::OnPlayAgainRequestReceived(bool sendFromWinner) {
    // The popup belongs on the receiver's screen, which is the opposite of the sender's: a request
    // sent by the winner opens on the loser screen.
    const UISystem::ScreenName on =
        sendFromWinner ? UISystem::ScreenName::LoserScreen : UISystem::ScreenName::WinnerScreen;
    if (auto* screen = UI::FindScreenOfScene<UI::RaceResultScreen>(on))
        screen->ShowPlayAgainPopup();
}

void GameManager::OnAccepted() {
    // The flag is set before the scene change, so it already holds when the start scene loads.
    GameConstants::PlayAgain = true;
    platform::Log::Info("GameConstants.PlayAgain : {0}", GameConstants::PlayAgain);
    platform::Toast::Show("Play Again Request Accepted");
    LoadStartScene();
}

void GameManager::OnDeny() {
    platform::Toast::Show("Play Again Request Denied");
}

void GameManager::PublishRoadHash(const std::string& hash) {
    // The recorder is used without a null check, so this may be called only after the scene has
    // started and created it.
    recorder->Record("road_hash", {{"hash", hash}});
    if (Client())
        Client()->SetPlayerProperties({{std::string(RoadHash::ROAD_HASH_PROP_KEY), hash}});
    // Checked at once because the other player's hash may have arrived earlier. If it has not, the
    // later property change runs the same check.
    CheckRoads();
}

void GameManager::OnPlayerPropertiesChanged() {
    CheckRoads();
}

void GameManager::CheckRoads() {
    // Either outcome is final: later property changes neither activate the start objects again nor
    // cancel a race that has passed.
    if (roadChecked || raceCancelled || !InRoom()) return;
    const platform::Room& current = *Client()->CurrentRoom();
    std::vector<std::string> hashes;
    for (const auto& [actor, player] : current.players) {
        // An inactive player neither holds up the check with a missing hash nor counts towards the
        // two that are needed.
        if (player.isInactive) continue;
        const auto found = player.customProperties.find(RoadHash::ROAD_HASH_PROP_KEY);
        const std::string* hash =
            found == player.customProperties.end() ? nullptr : found->second.AsString();
        if (!hash) return;  // not everyone has built a road yet
        hashes.push_back(*hash);
    }
    // A lone player's hash has nothing to be compared with, so the check waits for a second active
    // player.
    if (hashes.size() < 2) return;
    // Comparing each hash with the first is enough to prove them all equal: "a3" and "a3" pass,
    // "a3" and "b7" cancel the race.
    for (const std::string& hash : hashes)
        if (hash != hashes.front()) return CancelRace();
    roadChecked = true;
    recorder->Record("road_check", {{"equal", true}, {"hash", hashes.front()}});
    // These objects are activated here only, after the roads have proved equal; null entries in
    // the configured list are skipped.
    for (platform::GameObject* object : startAfterRoadCheck)
        if (object) object->SetActive(true);
}

void GameManager::CancelRace() {
    if (raceCancelled) return;
    raceCancelled = true;
    // There is no winner here; the flag marks the race as settled, in the same way as a declared
    // result.
    isWinnerDeclare = true;
    StopTask(pollTask);
    StopTask(updateTimerTask);
    std::string hashes;
    if (InRoom())
        for (const auto& [actor, player] : Client()->CurrentRoom()->players) {
            const auto found = player.customProperties.find(RoadHash::ROAD_HASH_PROP_KEY);
            const std::string* hash =
                found == player.customProperties.end() ? nullptr : found->second.AsString();
            // Builds a list such as "Ann=a3, Bob=none". Inactive players are listed as well,
            // although the check itself passes over them.
            hashes += fmt::format("{}{}={}", hashes.empty() ? "" : ", ", player.nickname,
                                  hash ? *hash : "none");
        }
    platform::Log::Info("Race cancelled, roads differ: {}", hashes);
    recorder->Record("road_check", {{"equal", false}, {"hashes", hashes}});
    RaceLog("Race Cancelled", "Roads differ: " + hashes);
    // Both clients report a loss, which the server settles as a dispute and refunds both entries.
    if (InRoom() && APIManager::Instance) {
        // Recorded before the request goes out, so the recording holds the report even if no reply
        // ever comes.
        recorder->Record("end_report",
                         {{"winner", -1}, {"status", "N"}, {"reason", "Road mismatch"}});
        // Both callbacks capture this object, so both go through the guard, which drops a reply
        // that arrives after the scene has gone.
        APIManager::Instance->EndRace(
            GameConstants::UniqueRoomCode, "N", "Road mismatch",
            guard.Wrap([this](std::string_view reply) {
                recorder->Record("end_reply", {{"reply", std::string(reply)}});
            }),
            guard.Wrap([this](std::string_view error) {
                recorder->Record("end_reply", {{"error", std::string(error)}});
            }));
    }
    OnRaceCancelled.Raise(std::string(ROAD_MISMATCH_MESSAGE));
    auto* gameplay = UI::FindScreenOfScene<UISystem::Screen>(UISystem::ScreenName::GameplayScreen);
    UI::ShowMessageOver(gameplay, ROAD_MISMATCH_MESSAGE, {[] {
                            // Closing the message leaves the room only if the player is still in
                            // one, and loads the start scene either way.
                            GameExit = true;
                            if (InRoom()) Client()->LeaveRoom(false);
                            LoadStartScene();
                        }});
}

}  // namespace Korvane

KV_REGISTER_COMPONENT_AS(Korvane::GameManager, GameManager,
                         f.Field("winningAmountLabel", &Korvane::GameManager::winningAmountLabel),
                         f.Field("winningAmountLoader", &Korvane::GameManager::winningAmountLoader),
                         f.Field("startAfterRoadCheck",
                                 &Korvane::GameManager::startAfterRoadCheck));
