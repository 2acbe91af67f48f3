#pragma once
// The remote calls of a rematch, invoked on the local player's own networked player object.
#include <string_view>

namespace Korvane {

struct RematchRpcNames {
    /// One byte argument, sendFromWinner: 1 when the sender won, 0 when he lost. To the others.
    static constexpr std::string_view RpcSendPlayAgainRequest = "RpcSendPlayAgainRequest";
    /// No arguments. To everyone; the caller runs it locally at once.
    static constexpr std::string_view RpcAcceptPlayAgainRequest = "RpcAcceptPlayAgainRequest";
    /// No arguments. To everyone; the caller runs it locally at once.
    static constexpr std::string_view RpcDenyPlayAgainRequest = "RpcDenyPlayAgainRequest";
};

}  // namespace Korvane
