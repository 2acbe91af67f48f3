/*
 * Fills in what the shared content page leaves open for the terms: the page code, the screen to
 * land on and the record type of the reply.
 */
#include "screens/TermsAndConditionPopup.h"

#include "api/records/TermsandCondition.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Text.h"

namespace Korvane::UI {

// Only the record type is chosen here; ReadAs does the reading.
std::optional<ContentPagePopup::Reply> TermsAndConditionPopup::Read(std::string_view reply) const {
    return ReadAs<TermsandCondition>(reply);
}

}  // namespace Korvane::UI

KV_REGISTER_COMPONENT_AS(Korvane::UI::TermsAndConditionPopup, TermsAndConditionPopup,
                         UISystem::BaseUI::Fields(f),
                         f.Field("contentText", &Korvane::UI::TermsAndConditionPopup::contentText),
                         f.Field("continueButton",
                                 &Korvane::UI::TermsAndConditionPopup::continueButton));
