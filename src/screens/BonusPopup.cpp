/*
 * Fetches the bonus milestones each time the popup is enabled and shows them as rows between the
 * server's taglines. Enable clears the old rows and sends the request, and OnReply fills the
 * labels and adds a row per milestone. The rows are tracked in spawnObjects, which both Enable and
 * Disable empty. The back key and the continue button both just hide the popup.
 */
#include "screens/BonusPopup.h"

#include "api/APIManager.h"
#include "api/records/BonusDataParser.h"
#include "platform/engine/GameObject.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Text.h"
#include "screens/BonusItem.h"
#include "screens/common/AccountPopupSupport.h"
#include "screens/common/RankingPopup.h"
#include "screens/common/RowList.h"
#include "screens/common/ServerRequest.h"

namespace Korvane::UI {

void BonusPopup::OnCreate() {
    Popup::OnCreate();
    SetBackKeyAction([this] { Hide(); });
    buttons.Bind(continueButton, [this] { Hide(); });
}

// Without a canvas the answer is false.
bool BonusPopup::IsEnable() const {
    return canvas && canvas->enabled();
}

void BonusPopup::Enable() {
    Popup::Enable();
    // The rows go before the request is sent, so the list is empty while the answer is awaited.
    RowList::RemoveAll(spawnObjects);
    ServerRequest::Send<BonusDataParser>(
        guard, ServerRequest::Over(*this, RankingPopup::INTERNAL_SERVER_ERROR),
        [](APIManager& api, auto onReply, auto onFailed) {
            api.GetBonusMilestone(std::move(onReply), std::move(onFailed));
        },
        [this](const BonusDataParser& record) { OnReply(record); });
}

void BonusPopup::Disable() {
    RowList::RemoveAll(spawnObjects);
    Popup::Disable();
}

void BonusPopup::OnReply(const BonusDataParser& record) {
    // Checked before anything is written: a failed reply leaves the taglines as they were and adds
    // no rows.
    if (!record.Data || record.Status != ReplyStatus::SUCCESS)
        return ShowMessageOver(parentScreen, RankingPopup::SERVER_ERROR);
    if (topTaglineText) topTaglineText->SetText(record.Data->TopTagline);
    if (listNoteText) listNoteText->SetText(record.Data->ListNote);
    if (bottomTaglineText) bottomTaglineText->SetText(record.Data->BottomTagline);
    for (const BonusMilestone& milestone : record.Data->BonusMilestones) {
        platform::GameObject* row =
            RowList::Add(rowTemplate, contentParent, spawnObjects, gameObject().name);
        // A row made from a template that has no BonusItem stays in the list unfilled; a row that
        // could not be made is skipped.
        if (auto* item = row ? row->GetComponent<BonusItem>() : nullptr) item->Fill(milestone);
    }
}

}  // namespace Korvane::UI

using Korvane::UI::BonusPopup;
KV_REGISTER_COMPONENT(BonusPopup, UISystem::BaseUI::Fields(f),
                      f.Field("rowTemplate", &BonusPopup::rowTemplate),
                      f.Field("contentParent", &BonusPopup::contentParent),
                      f.Field("topTaglineText", &BonusPopup::topTaglineText),
                      f.Field("listNoteText", &BonusPopup::listNoteText),
                      f.Field("bottomTaglineText", &BonusPopup::bottomTaglineText),
                      f.Field("continueButton", &BonusPopup::continueButton));
