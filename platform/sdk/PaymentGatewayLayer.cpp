/*
 * Runs one checkout at a time, from doPayment() through the player's outcome to a report for the
 * listener. doPayment() checks its arguments, stores the checkout in a process-wide State and
 * shows the page. Complete() takes the checkout out of that state, posts the outcome to the
 * simulator and turns the reply, or the lack of one, into report text. Deliver() then records the
 * status and calls the listener on a separate thread. Each stage also appends to the record file.
 */
#include "platform/sdk/PaymentGatewayLayer.h"

#include "platform/device/JsonlRecorder.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/http/HttpClient.h"
#include "platform/prefabs/Instantiate.h"
#include "platform/sdk/SdkRecords.h"

#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <utility>

namespace platform {
namespace {

constexpr std::string_view WEBHOOK_PATH = "/gateway/webhook";
constexpr std::string_view CHECKOUT_PATH = "/gateway/checkout";
constexpr double CHECKOUT_TIMEOUT_SECONDS = 30;

struct Checkout {
    std::shared_ptr<PaymentGatewayLayer::PaymentInitListener> listener;
    std::string orderId, token, amount, url;
    // Null until the page has been instantiated, and it stays null if that fails, so users test it
    // before destroying.
    GameObject* page = nullptr;
};

struct State {
    // Empty means no checkout is open; Complete() and the query methods all decide by this.
    std::optional<Checkout> open;
    std::thread reporter;
    PaymentGatewayLayer::CertificateFactory certificates;
    PaymentGatewayLayer::Activity activity{"UnityPlayerActivity"};

