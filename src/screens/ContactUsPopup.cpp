/*
 * Shows the support phone number and email address that the server sends, and opens the web
 * support page on request. Enable asks for the contact details each time, and OnReply writes them
 * into whichever labels are set. The support button does not depend on that reply: its address is
 * built from GameConstants alone. The back key and the close button only hide the popup.
 */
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
#include "screens/common/ServerRequest.h"

namespace Korvane::UI {

void ContactUsPopup::OnCreate() {
    Popup::OnCreate();
    SetBackKeyAction([this] { Hide(); });
    buttons.Bind(customerSupportButton, [this] { OnCustomerSupportButton(); });
    buttons.Bind(closeButton, [this] { Hide(); });
}

void ContactUsPopup::Enable() {
    Popup::Enable();
    ServerRequest::Send<ContactDetails>(
        guard, ServerRequest::Over(*this, SOMETHING_WENT_WRONG),
        [](APIManager& api, auto onReply, auto onFailed) {
            api.GetSupport(std::move(onReply), std::move(onFailed));
        },
        [this](const ContactDetails& record) { OnReply(record); });
}

void ContactUsPopup::OnReply(const ContactDetails& record) {
    // The labels change only on a successful reply with data; a reply without data shows the fixed
    // error text instead.
    if (!record.Data) return ShowMessageOver(parentScreen, SOMETHING_WENT_WRONG);
    if (record.Status != ReplyStatus::SUCCESS) return;
    if (mobileNumber) mobileNumber->SetText(record.Data->Phone);
    if (emailAddress) emailAddress->SetText(record.Data->Email);
}

// The two parts are joined with nothing between them, so CustomerSupportUrl has to end where the
// token can follow directly.
std::string ContactUsPopup::SupportPageUrl() {
    return std::string(GameConstants::CustomerSupportUrl) +
           std::string(GameConstants::CustomerSupportWebToken);
}

void ContactUsPopup::OnCustomerSupportButton() {
    // The token signs the player in on the support page: the opener logs and records the
    // address, so the token is masked there.
    platform::Redaction::AddSecret(std::string(GameConstants::CustomerSupportWebToken));
    // Has to come after AddSecret, or the address would reach the opener before the token is
    // registered for masking.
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
