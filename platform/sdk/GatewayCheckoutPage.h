#pragma once
// The gateway's checkout page: the order's amount and the three outcomes the player may pick;
// the back key cancels, as on the gateway's own pages.
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

#include <vector>

namespace platform {

class Button;
class Text;

class GatewayCheckoutPage : public Component {
public:
    Text* amountText = nullptr;
    Text* orderText = nullptr;
    Button* successButton = nullptr;
    Button* failureButton = nullptr;
    Button* cancelButton = nullptr;

    void OnCreate() override;
    /// After every update, so the screen under the page sees the key while the page is open.
    void OnLateUpdate() override;
    void OnDestroy() override;

private:
    std::vector<std::pair<Button*, SubscriptionId>> subscriptions;
};

}  // namespace platform
