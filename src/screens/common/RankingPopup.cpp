/*
 * Runs a leaderboard popup along one path: OnCreate takes the kept period, Enable or a period
 * button writes its name and calls Load, and Load empties the list before the subclass's Request
 * asks for new entries. AddRow and FillOwnRow are the helpers through which a subclass shows the
 * answer. The rows on show are tracked in spawnObjects, which Load and Disable both clear.
 */
#include "screens/common/RankingPopup.h"

#include "core/EnumNames.h"
#include "core/GameConstants.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "screens/LeaderboardItem.h"
#include "screens/common/AccountPopupSupport.h"
#include "screens/common/RowList.h"

#include <fmt/format.h>

namespace Korvane::UI {

void RankingPopup::OnCreate() {
    Popup::OnCreate();
    filter = KeptFilter();
    SetBackKeyAction([this] { Hide(); });
    buttons.Bind(nextButton, [this] { OnNextButton(); });
    buttons.Bind(prevButton, [this] { OnPrevButton(); });
    buttons.Bind(continueButton, [this] { Hide(); });
}

bool RankingPopup::IsEnable() const {
    return canvas && canvas->enabled();
}

void RankingPopup::Enable() {
    Popup::Enable();
    if (filterText) filterText->SetText(std::string(EnumName(filter)));
    Load();
}

void RankingPopup::Disable() {
    RowList::RemoveAll(spawnObjects);
    Popup::Disable();
}

void RankingPopup::OnNextButton() {
    ChangeFilter(1);
}

void RankingPopup::OnPrevButton() {
    // Going back is a forward step of count minus one, so the sum in ChangeFilter never turns
    // negative: with 3 periods, from 0 the step of 2 gives (0 + 2) % 3 = 2, the last period.
    ChangeFilter(PeriodCount() - 1);
}

void RankingPopup::ChangeFilter(int step) {
    const int count = PeriodCount();
    // PeriodCount must be at least 1 because it divides here. The remainder also folds a filter
    // beyond this board's periods back into range.
    const int at = static_cast<int>(filter) % count;
    filter = static_cast<LeaderboardFilter>((at + step) % count);
    KeptFilter() = filter;
    if (filterText) filterText->SetText(std::string(EnumName(filter)));
    Load();
}

void RankingPopup::Load() {
    RowList::RemoveAll(spawnObjects);
    Request();
}

std::string RankingPopup::Medal(size_t index) const {
    // Both bounds count: with only two sprites, index 2 passes the first test but gets an empty
    // string instead of a read past the end.
    return index < 3 && index < rankSprites.size() ? rankSprites[index] : std::string();
}

LeaderboardItem* RankingPopup::AddRow(size_t index, int64_t rank, const std::string& name,
                                      int64_t amount, int64_t races) {
    platform::GameObject* row =
        RowList::Add(rowTemplate, contentParent, spawnObjects, gameObject().name);
    LeaderboardItem* item = row ? row->GetComponent<LeaderboardItem>() : nullptr;
    // The object is already in spawnObjects, so one without a LeaderboardItem gives null here yet
    // is still removed with the other rows.
    if (!item) return nullptr;
    item->Fill(fmt::format("{0}", rank), name, fmt::format("{0}", amount),
               fmt::format("{0}", races), Medal(index));
    // Only the own row shares.
    if (item->shareButton) item->shareButton->gameObject().SetActive(false);
    return item;
}

void RankingPopup::FillOwnRow(int64_t rank, const std::string& name, int64_t amount,
                              const std::string& races, const std::string& medal) {
    if (!myRecord) return;
    myRecord->Fill(rank == 0 ? "N/A" : fmt::format("{0}", rank), name, fmt::format("{0}", amount),
                   races, medal);
    const int avatar = GameConstants::CurrentAvatar;
    if (myRecord->profileImage && avatar >= 0 && static_cast<size_t>(avatar) < avatarSprites.size())
        myRecord->profileImage->SetSprite(avatarSprites[static_cast<size_t>(avatar)]);
    myRecord->SetShare(rank, filter);
}

void RankingPopup::ShowError(const std::string& text) {
    ShowMessageOver(parentScreen, text);
}

}  // namespace Korvane::UI
