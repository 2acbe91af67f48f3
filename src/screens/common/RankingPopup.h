#pragma once
// What the winnings and bonus leaderboards share: the period shown and its buttons (the
// period kept while the app runs), the rows with medals for the first three, the player's own
// row, and Continue or the back key closing the popup. Subclasses ask the server and fill.
#include "core/LeaderboardFilter.h"
#include "platform/prefabs/PrefabRef.h"
#include "screens/common/ButtonBindings.h"
#include "screens/common/ReplyGuard.h"
#include "ui/Popup.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {
class Button;
class GameObject;
class Text;
}  // namespace platform

namespace Korvane::UI {

class LeaderboardItem;

class RankingPopup : public UISystem::Popup {
public:
    static constexpr const char* INTERNAL_SERVER_ERROR = "Internal server error";
    static constexpr const char* SERVER_ERROR = "Server error";

    std::vector<std::string> avatarSprites;  ///< index = GameConstants::CurrentAvatar
    std::vector<std::string> rankSprites;    ///< medals, first place first
    platform::PrefabRef rowTemplate;         ///< a LeaderboardItem
    platform::GameObject* contentParent = nullptr;
    LeaderboardItem* myRecord = nullptr;
    platform::Text* filterText = nullptr;
    LeaderboardFilter filter = LeaderboardFilter::DAILY;
    std::vector<platform::GameObject*> spawnObjects;  ///< the rows now shown
    platform::Button* nextButton = nullptr;           ///< the next period
    platform::Button* prevButton = nullptr;           ///< the period before
    platform::Button* continueButton = nullptr;

    /// The canvas is enabled.
    bool IsEnable() const;
    void OnNextButton();
    void OnPrevButton();

    void OnCreate() override;
    void OnDestroy() override { buttons.Clear(); }
    /// Shows the period and loads it.
    void Enable() override;
    void Disable() override;

    template <typename T>
    static void Fields(platform::FieldTable<T>& f) {
        UISystem::BaseUI::Fields(f);
        f.Field("avatarSprites", &RankingPopup::avatarSprites)
            .Field("rankSprites", &RankingPopup::rankSprites)
            .Field("rowTemplate", &RankingPopup::rowTemplate)
            .Field("contentParent", &RankingPopup::contentParent)
            .Field("myRecord", &RankingPopup::myRecord)
            .Field("filterText", &RankingPopup::filterText)
            .Field("nextButton", &RankingPopup::nextButton)
            .Field("prevButton", &RankingPopup::prevButton)
            .Field("continueButton", &RankingPopup::continueButton);
    }

protected:
    /// How many periods the buttons cycle through, from DAILY in the enumeration's order.
    virtual int PeriodCount() const = 0;
    /// The period this kind of board keeps while the app runs.
    virtual LeaderboardFilter& KeptFilter() = 0;
    /// Asks the server for `filter`; the rows are already removed.
    virtual void Request() = 0;

    void Load();
    /// A row filled with an entry at `index` of the reply (a medal for the first three).
    LeaderboardItem* AddRow(size_t index, int64_t rank, const std::string& name, int64_t amount,
                            int64_t races);
    /// The own row: rank ("N/A" for 0), name, amount, races, the player's avatar and the
    /// share button by the rank; `medal` empty for none.
    void FillOwnRow(int64_t rank, const std::string& name, int64_t amount, const std::string& races,
                    const std::string& medal);
    std::string Medal(size_t index) const;
    void ShowError(const std::string& text);

    ButtonBindings buttons;
    ReplyGuard guard;

private:
    void ChangeFilter(int step);
};

}  // namespace Korvane::UI
