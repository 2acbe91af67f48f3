#pragma once
// One row of a leaderboard: medal, rank, picture, name, amount and race count; the player's
// own row also carries the button that shares the rank poster.
#include "core/LeaderboardFilter.h"
#include "platform/engine/Component.h"
#include "screens/common/ButtonBindings.h"

#include <cstdint>
#include <string>

namespace platform {
class Button;
class Image;
class Text;
}  // namespace platform

namespace Korvane::UI {

class LeaderboardItem : public platform::Component {
public:
    static constexpr const char* SHARE_TEXT =
        "I am at {0} in Korvane Leaderboard. Try to beat me. Download the korvane using this "
        "link: {1}";

    platform::Image* winningImage = nullptr;  ///< the medal; hidden without one
    platform::Text* rankText = nullptr;
    platform::Image* profileImage = nullptr;
    platform::Text* playerNameText = nullptr;
    platform::Text* totalCoinsWinText = nullptr;
    platform::Text* totalGamesWinText = nullptr;
    platform::Button* shareButton = nullptr;  ///< the own row only
    int64_t myrank = 0;
    LeaderboardFilter filter = LeaderboardFilter::DAILY;

    /// Whether a rank in a period may be shared: ranks 1 to 3 of DAILY, MONTHLY and WEEKLY.
    static bool IsShareable(int64_t rank, LeaderboardFilter filter);

    /// Rank, name, amount and race count; `medal` empty hides the medal.
    void Fill(const std::string& rank, const std::string& name, const std::string& amount,
              const std::string& races, const std::string& medal);
    /// Shows the share button exactly for a shareable rank, and then prepares its poster.
    void SetShare(int64_t rank, LeaderboardFilter period);
    /// Saves the poster and opens the share sheet with it.
    void OnShareButton();

    void OnCreate() override;
    void OnDestroy() override { buttons.Clear(); }

private:
    ButtonBindings buttons;
};

}  // namespace Korvane::UI
