/*
 * Takes a typed amount through order, payment and confirmation. OnAddMoney checks the text,
 * CreateToken asks the server for an order, and OnToken keeps the order id and starts the gateway.
 * The gateway answers through the static OnPaymentInit, which stores the report under handOver and
 * sets an atomic flag; OnUpdate picks it up and starts ConfirmPayment, which waits briefly and
 * sends the report on. Refusals, errors and the final verdict leave through Report, so
 * OnPaymentResponse must be set before OnAddMoney is called.
 */
#include "screens/AddMoneyGatewayIntegration.h"

#include "api/APIManager.h"
#include "api/records/CreateTokenResponse.h"
#include "api/records/UpdatePaymentStatusResponse.h"
#include "integrations/DeepLinkEventsController.h"
#include "integrations/PaymentGatewayPlugin.h"
#include "platform/engine/Awaitables.h"
#include "platform/engine/Log.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "screens/common/AccountPopupSupport.h"
#include "screens/common/ServerRequest.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>

namespace Korvane::UI {
namespace {

// The amount as a whole number of rupees, capped: a longer number only needs to be too large.
std::optional<long> WholeRupees(const std::string& text) {
    // The sign is split off first, so "-5" gives -5 and is later refused as below the minimum,
    // while "12.5", "+5" and a lone "-" give nullopt and are refused as invalid.
    const bool negative = text.starts_with('-');
    const std::string digits = negative ? text.substr(1) : text;
    if (digits.empty() ||
        !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }))
        return std::nullopt;
    // Leading zeros do not count towards the length: "0000000012" has ten digits but gives 12, and
    // "000" gives 0.
    const auto first = digits.find_first_not_of('0');
    if (first == std::string::npos) return 0;
    // Up to nine significant digits fit even a 32-bit long, so stol cannot overflow; longer
    // numbers become plus or minus 1,000,000,000, which still fails the range checks.
    if (digits.size() - first > 9) return negative ? -1000000000L : 1000000000L;
    const long value = std::stol(digits.substr(first));
    return negative ? -value : value;
}

// Gives a report value as text: a string comes back without quotes, a number such as 100 as "100",
// and a missing or null value as an empty string.
std::string Field(const nlohmann::json& report, const char* key) {
    if (!report.is_object() || !report.contains(key)) return {};
    const nlohmann::json& value = report[key];
    return value.is_string() ? value.get<std::string>() : value.is_null() ? "" : value.dump();
}

}  // namespace

std::string AddMoneyGatewayIntegration::paymentGetwayaName() {
    std::lock_guard lock(handOver);
    return gatewayName;
}

void AddMoneyGatewayIntegration::OnCreate() {
    std::lock_guard lock(handOver);
    instance = this;
}

void AddMoneyGatewayIntegration::OnStart() {
    PaymentGatewayPlugin::Init();
    std::lock_guard lock(handOver);
    gatewayName = GATEWAY_NAME;
}

void AddMoneyGatewayIntegration::OnDestroy() {
    std::lock_guard lock(handOver);
    // A newer object may have taken over `instance` in its OnCreate; that one must stay reachable
    // when the older one goes.
    if (instance == this) instance = nullptr;
}

void AddMoneyGatewayIntegration::Report(bool success, const std::string& message) {
    if (OnPaymentResponse) OnPaymentResponse(success, message);
}

void AddMoneyGatewayIntegration::OnAddMoney(const std::string& amount, const std::string&) {
    // Drops an earlier attempt's report that still waits for its frame, so it does not start a
    // confirmation during the new attempt.
    executeForConfirmation.store(false, std::memory_order_release);
    addAmount = amount;
    if (addAmount.empty()) return Report(false, INVALID_AMOUNT);
    const std::optional<long> rupees = WholeRupees(addAmount);
    if (!rupees) return Report(false, INVALID_AMOUNT);
    if (*rupees > MAXIMUM_RUPEES) return Report(false, MAXIMUM_AMOUNT);
    if (*rupees < MINIMUM_RUPEES) return Report(false, MINIMUM_AMOUNT);
    CreateToken();
}

