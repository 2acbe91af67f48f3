#pragma once
// The frame of every server reply: an outcome code, a text for the player and the operation's
// payload. Each reply record derives from it with its own code width and payload type.
#include "api/records/JsonRecord.h"

#include <optional>
#include <string>
#include <tuple>

namespace Korvane {

/// Outcome codes the callers act on.
struct ReplyStatus {
    static constexpr int SUCCESS = 1;
    static constexpr int LOGIN_EXPIRED = 3;  ///< the stored login is no longer valid
    static constexpr int SHOW_MESSAGE = 10;
    static constexpr int UPDATE_REQUIRED = 11;       ///< this app version is no longer accepted
    static constexpr int INSTALLATION_REFUSED = 12;  ///< configuration reply only
};

template <typename StatusType, typename DataType>
struct ReplyEnvelope {
    StatusType Status{};
    std::string Message;
    std::optional<DataType> Data;  ///< absent when the reply has no usable `data`

    bool operator==(const ReplyEnvelope&) const = default;
};

template <typename StatusType, typename DataType>
constexpr auto KvJsonFields(const ReplyEnvelope<StatusType, DataType>*) {
    using Envelope = ReplyEnvelope<StatusType, DataType>;
    return std::tuple{JsonField{&Envelope::Status, "status"},
                      JsonField{&Envelope::Message, "message"}, JsonField{&Envelope::Data, "data"}};
}

}  // namespace Korvane
