/*
 * Takes deposits through a small state machine on the orders table: CreateToken inserts a row as
 * CREATED, and a verified report moves it once to SUCCESS, FAILED or CANCELLED. UpdateStatus and
 * Webhook both read the report with ReadReport and hand it to Settle, which credits the ledger and
 * changes the state in one transaction. Checkout plays the gateway by building and signing a
 * report for an existing order. Amounts are held in paise and turned into rupee text only for
 * replies and reports.
 */
#include "server/payments/PaymentService.h"

#include "server/core/Clock.h"
#include "server/core/Crypto.h"
#include "server/core/Money.h"
#include "server/core/ServerConfig.h"
#include "server/core/Validation.h"
#include "server/db/Database.h"
#include "server/http/InputError.h"
#include "server/wallet/Ledger.h"

#include <spdlog/spdlog.h>

namespace KorvaneServer {
namespace {

// Any state other than the three final ones, CREATED included, reads as pending. The non-success
// replies share one code, so only the message tells them apart.
ApiReply Verdict(const std::string& state, nlohmann::json data) {
    if (state == "SUCCESS")
        return ApiReply::Ok("Payment successful, money added to your wallet", data);
    if (state == "FAILED") return {ApiReply::FAILED, "Payment failed", data};
    if (state == "CANCELLED") return {ApiReply::FAILED, "Payment was cancelled", data};
    return {ApiReply::FAILED, "Payment is still pending", data};
}

}  // namespace

void PaymentService::Register(ApiRouter& router) {
    router.AfterAuth("create_payment_token",
                     [this](const ApiRequest& f, const Caller& c) { return CreateToken(f, c); });
    router.AfterAuth("update_payment_status",
                     [this](const ApiRequest& f, const Caller& c) { return UpdateStatus(f, c); });
    // No logged-in caller stands behind this route, so Settle relies on the report's signature
    // alone.
    router.Post("/gateway/webhook",
                [this](const ApiRequest& f, const httplib::Request&) { return Webhook(f); });
    // Checkout signs whichever outcome its caller asks for, so it is routed only in dev mode.
    if (ctx.dev) {
        router.Post("/gateway/checkout",
                    [this](const ApiRequest& f, const httplib::Request&) { return Checkout(f); });
    }
}

nlohmann::json PaymentService::OrderData(const std::string& orderId, std::int64_t amountPaise,
                                         const std::string& token) const {
    const nlohmann::json& gateway = ctx.config.gateway;
    // A key missing from the gateway settings becomes an empty string; a value of another JSON
    // type makes value() throw.
    auto text = [&](const char* key) { return gateway.value(key, std::string()); };
    return {{"transaction_token", token},
            {"transaction_order_id", orderId},
            {"transaction_amount", Money::RupeesText(amountPaise)},
            {"webhook_url", ctx.publicBaseUrl + "/gateway/webhook"},
            {"payment_methods", text("paymentMethods")},
            {"payment_mode", text("paymentMode")},
            {"app_id", ctx.config.gatewayAppId},
            {"currency", text("currency")},
            {"isUpiIntent", text("isUpiIntent")},
            {"isAmazonPay", text("isAmazonPay")},
            {"isGpay", text("isGpay")},
            {"isPhonePe", text("isPhonePe")}};
}

ApiReply PaymentService::CreateToken(const ApiRequest& form, const Caller& caller) {
    const std::optional<std::int64_t> amount = Money::ParseRupees(form.Text("amount", 16));
    // The parsed amount is in paise, so the remainder keeps deposits to whole rupees: 5050 leaves
    // 50 and is refused. The limits below are inclusive.
    if (!amount || *amount % 100 != 0) return ApiReply::Fail("Please enter a valid amount");
    if (*amount < ctx.config.depositMinPaise) {
        return ApiReply::Fail("Minimum deposit amount is " +
                              std::to_string(Money::WholeRupees(ctx.config.depositMinPaise)) +
                              " rs.");
    }
    if (*amount > ctx.config.depositMaxPaise) {
        return ApiReply::Fail("You can add at most " +
                              std::to_string(Money::WholeRupees(ctx.config.depositMaxPaise)) +
                              " in a single transaction");
    }
    const std::string orderId = "ORD" + Validation::Upper(Crypto::RandomHex(10));
    const std::string token = Crypto::RandomHex(24);
    Transaction tx(ctx.db);
    // The owner and amount stored here are what Settle later credits; the report's amount is only
    // compared with them.
    tx.Db()
        .Prepare(
            "INSERT INTO orders (order_id, user_id, amount_paise, token, state, created_at) "
            "VALUES (?1, ?2, ?3, ?4, 'CREATED', ?5)")
        .Bind(orderId, caller.userId, *amount, token, ctx.clock.Now())
        .Run();
    tx.Commit();
    return ApiReply::Ok("Payment token created", OrderData(orderId, *amount, token));
}

// Every field stays text, the amount too, because the signature covers the exact characters: "500"
// and "500.00" give different signatures.
GatewayReport PaymentService::ReadReport(const ApiRequest& form) {
    GatewayReport report;
    report.orderId = form.Text("orderId", 64);
    report.orderAmount = form.Text("orderAmount", 16);
    report.referenceId = form.OptionalText("referenceId", 64);
    report.txStatus = form.Text("txStatus", 16);
    report.paymentMode = form.OptionalText("paymentMode", 32);
    report.txMsg = form.OptionalText("txMsg", 256);
    report.txTime = form.OptionalText("txTime", 32);
    return report;
}

// Passing the caller's id makes Settle answer "Unknown order" for an order of another player.
ApiReply PaymentService::UpdateStatus(const ApiRequest& form, const Caller& caller) {
    const GatewayReport report = ReadReport(form);
    return Settle(report, form.Text("signature", 128), caller.userId);
}

ApiReply PaymentService::Webhook(const ApiRequest& form) {
    const GatewayReport report = ReadReport(form);
    return Settle(report, form.Text("signature", 128), std::nullopt);
}

// The order of checks matters: ownership, signature, amount, then state. The token and the stored
// verdict are returned only to a report that passed the first three.
ApiReply PaymentService::Settle(const GatewayReport& report, const std::string& signature,
                                std::optional<std::int64_t> userId) {
    // One transaction spans reading the state, the credit and the update, so the decision to
    // credit and its record belong together.
    Transaction tx(ctx.db);
    Database& db = tx.Db();
    Statement& find =
        db.Prepare("SELECT user_id, amount_paise, token, state FROM orders WHERE order_id = ?1");
    find.Bind(report.orderId);
    if (!find.Step() || (userId && find.Int(0) != *userId)) return ApiReply::Fail("Unknown order");
    // The columns are copied out before Reset, which ends the row they are read from. The credit
    // goes to this stored owner, since a webhook report brings no user.
    const std::int64_t owner = find.Int(0);
    const std::int64_t amount = find.Int(1);
    const std::string token = find.Text(2);
    const std::string state = find.Text(3);
    find.Reset();
    if (!GatewaySignature::Verify(ctx.config.gatewaySecret, report, signature)) {
        spdlog::warn("payment report for order {} failed the signature check", report.orderId);
        return ApiReply::Fail("Payment could not be verified");
    }
    // An amount that does not parse is an empty optional, which differs from every number and so
    // is refused here as well.
    if (Money::ParseRupees(report.orderAmount) != amount) {
        return ApiReply::Fail("Payment amount does not match the order");
    }
    const nlohmann::json data = OrderData(report.orderId, amount, token);
    // The stored state decides, not the new report: an order settled as FAILED still answers
    // "Payment failed" when a later report says SUCCESS. This also lets the client and the webhook
    // report the same payment in either order.
    if (state != "CREATED") return Verdict(state, data);  // settled before: same verdict, no credit

    std::string settled;
    if (report.txStatus == "SUCCESS") {
        settled = "SUCCESS";
    } else if (report.txStatus == "FAILED" || report.txStatus == "CANCELLED") {
        settled = report.txStatus;
    } else {
        // An unrecognised status changes nothing, so the order stays CREATED and a later report
        // can still settle it.
        return Verdict("CREATED", data);
    }
    const std::int64_t now = ctx.clock.Now();
    if (settled == "SUCCESS") {
        // Runs inside the same transaction as the update below; committing them separately could
        // leave a credited order still CREATED, to be credited again by the next report.
        Ledger::Apply(tx, owner, "DEPOSIT", "order:" + report.orderId, Movement{amount, 0, 0},
                      "Money added", now);
    }
    db.Prepare(
          "UPDATE orders SET state = ?2, reference_id = ?3, payment_mode = ?4, tx_message = ?5, "
          "tx_time = ?6, settled_at = ?7 WHERE order_id = ?1 AND state = 'CREATED'")
        .Bind(report.orderId, settled, report.referenceId, report.paymentMode, report.txMsg,
              report.txTime, now)
        .Run();
    tx.Commit();
    spdlog::debug("order {} settled: {}", report.orderId, settled);
    return Verdict(settled, data);
}

ApiReply PaymentService::Checkout(const ApiRequest& form) {
    const std::string orderId = form.Text("order_id", 64);
    const std::string token = form.Text("token", 128);
    const std::string outcome = form.Text("outcome", 16);
    // Only "0" turns the webhook step off, leaving the order CREATED until the client reports it.
    const bool notify = form.OptionalText("notify", 8) != "0";
    if (outcome != "SUCCESS" && outcome != "FAILED" && outcome != "CANCELLED") {
        throw InputError("outcome must be SUCCESS, FAILED or CANCELLED");
    }
    GatewayReport report;
    {
        // The block ends this transaction before Settle opens its own on the same database.
        Transaction tx(ctx.db);
        Statement& find =
            tx.Db().Prepare("SELECT amount_paise, token FROM orders WHERE order_id = ?1");
        find.Bind(orderId);
        if (!find.Step() || !Crypto::ConstantTimeEquals(find.Text(1), token)) {
            return ApiReply::Fail("Unknown order or token");
        }
        // The amount comes from the order, not the form, so the report matches when Settle
        // compares them.
        report.orderAmount = Money::RupeesText(find.Int(0));
        tx.Commit();
    }
    report.orderId = orderId;
    report.referenceId = "SIM" + Crypto::RandomHex(8);
    report.txStatus = outcome;
    report.paymentMode = form.OptionalText("payment_mode", 32);
    if (report.paymentMode.empty()) report.paymentMode = "UPI";
    report.txMsg = outcome == "SUCCESS"  ? "Transaction successful"
                   : outcome == "FAILED" ? "Transaction failed"
                                         : "Transaction cancelled by user";
    report.txTime = Clock::UtcText(ctx.clock.Now());
    // Signed last, because the signature covers all seven fields; changing one afterwards would
    // make Verify fail.
    const std::string signature = GatewaySignature::Sign(ctx.config.gatewaySecret, report);
    // The gateway tells the server first, as the real one does through the webhook.
    if (notify) Settle(report, signature, std::nullopt);
    return ApiReply::Ok("Checkout completed", {{"orderId", report.orderId},
                                               {"orderAmount", report.orderAmount},
                                               {"referenceId", report.referenceId},
                                               {"txStatus", report.txStatus},
                                               {"paymentMode", report.paymentMode},
                                               {"txMsg", report.txMsg},
                                               {"txTime", report.txTime},
                                               {"signature", signature}});
}

}  // namespace KorvaneServer