void AddMoneyGatewayIntegration::CreateToken() {
    ServerRequest::Messages messages{[this](const std::string& error) { Report(false, error); },
                                     SOMETHING_WENT_WRONG};
    ServerRequest::Send<CreateTokenResponse>(
        guard, std::move(messages),
        [amount = addAmount](APIManager& api, auto onReply, auto onFailed) {
            api.CreatePaymentToken(amount, std::move(onReply), std::move(onFailed));
        },
        [this](const CreateTokenResponse& record) { OnToken(record); });
}

void AddMoneyGatewayIntegration::OnToken(const CreateTokenResponse& record) {
    if (record.Status != ReplyStatus::SUCCESS || !record.Data) return Report(false, record.Message);
    // Kept before the gateway starts, because ConfirmPayment sends this id with the report. The
    // callback below captures no object; OnPaymentInit looks up the living instance under the lock
    // instead.
    OrdderID = record.Data->OrderId;
    PaymentGatewayPlugin::StartPayment(*record.Data, [](std::string response) {
        AddMoneyGatewayIntegration::OnPaymentInit(response);
    });
}

void AddMoneyGatewayIntegration::OnPaymentInit(const std::string& response) {
    // Parsing with exceptions off turns malformed text into a discarded value; that, or JSON that
    // is no object, becomes an empty object, and the server then gets empty fields.
    nlohmann::json report = nlohmann::json::parse(response, nullptr, false);
    if (!report.is_object()) report = nlohmann::json::object();
    std::lock_guard lock(handOver);
    // gatewayName is empty until OnStart has run, so a report that comes before then is ignored.
    if (!instance || gatewayName != GATEWAY_NAME) return;
    instance->responseFromPlugin = std::move(report);
    // The attribution service is the main thread's: the event is raised there, once per report.
    instance->completedPayments.fetch_add(1, std::memory_order_relaxed);
    instance->executeForConfirmation.store(true, std::memory_order_release);
}

void AddMoneyGatewayIntegration::OnUpdate() {
    // A counter keeps the number of reports where the flag below cannot: two reports between
    // frames raise two events but start one confirmation, with the later report.
    for (int n = completedPayments.exchange(0); n > 0; --n)
        DeepLinkEventsController::RaiseAddMoneyCompleted();
    if (!executeForConfirmation.exchange(false, std::memory_order_acq_rel)) return;
    nlohmann::json report;
    {
        std::lock_guard lock(handOver);
        report = responseFromPlugin;
    }
    StartTask(ConfirmPayment(std::move(report)));
}

platform::Task<void> AddMoneyGatewayIntegration::ConfirmPayment(nlohmann::json report) {
    co_await platform::WaitSeconds(CONFIRMATION_DELAY_SECONDS);
    ServerRequest::Messages messages{[this](const std::string& error) { Report(false, error); },
                                     SOMETHING_WENT_WRONG};
    ServerRequest::Send<UpdatePaymentStatusResponse>(
        guard, std::move(messages),
        [orderId = OrdderID, report = std::move(report)](APIManager& api, auto onReply,
                                                         auto onFailed) {
            api.UpdatePaymentStatus(orderId, Field(report, "orderAmount"),
                                    Field(report, "referenceId"), Field(report, "txStatus"),
                                    Field(report, "paymentMode"), Field(report, "txMsg"),
                                    Field(report, "txTime"), Field(report, "signature"),
                                    std::move(onReply), std::move(onFailed));
        },
        [this](const UpdatePaymentStatusResponse& record) {
            Report(record.Status == ReplyStatus::SUCCESS, record.Message);
        });
}

}  // namespace Korvane::UI

KV_REGISTER_COMPONENT_AS(Korvane::UI::AddMoneyGatewayIntegration, AddMoneyGatewayIntegration);
