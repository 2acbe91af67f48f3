#pragma once
// The withdrawal popup and screens and the history popups in one scene under a controller,
// from their real layouts, talking to the in-process HTTPS fake through a real APIManager. The
// screens they lead to are plain stand-ins.
#include "tests/src/screens/StartScreensFixture.h"
#include "ui/CanvasUtility.h"

#include <string>

namespace Korvane::UI::Tests {

inline std::string WalletSceneRoots() {
    return R"(
    {"name": "Services", "components": [{"type": "AnalyticsTracker"}, {"type": "APIManager"}]},
    {"name": "ViewController", "components": [{"type": "ViewController",
      "initScreen": "HomeScreen",
      "screens": ["Home", "Lobby", "Profile", "UPIMoneyScreen", "BankTransferMoneyScreen"],
      "screenNames": ["HomeScreen", "RaceSelectionScreen", "ProfileScreen", "UPIMoneyScreen",
                      "BankTransferScrren"],
      "popups": ["InformationPopup", "WithdrawMoneyPopup", "TransactionRecordPopup",
                 "WithdrawalHistoryPopup", "GameHistoryPopup", "ReferralRecordPopup"],
      "popupNames": ["InformationPopup", "WithdrawMoneyPopup", "TransactionPopup",
                     "WithdrawalHistoryPopup", "GameHistoryPopup", "ReferralRecordsPopup"]}]},
    )" + StandInScreen("Home") +
           ",\n" + StandInScreen("Lobby") + ",\n" + StandInScreen("Profile") + R"(,
    {"prefab": "ui/UPIMoneyScreen.json"},
    {"prefab": "ui/BankTransferMoneyScreen.json"},
    {"prefab": "ui/InformationPopup.json"},
    {"prefab": "ui/WithdrawMoneyPopup.json"},
    {"prefab": "ui/TransactionRecordPopup.json"},
    {"prefab": "ui/WithdrawalHistoryPopup.json"},
    {"prefab": "ui/GameHistoryPopup.json"},
    {"prefab": "ui/ReferralRecordPopup.json"})";
}

class WalletScreensTest : public StartScreensTest {
protected:
    static constexpr double ANIMATION_SECONDS = 0.5;  ///< past a popup's show or hide

    void SetUp() override {
        StartScreensTest::SetUp();
        GameConstants::Login = true;
        GameConstants::AuthKey = "key-1";
        fake.SetReply("/beforeauth/get_cms_page", 200,
                      R"({"status":1,"message":"","data":{"page_content":""}})");
        fake.SetReply("/afterauth/add_withdrawal_request", 200, R"({"status":0,"message":""})");
    }

    void LoadScene() {
        StartScreensTest::LoadScene(WalletSceneRoots());
        ASSERT_NE(UISystem::ViewController::Instance, nullptr);
        ASSERT_NE(APIManager::Instance, nullptr);
    }

    /// Opens a popup of the controller over the current screen and lets it settle.
    void OpenPopup(PopupName name) {
        UISystem::CanvasUtility::ShowPopups(Controller().currentView, name);
        Settle();
        sim.Simulate(ANIMATION_SECONDS);
    }
};

}  // namespace Korvane::UI::Tests
