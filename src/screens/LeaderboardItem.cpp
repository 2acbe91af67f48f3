/*
 * Fills one leaderboard row from ready-made strings and, for a high enough rank, offers it for
 * sharing. SetShare decides whether the button is visible, remembers the rank and has ShareRank
 * prepare the picture; a later press saves that picture and builds the text from the remembered
 * rank. SetShare therefore has to come before the press.
 */
#include "screens/LeaderboardItem.h"

#include "platform/device/ShareSheet.h"
#include "platform/device/UrlOpener.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "screens/ShareRank.h"

#include <fmt/format.h>

namespace Korvane::UI {

// Rank 3 in WEEKLY passes, while rank 4 in WEEKLY and rank 1 in TOP_WINNING do not. The lower
// bound keeps out 0 and negative ranks.
bool LeaderboardItem::IsShareable(int64_t rank, LeaderboardFilter filter) {
    return rank >= 1 && rank <= 3 && filter != LeaderboardFilter::TOP_WINNING;
}

void LeaderboardItem::OnCreate() {
    buttons.Bind(shareButton, [this] { OnShareButton(); });
}

void LeaderboardItem::Fill(const std::string& rank, const std::string& name,
                           const std::string& amount, const std::string& races,
                           const std::string& medal) {
    if (winningImage) {
        // The image is switched both ways, so a row filled again without a medal does not keep the
        // earlier one.
        winningImage->gameObject().SetActive(!medal.empty());
        if (!medal.empty()) winningImage->SetSprite(medal);
    }
    if (rankText) rankText->SetText(rank);
    if (playerNameText) playerNameText->SetText(name);
    if (totalCoinsWinText) totalCoinsWinText->SetText(amount);
    if (totalGamesWinText) totalGamesWinText->SetText(races);
}

void LeaderboardItem::SetShare(int64_t rank, LeaderboardFilter period) {
    filter = period;
    const bool shown = IsShareable(rank, period);
    if (shareButton) shareButton->gameObject().SetActive(shown);
    if (!shown) return;
    // Kept for OnShareButton, which puts it into the text; a rank that may not be shared leaves
    // the earlier value.
    myrank = rank;
    if (ShareRank::instance) ShareRank::instance->SetShareImage(rank, static_cast<int>(period));
}

void LeaderboardItem::OnShareButton() {
    const std::string picture =
        ShareRank::instance ? ShareRank::instance->SaveShareImage() : std::string();
    // A failed save does not stop the share: the text and link still go out, with the picture path
    // and its type both empty.
    if (picture.empty()) platform::Log::Error("Leaderboard: no rank picture to share");
    platform::ShareSheet::Share(
        {"Leaderboard", "Leaderboard",
         fmt::format(SHARE_TEXT, myrank, platform::UrlOpener::StorePageUrl()), picture,
         picture.empty() ? "" : "image/png"});
}

}  // namespace Korvane::UI

using Korvane::UI::LeaderboardItem;
KV_REGISTER_COMPONENT(LeaderboardItem, f.Field("winningImage", &LeaderboardItem::winningImage),
                      f.Field("rankText", &LeaderboardItem::rankText),
                      f.Field("profileImage", &LeaderboardItem::profileImage),
                      f.Field("playerNameText", &LeaderboardItem::playerNameText),
                      f.Field("totalCoinsWinText", &LeaderboardItem::totalCoinsWinText),
                      f.Field("totalGamesWinText", &LeaderboardItem::totalGamesWinText),
                      f.Field("shareButton", &LeaderboardItem::shareButton));
