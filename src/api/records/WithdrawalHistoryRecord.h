/*
 * Plain value record for one withdrawal, compared member by member and mapped to JSON keys.
 */
#pragma once
// One withdrawal request and where it stands.
#include "api/records/JsonRecord.h"

#include <cstdint>
#include <string>

namespace Korvane {

struct WithdrawalHistoryRecord {
    int32_t WithdrawalHistoryId{};
    // Kept as text, so the digits are not rounded; convert before doing arithmetic.
    std::string Amount;
    std::string TransactionCurrency;
    std::string TransactionStatus;
    std::string TransactionOrderId;
    std::string TransactionMode;
    std::string TransactionMessage;
    std::string AdminApproval;
    int32_t TransactionTime{};  ///< Unix time, seconds

    bool operator==(const WithdrawalHistoryRecord&) const = default;
};
// Some keys differ from the member names: WithdrawalHistoryId is read from "withdrawal_id",
// TransactionMode from "transaction_payment_mode" and TransactionTime from "created_at". Search by
// key when tracing a reply.
KV_JSON_RECORD(WithdrawalHistoryRecord, (WithdrawalHistoryId, "withdrawal_id"),
               (Amount, "transaction_amount"), (TransactionCurrency, "transaction_currency"),
               (TransactionStatus, "transaction_status"),
               (TransactionOrderId, "transaction_order_id"),
               (TransactionMode, "transaction_payment_mode"),
               (TransactionMessage, "transaction_message"), (AdminApproval, "admin_approval"),
               (TransactionTime, "created_at"));

}  // namespace Korvane
