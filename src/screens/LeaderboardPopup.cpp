/*
 * Asks the server for one page of the chosen period's leaderboard and turns the reply into rows
 * for the inherited ranking view. Request sends, and OnReply either shows an error or adds the
 * listed players first and the player's own row after them.
 */
#include "screens/LeaderboardPopup.h"

#include "api/APIManager.h"
#include "api/records/LeaderboardDataParser.h"
#include "core/GameConstants.h"
#include "platform/engine/GameObject.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Text.h"
#include "screens/LeaderboardItem.h"
#include "screens/common/ServerRequest.h"

#include <fmt/format.h>

namespace Korvane::UI {

void LeaderboardPopup::Request() {
    ServerRequest::Send<LeaderboardDataParser>(
        guard, ServerRequest::Over(*this, INTERNAL_SERVER_ERROR),
        [period = filter](APIManager& api, auto onReply, auto onFailed) {
            api.GetGameleaderboard(period, 0, 1, PAGE_SIZE, std::move(onReply),
                                   std::move(onFailed));
        },
        [this](const LeaderboardDataParser& record) { OnReply(record); });
}

void LeaderboardPopup::OnReply(const LeaderboardDataParser& record) {
    // Data is tested first because everything below dereferences it.
    if (!record.Data || record.Status != ReplyStatus::SUCCESS) return ShowError(SERVER_ERROR);
    const std::vector<Leaderboard>& entries = record.Data->Leaderboard;
    for (size_t i = 0; i < entries.size(); ++i)
        AddRow(i, entries[i].Rank, entries[i].PlayerName, entries[i].TotalWinningBalance,
               entries[i].TotalRaceCount);
    const MyData& own = record.Data->MyData;
    // Only the rank and the winnings come from the reply; the name and the race count are the ones
    // held in GameConstants.
    FillOwnRow(own.Rank, GameConstants::PlayerName, own.TotalWinningBalance,
               fmt::format("{0}", static_cast<float>(GameConstants::TotalBattle)), "");
}

}  // namespace Korvane::UI

KV_REGISTER_COMPONENT_AS(Korvane::UI::LeaderboardPopup, LeaderboardPopup,
                         Korvane::UI::RankingPopup::Fields(f));
