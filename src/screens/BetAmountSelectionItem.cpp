/*
 * Shows one betting entry as a row and reports a press on its join button with that entry. Fill
 * may be called again with fresh numbers: it rewrites the texts, and calls ShowWaiting when the
 * number of waiting users has changed. ShowWaiting owns the caption and the colour pulse, which
 * starts from the colour saved in OnCreate, so OnCreate must run before the first Fill.
 */
#include "screens/BetAmountSelectionItem.h"

#include "platform/engine/Tween.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"

#include <fmt/format.h>

namespace Korvane::UI {

void BetAmountSelectionItem::OnCreate() {
    if (buttonImage) restColor = buttonImage->color;
    if (joinButton)
        clickSubscription = joinButton->onClick.Subscribe([this] {
            // Reads `data` at the time of the press, so a row that was refilled passes its latest
            // entry.
            if (onJoin) onJoin(data);
        });
}

void BetAmountSelectionItem::OnDestroy() {
    if (joinButton) joinButton->onClick.Unsubscribe(clickSubscription);
}

void BetAmountSelectionItem::Fill(const BetAmountSelectionData& entry) {
    data = entry;
    if (entryFeeText)
        entryFeeText->SetText(entry.BettingAmount == 0 ? entry.BettingTitle
                                                       : fmt::format("{0}", entry.BettingAmount));
    if (winAmountText) winAmountText->SetText(fmt::format("{0}", entry.WinningAmount));
    if (waitingUsersText) waitingUsersText->SetText(fmt::format("{0}", entry.WaitingUser));
    if (runningGamesText) runningGamesText->SetText(fmt::format("{0}", entry.RunningGames));
    // An unchanged count leaves the running pulse alone; restarting it on each refresh would make
    // the colour jump back to the start.
    if (entry.WaitingUser != lastWaitingUser) ShowWaiting(entry.WaitingUser);
}

void BetAmountSelectionItem::ShowWaiting(int waitingUser) {
    lastWaitingUser = waitingUser;
    // The old pulse is cancelled before the colour is reset, otherwise it would write over the
    // resting colour, and two pulses could drive the same image.
    if (pulse) {
        platform::Tween::Cancel(*this, *pulse);
        pulse.reset();
    }
    if (buttonImage) buttonImage->color = restColor;
    // With nobody waiting the caption is emptied and the button rests: going from 3 to 0 stops the
    // pulse, and going from 0 to 2 starts a new one.
    if (waitingUser <= 0) {
        if (buttonCaption) buttonCaption->SetText("");
        return;
    }
    if (buttonCaption)
        buttonCaption->SetText(fmt::format(fmt::runtime(WAITING_CAPTION), waitingUser));
    if (!buttonImage) return;
    platform::Image* image = buttonImage;
    platform::Tween::Options<platform::Color> forever;
    // Zero loops stands for an endless pulse, which runs until the next change of the count
    // cancels it.
    forever.loops = 0;
    pulse = platform::Tween::To<platform::Color>(
        *this, restColor, pulseColor, PULSE_SECONDS,
        [image](const platform::Color& c) { image->color = c; }, forever);
}

}  // namespace Korvane::UI

using Korvane::UI::BetAmountSelectionItem;
KV_REGISTER_COMPONENT_AS(BetAmountSelectionItem, BetAmountSelectionItem,
                         f.Field("entryFeeText", &BetAmountSelectionItem::entryFeeText),
                         f.Field("winAmountText", &BetAmountSelectionItem::winAmountText),
                         f.Field("waitingUsersText", &BetAmountSelectionItem::waitingUsersText),
                         f.Field("runningGamesText", &BetAmountSelectionItem::runningGamesText),
                         f.Field("buttonCaption", &BetAmountSelectionItem::buttonCaption),
                         f.Field("buttonImage", &BetAmountSelectionItem::buttonImage),
                         f.Field("joinButton", &BetAmountSelectionItem::joinButton),
                         f.Field("pulseColor", &BetAmountSelectionItem::pulseColor));
