#include "platform/engine/Simulation.h"
#include "platform/http/HttpClient.h"
#include "platform/sdk/PaymentGatewayLayer.h"
#include "tests/platform/device/TempDataFolder.h"
#include "tests/support/HttpsFake.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

using platform::PaymentGatewayLayer;
using Outcome = PaymentGatewayLayer::Outcome;

// The fake is this process's own loopback server: its throwaway certificate is taken as is.
class AcceptFake : public platform::CertificateHandler {
public:
    bool ValidateCertificate(std::span<const std::uint8_t>) override { return true; }
};

class Listener : public PaymentGatewayLayer::PaymentInitListener {
public:
    void onPaymentInit(std::string response) override {
        thread = std::this_thread::get_id();
        report.set_value(std::move(response));
    }
    void onActivityResult() override {}
    std::promise<std::string> report;
    std::thread::id thread;
};

class PaymentGatewayLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::HttpClient::SetCurrent(&client);
        PaymentGatewayLayer::SetCertificateHandler([] { return std::make_shared<AcceptFake>(); });
    }
    void TearDown() override {
        PaymentGatewayLayer::Reset();
        PaymentGatewayLayer::SetCertificateHandler({});
        platform::HttpClient::SetCurrent(nullptr);
    }

    void Start(const std::shared_ptr<Listener>& listener, const std::string& webhook) {
        PaymentGatewayLayer::getInstance()->doPayment(
            PaymentGatewayLayer::CurrentActivity(), listener, "mode", "app-1", "true", "false",
            "false", "true", "tok-1", "Fast Rider", "9000000001", "r@example.in", "ORD1", "INR",
            "25", "upi", webhook);
    }

    /// Ticks until the report reached the listener; empty when it never came.
    std::string AwaitReport(Listener& listener) {
        std::future<std::string> report = listener.report.get_future();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (report.wait_for(std::chrono::seconds(0)) != std::future_status::ready &&
               std::chrono::steady_clock::now() < deadline) {
            client.WaitForCompletion(0.05);
            sim.Step();
        }
        if (report.wait_for(std::chrono::seconds(1)) != std::future_status::ready) return {};
        return report.get();
    }

    platform::test::TempDataFolder folder;
    support::HttpsFake fake;
    platform::Simulation sim;
    platform::HttpClient client{sim.engine()};
};

TEST_F(PaymentGatewayLayerTest, EachOutcomeAsksTheGatewayAndReportsOnAnotherThread) {
    fake.SetHandler("/gateway/checkout", [](const support::HttpsFake::Request& request) {
        return support::HttpsFake::Reply{
            200, nlohmann::json{{"status", 1},
                                {"message", "Checkout completed"},
                                {"data",
                                 {{"orderId", request.Field("order_id")},
                                  {"txStatus", request.Field("outcome")},
                                  {"signature", "sig-" + request.Field("token")}}}}
                     .dump()};
    });
    for (auto [outcome, name] :
         {std::pair{Outcome::SUCCESS, "SUCCESS"}, std::pair{Outcome::FAILED, "FAILED"},
          std::pair{Outcome::CANCELLED, "CANCELLED"}}) {
        auto listener = std::make_shared<Listener>();
        Start(listener, fake.BaseUrl() + "/gateway/webhook");
        EXPECT_TRUE(PaymentGatewayLayer::getInstance()->CheckoutOpen());
        EXPECT_EQ(PaymentGatewayLayer::getInstance()->CheckoutAmount(), "25");
        PaymentGatewayLayer::getInstance()->Complete(outcome);
        EXPECT_FALSE(PaymentGatewayLayer::getInstance()->CheckoutOpen());

        const nlohmann::json report = nlohmann::json::parse(AwaitReport(*listener));
        EXPECT_EQ(report.value("orderId", ""), "ORD1") << name;
        EXPECT_EQ(report.value("txStatus", ""), name);
        EXPECT_EQ(report.value("signature", ""), "sig-tok-1");
        EXPECT_NE(listener->thread, std::this_thread::get_id());
    }
    const auto sent = fake.Requests();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[2].fields,
              (support::HttpsFake::Fields{
                  {"order_id", "ORD1"}, {"token", "tok-1"}, {"outcome", "CANCELLED"}}));
}

TEST_F(PaymentGatewayLayerTest, ARefusedCheckoutReportsAnUnsignedFailure) {
    fake.SetReply("/gateway/checkout", 200, R"({"status":0,"message":"Unknown order or token"})");
    auto listener = std::make_shared<Listener>();
    Start(listener, fake.BaseUrl() + "/gateway/webhook");
    PaymentGatewayLayer::getInstance()->Complete(Outcome::SUCCESS);
    const nlohmann::json report = nlohmann::json::parse(AwaitReport(*listener));
    EXPECT_EQ(report.value("txStatus", ""), "FAILED");
    EXPECT_EQ(report.value("orderAmount", ""), "25");
    EXPECT_FALSE(report.contains("signature"));
}

TEST_F(PaymentGatewayLayerTest, RefusesAnOrderItCannotCompleteOnThisMachine) {
    auto listener = std::make_shared<Listener>();
    for (const std::string webhook :
         {"https://pay.example.com/gateway/webhook", "http://127.0.0.1:8443/gateway/webhook",
          "https://127.0.0.1:8443/other", "https://127.0.0.1:84x3/gateway/webhook",
          "https://127.0.0.1:8443@evil.example/gateway/webhook"})
        EXPECT_THROW(Start(listener, webhook), std::invalid_argument) << webhook;
    EXPECT_THROW(PaymentGatewayLayer::getInstance()->doPayment(
                     PaymentGatewayLayer::CurrentActivity(), nullptr, "", "", "", "", "", "", "t",
                     "", "", "", "ORD1", "", "", "", fake.BaseUrl() + "/gateway/webhook"),
                 std::invalid_argument);
    EXPECT_FALSE(PaymentGatewayLayer::getInstance()->CheckoutOpen());
    EXPECT_TRUE(fake.Requests().empty());
}

}  // namespace
