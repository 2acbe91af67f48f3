/*
 * Writes a milestone's race count and bonus into a row's two labels as plain numbers, skipping a
 * label that is not set, and registers both labels as fields.
 */
#include "screens/BonusItem.h"

#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/Text.h"

#include <fmt/format.h>

namespace Korvane::UI {

void BonusItem::Fill(const BonusMilestone& milestone) {
    if (totalGameText) totalGameText->SetText(fmt::format("{0}", milestone.GamesCounter));
    if (bonusText) bonusText->SetText(fmt::format("{0}", milestone.Bonus));
}

}  // namespace Korvane::UI

using Korvane::UI::BonusItem;
KV_REGISTER_COMPONENT(BonusItem, f.Field("totalGameText", &BonusItem::totalGameText),
                      f.Field("bonusText", &BonusItem::bonusText));
