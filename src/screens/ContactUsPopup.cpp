#include "screens/ContactUsPopup.h"

#include "api/APIManager.h"
#include "api/records/ContactDetails.h"
#include "core/GameConstants.h"
#include "platform/device/UrlOpener.h"
#include "platform/engine/Redaction.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Text.h"
#include "screens/common/AccountPopupSupport.h"

namespace Korvane::UI {

void ContactUsPopup::OnCreate() {
    Popup::OnCreate();
    SetBackKeyAction([this] { Hide(); });
    buttons.Bind(customerSupportButton, [this] { OnCustomerSupportButton(); });
    buttons.Bind(closeButton, [this] { Hide(); });
}

void ContactUsPopup::Enable() {
    Popup::Enable();
    if (!ServerCallsOn()) return;
    ShowLoading();
    APIManager::Instance->GetSupport(guard.Wrap([this](std::string_view reply) { OnReply(reply); }),
                                     guard.Wrap([this](std::string_view error) {
                                         HideLoading();
                                         ShowMessageOver(parentScreen, std::string(error));
                                     }));
}

void ContactUsPopup::OnReply(std::string_view reply) {
    HideLoading();
    const std::optional<ContactDetails> record = ReadRecord<ContactDetails>(reply);
    if (!record || !record->Data) return ShowMessageOver(parentScreen, SOMETHING_WENT_WRONG);
    if (record->Status != ReplyStatus::SUCCESS) return;
    if (mobileNumber) mobileNumber->SetText(record->Data->Phone);
    if (emailAddress) emailAddress->SetText(record->Data->Email);
}

std::string ContactUsPopup::SupportPageUrl() {
    return std::string(GameConstants::CustomerSupportUrl) +
           std::string(GameConstants::CustomerSupportWebToken);
}

void ContactUsPopup::OnCustomerSupportButton() {
    // The token signs the player in on the support page: the opener logs and records the
    // address, so the token is masked there.
    platform::Redaction::AddSecret(std::string(GameConstants::CustomerSupportWebToken));
    const platform::UrlOpener::Outcome outcome = platform::UrlOpener::Open(SupportPageUrl());
    (void)outcome;  // a refused address is logged by the opener
}

}  // namespace Korvane::UI

KV_REGISTER_COMPONENT_AS(Korvane::UI::ContactUsPopup, ContactUsPopup, UISystem::BaseUI::Fields(f),
                         f.Field("mobileNumber", &Korvane::UI::ContactUsPopup::mobileNumber),
                         f.Field("emailAddress", &Korvane::UI::ContactUsPopup::emailAddress),
                         f.Field("customerSupportUrl",
                                 &Korvane::UI::ContactUsPopup::customerSupportUrl),
                         f.Field("customerSupportButton",
                                 &Korvane::UI::ContactUsPopup::customerSupportButton),
                         f.Field("closeButton", &Korvane::UI::ContactUsPopup::closeButton));
