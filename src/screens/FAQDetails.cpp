/*
 * Writes one question record into the two texts of a row; FAQPopup calls Fill on the rows it
 * creates from its template.
 */
#include "screens/FAQDetails.h"

#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/Text.h"

namespace Korvane::UI {

void FAQDetails::Fill(const Record& record) {
    // Each text is tested separately, so a row layout with only one of them still shows that one.
    if (question) question->SetText(record.FaqQuestion);
    if (answer) answer->SetText(record.FaqAnswer);
}

}  // namespace Korvane::UI

KV_REGISTER_COMPONENT_AS(Korvane::UI::FAQDetails, FAQDetails,
                         f.Field("question", &Korvane::UI::FAQDetails::question),
                         f.Field("answer", &Korvane::UI::FAQDetails::answer));
