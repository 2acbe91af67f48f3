/*
 * Fetches one page of questions and builds a row for each record. Load requests the page held in
 * the inherited page member, and OnReply passes the reply's page limit to ShowPage before it adds
 * and fills the rows. Row creation and the paging state belong to PagedListPopup; this class
 * supplies the request and the row content.
 */
#include "screens/FAQPopup.h"

#include "api/APIManager.h"
#include "api/records/FaqDataParser.h"
#include "platform/engine/GameObject.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Text.h"
#include "screens/FAQDetails.h"
#include "screens/common/AccountPopupSupport.h"
#include "screens/common/ServerRequest.h"

namespace Korvane::UI {

void FAQPopup::OnCreate() {
    PagedListPopup::OnCreate();
    SetBackKeyAction([this] { Hide(); });
    buttons.Bind(closeButton, [this] { Hide(); });
}

void FAQPopup::Load() {
    ServerRequest::Send<FaqDataParser>(
        guard, ServerRequest::Over(*this, SOMETHING_WENT_WRONG),
        [this](APIManager& api, auto onReply, auto onFailed) {
            api.GetFAQ(page, std::move(onReply), std::move(onFailed));
        },
        [this](const FaqDataParser& record) { OnReply(record); });
}

void FAQPopup::OnReply(const FaqDataParser& record) {
    // A reply without Data is reported to the player, while one that has Data but another status
    // ends silently with no rows added.
    if (!record.Data) return ShowMessageOver(parentScreen, SOMETHING_WENT_WRONG);
    if (record.Status != ReplyStatus::SUCCESS) return;
    ShowPage(record.Data->MaxPageNum);
    // No row from AddRow means the question is skipped; a row without FAQDetails stays in the list
    // unfilled.
    for (const Record& question : record.Data->Records)
        if (platform::GameObject* row = AddRow())
            if (auto* details = row->GetComponent<FAQDetails>()) details->Fill(question);
}

}  // namespace Korvane::UI

using Korvane::UI::FAQPopup;
using Korvane::UI::PagedListPopup;
// Some registered names differ from their members: faqRowTemplate fills rowTemplate and
// faqBasement fills contentParent.
KV_REGISTER_COMPONENT_AS(FAQPopup, FAQPopup, UISystem::BaseUI::Fields(f),
                         f.Field("questions", &FAQPopup::questions),
                         f.Field("answers", &FAQPopup::answers),
                         f.Field("nextButton", &PagedListPopup::nextButton),
                         f.Field("prevButton", &PagedListPopup::prevButton),
                         f.Field("page", &PagedListPopup::page),
                         f.Field("faqRowTemplate", &PagedListPopup::rowTemplate),
                         f.Field("faqBasement", &PagedListPopup::contentParent),
                         f.Field("closeButton", &FAQPopup::closeButton));
