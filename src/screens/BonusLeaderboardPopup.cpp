/*
 * Asks the server for the bonus leaderboard of the chosen period and turns the reply into rows.
 * Request sends the current filter, and OnReply adds a row for each record. Where a record's
 * UserId equals the player's own id, the separate own row is filled and shown too. That row is
 * hidden before the loop, so it stays hidden when the player is not in the list.
 */
#include "screens/BonusLeaderboardPopup.h"

#include "api/APIManager.h"
#include "api/records/BonusLeaderboardDataParser.h"
#include "core/GameConstants.h"
#include "platform/engine/GameObject.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Text.h"
#include "screens/LeaderboardItem.h"
#include "screens/common/ServerRequest.h"

#include <fmt/format.h>

#include <charconv>
#include <optional>
#include <string>

namespace Korvane::UI {
namespace {

// The stored id is text and has to parse as a whole: "42" gives 42, while "42a", an empty text or
// a number too large for 64 bits gives nothing. Without an id, no record counts as the player's
// own.
std::optional<int64_t> OwnUserId() {
    const std::string text = GameConstants::UserId;
    int64_t id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (error != std::errc{} || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return id;
}

}  // namespace

void BonusLeaderboardPopup::Request() {
    ServerRequest::Send<BonusLeaderboardDataParser>(
        guard, ServerRequest::Over(*this, INTERNAL_SERVER_ERROR),
        [period = filter](APIManager& api, auto onReply, auto onFailed) {
            api.GetBounsleaderboard(period, std::move(onReply), std::move(onFailed));
        },
        [this](const BonusLeaderboardDataParser& record) { OnReply(record); });
}

void BonusLeaderboardPopup::OnReply(const BonusLeaderboardDataParser& record) {
    if (!record.Data || record.Status != ReplyStatus::SUCCESS) return ShowError(SERVER_ERROR);
    if (myRecord) myRecord->gameObject().SetActive(false);
    const std::optional<int64_t> self = OwnUserId();
    const std::vector<BonusLeaderboard>& entries = record.Data->Records;
    for (size_t i = 0; i < entries.size(); ++i) {
        const BonusLeaderboard& entry = entries[i];
        AddRow(i, entry.Rank, entry.PlayerName, entry.BonusAmount, entry.TotalRaceCount);
        if (!self || entry.UserId != *self || !myRecord) continue;
        FillOwnRow(entry.Rank, entry.PlayerName, entry.BonusAmount,
                   fmt::format("{0}", entry.TotalRaceCount), Medal(i));
        myRecord->gameObject().SetActive(true);
    }
}

}  // namespace Korvane::UI

KV_REGISTER_COMPONENT_AS(Korvane::UI::BonusLeaderboardPopup, BonusLeaderboardPopup,
                         Korvane::UI::RankingPopup::Fields(f));
