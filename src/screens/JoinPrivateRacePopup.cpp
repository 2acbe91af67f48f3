/*
 * Takes a typed room code through one server check and, on success, copies the room's settings
 * into the GameConstants and GameEnums globals before leaving for CreateRaceScreen. The close
 * button, the back key and a successful check each end in Hide. An empty or refused code leaves
 * the popup open, with a message over the parent screen, so the player can correct it.
 */
#include "screens/JoinPrivateRacePopup.h"

#include "api/APIManager.h"
#include "api/records/CheckPrivateRoomDataParser.h"
#include "core/GameConstants.h"
#include "core/GameEnums.h"
#include "platform/engine/Log.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/InputField.h"
#include "screens/common/AccountPopupSupport.h"
#include "screens/common/ScreenNavigation.h"
#include "screens/common/ServerRequest.h"

namespace Korvane::UI {

namespace {
constexpr const char* SELF = "JoinPrivateRacePopup";
}

void JoinPrivateRacePopup::OnCreate() {
    Popup::OnCreate();
    buttons.Bind(joinButton, [this] { OnJoinButton(); });
    buttons.Bind(closeButton, [this] { Hide(); });
    SetBackKeyAction([this] { Hide(); });
}

void JoinPrivateRacePopup::Disable() {
    // Emptied here so that the next opening starts blank.
    if (raceCodeInputField) raceCodeInputField->SetTextWithoutNotify("");
    Popup::Disable();
}

void JoinPrivateRacePopup::OnJoinButton() {
    // A missing input field counts as an empty code: both end at the EMPTY_CODE message and send
    // nothing.
    const std::string code = raceCodeInputField ? raceCodeInputField->text : std::string();
    if (code.empty()) {
        ShowMessageOver(parentScreen, EMPTY_CODE);
        return;
    }
    auto show = [this](const std::string& text) { ShowMessageOver(parentScreen, text); };
    // The sending step borrows `code` by reference, so it must run before this method returns; the
    // reply step may run long afterwards and therefore holds its own copy.
    ServerRequest::SendAndRead(
        guard, ServerRequest::Messages{show, SOMETHING_WENT_WRONG},
        [&code](APIManager& api, auto onReply, auto onFailed) {
            api.CheckPrivateRoom(code, std::move(onReply), std::move(onFailed));
        },
        [](std::string_view reply) {
            platform::Log::Info("Check Private Room : {}", reply);
            return ReadRecord<CheckPrivateRoomDataParser>(reply);
        },
        [this, code, show](const CheckPrivateRoomDataParser& reply) {
            // A reply without Data counts as refused even when its status is SUCCESS; the test
            // must stay ahead of the dereference below.
            if (reply.Status != ReplyStatus::SUCCESS || !reply.Data) return show(reply.Message);
            const CheckPrivateRoomData& room = *reply.Data;
            // The settings are written before GoToScreen, so the screen that opens finds them
            // complete.
            GameConstants::JoinPrivateRoom = true;
            GameConstants::PrivateRoomCode = code;
            GameConstants::JoineeRoomName = room.RoomCode;
            GameEnums::raceType = room.Mode;
            GameEnums::themeType = room.Track;
            GameEnums::vehicleType = room.VehicleType;
            GameConstants::BettingId = room.BettingAmountId;
            GameConstants::JoineeBettingAmount = room.BettingAmount;
            platform::Log::Info("GameConstants.BettingId from api {0}", room.BettingAmountId);
            Hide();
            GoToScreen(UISystem::ScreenName::CreateRaceScreen, SELF);
        });
}

}  // namespace Korvane::UI

using Korvane::UI::JoinPrivateRacePopup;
KV_REGISTER_COMPONENT_AS(JoinPrivateRacePopup, JoinPrivateRacePopup, UISystem::BaseUI::Fields(f),
                         f.Field("raceCodeInputField", &JoinPrivateRacePopup::raceCodeInputField),
                         f.Field("joinButton", &JoinPrivateRacePopup::joinButton),
                         f.Field("closeButton", &JoinPrivateRacePopup::closeButton));
