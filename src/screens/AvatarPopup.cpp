/*
 * Lets the player browse the avatar pictures and store one. Next and Previous move
 * currentAvatarIndex and redraw through ShowCurrent; nothing is stored until Select passes the
 * index to PlayerProfileStore. Select hides the popup, whereas Continue disables it and goes to
 * the race selection without storing.
 */
#include "screens/AvatarPopup.h"

#include "core/PlayerProfileStore.h"
#include "integrations/AnalyticsTracker.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Image.h"
#include "screens/common/AccountPopupSupport.h"
#include "screens/common/ScreenNavigation.h"
#include "ui/CanvasUtility.h"

namespace Korvane::UI {

using UISystem::ScreenName;

void AvatarPopup::OnCreate() {
    Popup::OnCreate();
    // The back key does the same as Continue, so it leaves without storing the picture on view.
    SetBackKeyAction([this] { OnContinueButton(); });
    buttons.Bind(nextButton, [this] { OnNextButton(); });
    buttons.Bind(previousButton, [this] { OnPreviousButton(); });
    buttons.Bind(selectButton, [this] { OnSelectButton(); });
    buttons.Bind(withdrawalHistoryButton, [this] { OnWithdrawalHistoryButton(); });
    buttons.Bind(continueButton, [this] { OnContinueButton(); });
}

void AvatarPopup::Enable() {
    Popup::Enable();
    // Redraws from currentAvatarIndex, which browsing changes and nothing here resets, so the
    // picture last browsed to appears again.
    ShowCurrent();
}

void AvatarPopup::ShowCurrent() {
    // The index can be set through the registered fields, so it may not fit the list; the image
    // then keeps its present picture. The sign is tested before the cast, since a negative index
    // would turn into a huge size_t.
    if (avatarImage && currentAvatarIndex >= 0 &&
        static_cast<size_t>(currentAvatarIndex) < avatarSprites.size())
        avatarImage->SetSprite(avatarSprites[static_cast<size_t>(currentAvatarIndex)]);
}

void AvatarPopup::OnNextButton() {
    const auto count = static_cast<int32_t>(avatarSprites.size());
    if (count == 0) return;
    // With five pictures, index 4 goes to 0, since 4 + 1 reaches the count. An empty list has
    // returned above, so 0 is a valid index here.
    currentAvatarIndex = currentAvatarIndex + 1 >= count ? 0 : currentAvatarIndex + 1;
    ShowCurrent();
}

void AvatarPopup::OnPreviousButton() {
    const auto count = static_cast<int32_t>(avatarSprites.size());
    if (count == 0) return;
    // With five pictures, index 0 goes to 4. Without the empty check above, a count of zero would
    // give -1.
    currentAvatarIndex = currentAvatarIndex - 1 < 0 ? count - 1 : currentAvatarIndex - 1;
    ShowCurrent();
}

void AvatarPopup::OnSelectButton() {
    // The profile and home screens follow the stored avatar.
    PlayerProfileStore::StoreAvatar(currentAvatarIndex);
    Hide();
}

void AvatarPopup::OnWithdrawalHistoryButton() {
    // Opens the history over the same parent screen and hands over popupViews, while this popup is
    // not closed here. The visit is tracked if the tracker exists.
    UISystem::CanvasUtility::ShowPopups(parentScreen, popupViews,
                                        UISystem::PopupName::WithdrawalHistoryPopup);
    if (AnalyticsTracker::Instance)
        AnalyticsTracker::Instance->ScreenVisit("WithdrawalHistoryPopup", "WithdrawalHistoryPopup");
}

void AvatarPopup::OnContinueButton() {
    Disable();
    GoToScreen(ScreenName::RaceSelectionScreen, "AvatarPopup");
}

}  // namespace Korvane::UI

KV_REGISTER_COMPONENT_AS(Korvane::UI::AvatarPopup, AvatarPopup, UISystem::BaseUI::Fields(f),
                         f.Field("avatarImage", &Korvane::UI::AvatarPopup::avatarImage),
                         f.Field("avatarSprites", &Korvane::UI::AvatarPopup::avatarSprites),
                         f.Field("currentAvatarIndex",
                                 &Korvane::UI::AvatarPopup::currentAvatarIndex),
                         f.Field("nextButton", &Korvane::UI::AvatarPopup::nextButton),
                         f.Field("previousButton", &Korvane::UI::AvatarPopup::previousButton),
                         f.Field("selectButton", &Korvane::UI::AvatarPopup::selectButton),
                         f.Field("withdrawalHistoryButton",
                                 &Korvane::UI::AvatarPopup::withdrawalHistoryButton),
                         f.Field("continueButton", &Korvane::UI::AvatarPopup::continueButton));
