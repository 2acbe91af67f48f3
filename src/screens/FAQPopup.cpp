#include "screens/FAQPopup.h"

#include "api/APIManager.h"
#include "api/records/FaqDataParser.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/prefabs/Instantiate.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/ScrollRect.h"
#include "platform/widgets/Text.h"
#include "screens/FAQDetails.h"
#include "screens/common/AccountPopupSupport.h"
#include "screens/common/ServerRequest.h"

#include <algorithm>

namespace Korvane::UI {

void FAQPopup::OnCreate() {
    Popup::OnCreate();
    SetBackKeyAction([this] { Hide(); });
    buttons.Bind(nextButton, [this] { OnNextButton(); });
    buttons.Bind(prevButton, [this] { OnPrevButton(); });
    buttons.Bind(closeButton, [this] { Hide(); });
}

void FAQPopup::Enable() {
    Popup::Enable();
    if (nextButton) nextButton->gameObject().SetActive(false);
    if (prevButton) prevButton->gameObject().SetActive(false);
    Load();
}

void FAQPopup::Disable() {
    RemoveRows();
    Popup::Disable();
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
    if (!record.Data) return ShowMessageOver(parentScreen, SOMETHING_WENT_WRONG);
    if (record.Status != ReplyStatus::SUCCESS) return;
    maxPage = record.Data->MaxPageNum;
    SetPageButtons();
    RemoveRows();
    // A new page starts at its first question.
    if (auto* list =
            faqBasement ? faqBasement->GetComponentInParent<platform::ScrollRect>() : nullptr) {
        list->StopMovement();
        list->SetVerticalNormalizedPosition(1);
    }
    for (const Record& question : record.Data->Records) {
        if (!faqBasement || faqRowTemplate.empty()) break;
        platform::Outcome<platform::GameObject*> row =
            platform::Instantiate(faqRowTemplate, &faqBasement->transform());
        if (!row) {
            platform::Log::Error("FAQPopup: {}", row.Error());
            break;
        }
        platform::GameObject* object = row.Value();
        object->transform().localScale = platform::Vector3::One();
        object->SetActive(true);
        if (auto* details = object->GetComponent<FAQDetails>()) details->Fill(question);
        items.push_back(object);
    }
}

void FAQPopup::SetPageButtons() {
    const bool shown = maxPage >= 2;
    if (nextButton) {
        nextButton->gameObject().SetActive(shown);
        nextButton->interactable = page < maxPage;
    }
    if (prevButton) {
        prevButton->gameObject().SetActive(shown);
        prevButton->interactable = page > 1;
    }
}

void FAQPopup::OnNextButton() {
    const bool more = page + 1 < maxPage;
    page = std::min(page + 1, maxPage);
    if (nextButton) nextButton->interactable = more;
    if (prevButton) prevButton->interactable = page > 1;
    Load();
}

void FAQPopup::OnPrevButton() {
    page = std::max(page - 1, 1);
    if (nextButton) nextButton->interactable = page < maxPage;
    if (prevButton) prevButton->interactable = page > 1;
    Load();
}

void FAQPopup::RemoveRows() {
    for (platform::GameObject* row : items)
        if (platform::GameObject::Exists(row)) platform::GameObject::Destroy(row);
    items.clear();
}

}  // namespace Korvane::UI

using Korvane::UI::FAQPopup;
KV_REGISTER_COMPONENT_AS(
    FAQPopup, FAQPopup, UISystem::BaseUI::Fields(f), f.Field("questions", &FAQPopup::questions),
    f.Field("answers", &FAQPopup::answers), f.Field("nextButton", &FAQPopup::nextButton),
    f.Field("prevButton", &FAQPopup::prevButton), f.Field("page", &FAQPopup::page),
    f.Field("faqRowTemplate", &FAQPopup::faqRowTemplate),
    f.Field("faqBasement", &FAQPopup::faqBasement), f.Field("closeButton", &FAQPopup::closeButton));