    // Destroying a std::thread that is still joinable ends the process, so the last report is
    // waited for at exit.
    ~State() { Join(); }
    void Join() {
        if (reporter.joinable()) reporter.join();
    }
};

State& Current() {
    static State state;
    return state;
}

JsonlRecorder& Recorder() {
    static JsonlRecorder recorder(PaymentGatewayLayer::RECORD_FILE);
    return recorder;
}

// The simulator's address beside the notification address, on this machine only: a report
// must never leave for a host the token reply named.
std::string CheckoutUrl(std::string_view webhook) {
    for (std::string_view origin : {"https://127.0.0.1:", "https://localhost:", "https://[::1]:"}) {
        if (!webhook.starts_with(origin) || !webhook.ends_with(WEBHOOK_PATH)) continue;
        // What lies between the origin and the path must be the port alone. With localhost and
        // port 8443 the address has 38 characters; less 18 for the origin and 16 for the path, 4
        // remain. The subtraction cannot wrap: the origin ends in a colon and the path holds none,
        // so the two cannot overlap.
        const std::string_view port =
            webhook.substr(origin.size(), webhook.size() - origin.size() - WEBHOOK_PATH.size());
        // The digit test also rejects a user part or a longer path after the colon. Leaving the
        // loop leads to the throw, since no other origin can match the same address.
        if (port.empty() || port.size() > 5 ||
            port.find_first_not_of("0123456789") != std::string_view::npos)
            break;
        return std::string(origin) + std::string(port) + std::string(CHECKOUT_PATH);
    }
    throw std::invalid_argument("payment gateway: notification address is not on this machine");
}

const char* OutcomeName(PaymentGatewayLayer::Outcome outcome) {
    switch (outcome) {
        case PaymentGatewayLayer::Outcome::SUCCESS:
            return "SUCCESS";
        case PaymentGatewayLayer::Outcome::FAILED:
            return "FAILED";
        case PaymentGatewayLayer::Outcome::CANCELLED:
            return "CANCELLED";
    }
    return "FAILED";
}

// The simulator's signed report, or an unsigned failure naming what went wrong.
std::string ReportText(const Checkout& checkout, const HttpResponse& response) {
    if (response.Succeeded()) {
        // With exceptions turned off, a malformed body gives a discarded value, which is not an
        // object and so falls through to the failure report.
        const nlohmann::json reply = nlohmann::json::parse(response.body, nullptr, false);
        if (reply.is_object() && reply.value("status", 0) == 1 && reply.contains("data") &&
            reply["data"].is_object())
            return reply["data"].dump();
    }
    // A reply that arrived but was refused or had the wrong shape may carry no transport error, so
    // it gets a general text instead.
    const std::string error = !response.error.empty() ? response.error : "checkout refused";
    return nlohmann::json{{"orderId", checkout.orderId},
                          {"orderAmount", checkout.amount},
                          {"txStatus", "FAILED"},
                          {"txMsg", error}}
        .dump();
}

void Deliver(const Checkout& checkout, std::string report) {
    const nlohmann::json parsed = nlohmann::json::parse(report, nullptr, false);
    Recorder().Append("report", {{"order_id", checkout.orderId},
                                 {"tx_status", parsed.is_object() ? parsed.value("txStatus", "")
                                                                  : std::string()}});
    State& state = Current();
    // Assigning to a thread that is still joinable would end the process, so the previous report
    // must finish first. Listener calls therefore never overlap, and a slow listener holds up the
    // next delivery here.
    state.Join();
    // The lambda owns the report and a share of the listener, so both outlive the checkout passed
    // in by reference.
    state.reporter = std::thread([listener = checkout.listener, report = std::move(report)] {
        listener->onPaymentInit(report);
    });
}

}  // namespace

PaymentGatewayLayer* PaymentGatewayLayer::getInstance() {
    static PaymentGatewayLayer instance;
    return &instance;
}

PaymentGatewayLayer::Activity* PaymentGatewayLayer::CurrentActivity() {
    return &Current().activity;
}

void PaymentGatewayLayer::SetCertificateHandler(CertificateFactory factory) {
    Current().certificates = std::move(factory);
}

void PaymentGatewayLayer::doPayment(
    Activity* activity, std::shared_ptr<PaymentInitListener> listener, std::string_view paymentMode,
    std::string_view appId, std::string_view isUpiIntent, std::string_view isAmazonPay,
    std::string_view isGpay, std::string_view isPhonePe, std::string_view token,
    std::string_view name, std::string_view mobile, std::string_view email,
    std::string_view orderId, std::string_view currency, std::string_view amount,
    std::string_view paymentMethods, std::string_view webhook) {
    if (!activity || !listener) throw std::invalid_argument("payment gateway: no activity");
    if (orderId.empty() || token.empty())
        throw std::invalid_argument("payment gateway: no order or token");
    // CheckoutUrl() throws for an unsuitable address, and it runs before anything is recorded or
    // replaced, so a rejected call leaves an earlier checkout open and untouched.
    Checkout checkout{std::move(listener), std::string(orderId), std::string(token),
                      std::string(amount), CheckoutUrl(webhook)};
    // The player's contact details go to the gateway's pages only; the record says whether
    // they were given.
    Recorder().Append("payment", {{"activity", activity->name},
                                  {"payment_mode", paymentMode},
                                  {"app_id", appId},
                                  {"is_upi_intent", isUpiIntent},
                                  {"is_amazon_pay", isAmazonPay},
                                  {"is_gpay", isGpay},
                                  {"is_phone_pe", isPhonePe},
                                  {"has_name", !name.empty()},
                                  {"has_mobile", !mobile.empty()},
                                  {"has_email", !email.empty()},
                                  {"order_id", orderId},
                                  {"currency", currency},
                                  {"amount", amount},
                                  {"payment_methods", paymentMethods},
                                  {"webhook", webhook}});
    State& state = Current();
    // A new payment replaces one still open: the old page goes and its listener gets no report.
    if (state.open && state.open->page) GameObject::Destroy(state.open->page);
    // Must come before Instantiate(), because the page reads the amount and order through this
    // state when it is created. If no page can be made, the checkout still stays open and
    // Complete() can end it.
    state.open = std::move(checkout);
    auto page = Instantiate(CHECKOUT_PAGE);
    if (page) {
        // The gateway's pages are no part of a scene: a scene change must not take them away.
        state.open->page = page.Value();
        DontDestroyOnLoad(*state.open->page);
    } else
        Log::Error("payment gateway: no checkout page: {}", page.Error());
}

bool PaymentGatewayLayer::CheckoutOpen() const {
    return Current().open.has_value();
}

std::string PaymentGatewayLayer::CheckoutAmount() const {
    return Current().open ? Current().open->amount : std::string();
}

std::string PaymentGatewayLayer::CheckoutOrderId() const {
    return Current().open ? Current().open->orderId : std::string();
}

void PaymentGatewayLayer::Complete(Outcome outcome) {
    State& state = Current();
    if (!state.open) return;
    // The checkout is moved out and the state emptied before any further work, so a second call
    // returns at the test above and one checkout sends one outcome.
    Checkout checkout = std::move(*state.open);
    state.open.reset();
    if (checkout.page) GameObject::Destroy(checkout.page);
    checkout.page = nullptr;
    Recorder().Append("checkout",
                      {{"order_id", checkout.orderId}, {"outcome", OutcomeName(outcome)}});
    HttpClient* client = HttpClient::Current();
    // Without a client the listener still gets an answer: the empty body yields a FAILED report
    // whose txMsg is the error set here, whatever the player picked.
    if (!client) {
        HttpResponse none;
        none.error = "no network transport";
        Deliver(checkout, ReportText(checkout, none));
        return;
    }
    HttpRequest request;
    request.url = checkout.url;
    request.timeoutSeconds = CHECKOUT_TIMEOUT_SECONDS;
    request.form = FormBody()
                       .Add("order_id", checkout.orderId)
                       .Add("token", checkout.token)
                       .Add("outcome", OutcomeName(outcome));
    // The factory is asked again for each request; without one the request's handler is left as it
    // was.
    if (state.certificates) request.certificateHandler = state.certificates();
    // The callback takes the whole checkout with it, as the order id, amount and listener are
    // needed after this function has returned and the state may hold another checkout.
    client->Send(std::move(request), [checkout = std::move(checkout)](HttpResponse response) {
        Deliver(checkout, ReportText(checkout, response));
    });
}

void PaymentGatewayLayer::Reset() {
    State& state = Current();
    // Waits for a running listener call before the checkout is dropped. An open checkout ends
    // without a report, while the certificate factory and the activity stay set.
    state.Join();
    if (state.open && state.open->page) GameObject::Destroy(state.open->page);
    state.open.reset();
}

std::vector<nlohmann::json> PaymentGatewayLayer::Recorded() {
    return SdkRecords::Read(Recorder().Path());
}

}  // namespace platform
