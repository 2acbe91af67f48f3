/*
 * Turns one matchmaking record into a list row and hands the same record back through onJoin when
 * the row's button is clicked.
 */
#include "screens/QuickRaceItem.h"

#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"

namespace Korvane::UI {

void QuickRaceItem::OnCreate() {
    if (joinButton)
        clickSubscription = joinButton->onClick.Subscribe([this] {
            // Looked up at the click, not at creation, so the list can set onJoin after the row
            // exists; until then a click does nothing.
            if (onJoin) onJoin(data);
        });
}

void QuickRaceItem::OnDestroy() {
    if (joinButton) joinButton->onClick.Unsubscribe(clickSubscription);
}

void QuickRaceItem::Fill(const MatchmakingData& record) {
    // The row needs its own copy: QuickRacePopup passes an element of a parsed reply that is gone
    // once its handler returns.
    data = record;
    if (trackText) trackText->SetText(std::string(EnumName(record.Track)));
    // Forest is the only track tested for, so every other value gets the city picture.
    if (trackImage)
        trackImage->SetSprite(record.Track == ThemeType::Forest ? forestSprite : citySprite);
    if (vehicleText) vehicleText->SetText(std::string(EnumName(record.VehicleType)));
    if (modeText) modeText->SetText(std::string(EnumName(record.Mode)));
    if (amountText) amountText->SetText(record.BettingAmount);
}

}  // namespace Korvane::UI

using Korvane::UI::QuickRaceItem;
KV_REGISTER_COMPONENT_AS(QuickRaceItem, QuickRaceItem,
                         f.Field("trackText", &QuickRaceItem::trackText),
                         f.Field("trackImage", &QuickRaceItem::trackImage),
                         f.Field("forestSprite", &QuickRaceItem::forestSprite),
                         f.Field("citySprite", &QuickRaceItem::citySprite),
                         f.Field("vehicleText", &QuickRaceItem::vehicleText),
                         f.Field("modeText", &QuickRaceItem::modeText),
                         f.Field("amountText", &QuickRaceItem::amountText),
                         f.Field("joinButton", &QuickRaceItem::joinButton));
