/*
 * Supplies the rules page with its record type, leaving the rest of the popup's work to
 * ContentPagePopup.
 */
#include "screens/RulesPopup.h"

#include "api/records/GameRulesDataParser.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Text.h"

namespace Korvane::UI {

// Only the parser type is chosen here; an empty optional is the return type's way to say no reply
// was read.
std::optional<ContentPagePopup::Reply> RulesPopup::Read(std::string_view reply) const {
    return ReadAs<GameRulesDataParser>(reply);
}

}  // namespace Korvane::UI

KV_REGISTER_COMPONENT_AS(Korvane::UI::RulesPopup, RulesPopup, UISystem::BaseUI::Fields(f),
                         f.Field("contentText", &Korvane::UI::RulesPopup::contentText),
                         f.Field("continueButton", &Korvane::UI::RulesPopup::continueButton));
