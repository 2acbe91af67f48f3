#pragma once
// One attempt at adding money at a time: the amount checked, an order opened on the server,
// the gateway started with it, and the gateway's completion report forwarded to the server,
// whose verdict goes to OnPaymentResponse. The report may come on the gateway's thread; it is
// handed to the main thread under a lock and forwarded in the next frame.
#include "platform/engine/Component.h"
#include "platform/engine/Task.h"
#include "screens/common/ReplyGuard.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>

namespace Korvane {
struct CreateTokenResponse;
}

namespace Korvane::UI {

class AddMoneyGatewayIntegration : public platform::Component {
public:
    static constexpr const char* GATEWAY_NAME = "KorvanePaymentGateway";
    static constexpr const char* INVALID_AMOUNT = "Please Enter Valid Amount.";
    static constexpr const char* MAXIMUM_AMOUNT =
        "You can add maximum 10,000 in single transaction.";
    static constexpr const char* MINIMUM_AMOUNT = "Minimum deposit amount is 10 rs.";
    static constexpr long MINIMUM_RUPEES = 10;
    static constexpr long MAXIMUM_RUPEES = 10000;
    static constexpr double CONFIRMATION_DELAY_SECONDS = 0.1;

    static inline AddMoneyGatewayIntegration* instance = nullptr;

    std::function<void(bool success, const std::string& message)> OnPaymentResponse;
    std::string addAmount;
    std::string OrdderID;

    /// The gateway whose completion is accepted; set when the object starts.
    static std::string paymentGetwayaName();

    /// Checks `addAmount` and opens an order for it; the note is not sent anywhere.
    void OnAddMoney(const std::string& amount, const std::string& message);
    /// The gateway's completion, on any thread; nothing once the object is gone.
    static void OnPaymentInit(const std::string& response);
    /// Whether a report waits for the next frame.
    bool ReportWaiting() const { return executeForConfirmation.load(std::memory_order_acquire); }

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void Report(bool success, const std::string& message);
    void CreateToken();
    void OnToken(const CreateTokenResponse& record);
    platform::Task<void> ConfirmPayment(nlohmann::json report);

    static inline std::mutex handOver;  ///< guards what the gateway's thread reads and writes
    static inline std::string gatewayName;
    nlohmann::json responseFromPlugin = nlohmann::json::object();
    std::atomic<bool> executeForConfirmation{false};
    std::atomic<int> completedPayments{0};  ///< attribution events still to raise
    ReplyGuard guard;
};

}  // namespace Korvane::UI
