/*
 * Shows the open checkout's amount and order, and turns three buttons and the back key into one
 * outcome handed to PaymentGatewayLayer::Complete(). The texts are read once on creation, so the
 * checkout must already be open when the page is made. Click subscriptions live from creation to
 * destruction.
 */
#include "platform/sdk/GatewayCheckoutPage.h"

#include "platform/prefabs/ComponentRegistry.h"
#include "platform/sdk/PaymentGatewayLayer.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/UiSystem.h"

namespace platform {

void GatewayCheckoutPage::OnCreate() {
    PaymentGatewayLayer* gateway = PaymentGatewayLayer::getInstance();
    if (amountText) amountText->SetText("Pay Rs. " + gateway->CheckoutAmount());
    if (orderText) orderText->SetText("Order " + gateway->CheckoutOrderId());
    using Outcome = PaymentGatewayLayer::Outcome;
    for (auto [button, outcome] :
         {std::pair{successButton, Outcome::SUCCESS}, std::pair{failureButton, Outcome::FAILED},
          std::pair{cancelButton, Outcome::CANCELLED}}) {
        if (!button) continue;
        // The init-capture copies the outcome into the handler, which runs long after the loop's
        // pair is gone. The returned id is kept with its button because OnDestroy() needs both to
        // unsubscribe.
        subscriptions.emplace_back(button, button->onClick.Subscribe([outcome = outcome] {
            PaymentGatewayLayer::getInstance()->Complete(outcome);
        }));
    }
}

void GatewayCheckoutPage::OnLateUpdate() {
    UiSystem* ui = UiSystem::Of(engine());
    // If a click has already completed the checkout in this frame, Complete() finds none open and
    // ignores the cancel.
    if (ui && ui->input().BackPressedThisFrame())
        PaymentGatewayLayer::getInstance()->Complete(PaymentGatewayLayer::Outcome::CANCELLED);
}

void GatewayCheckoutPage::OnDestroy() {
    for (auto [button, id] : subscriptions)
        button->onClick.Unsubscribe(id);
    subscriptions.clear();
}

}  // namespace platform

KV_REGISTER_COMPONENT_AS(platform::GatewayCheckoutPage, GatewayCheckoutPage,
                         f.Field("amountText", &platform::GatewayCheckoutPage::amountText),
                         f.Field("orderText", &platform::GatewayCheckoutPage::orderText),
                         f.Field("successButton", &platform::GatewayCheckoutPage::successButton),
                         f.Field("failureButton", &platform::GatewayCheckoutPage::failureButton),
                         f.Field("cancelButton", &platform::GatewayCheckoutPage::cancelButton));
