/*
 * Plain value record for one wallet movement, with a table that ties its members to JSON keys.
 */
#pragma once
// One movement of the wallet.
#include "api/records/JsonRecord.h"

#include <cstdint>
#include <string>

namespace Korvane {

struct WalletHistoryRecord {
    int32_t WalletHistoryId{};
    std::string Amount;
    std::string TransactionType;
    std::string WalletHistoryType;
    std::string WalletHistroyMessage;
    int32_t CreatedAt{};  ///< Unix time, seconds

    bool operator==(const WalletHistoryRecord&) const = default;
};
// The quoted text is the key in the JSON, spelling included, so a member can be renamed freely but
// a key cannot.
KV_JSON_RECORD(WalletHistoryRecord, (WalletHistoryId, "wallet_history_id"), (Amount, "amount"),
               (TransactionType, "transaction_type"), (WalletHistoryType, "wallet_history_type"),
               (WalletHistroyMessage, "wallet_histroy_message"), (CreatedAt, "created_at"));

}  // namespace Korvane
