#pragma once
// The race rules; closing them returns to the private-race screen.
#include "screens/ContentPagePopup.h"

namespace Korvane::UI {

class RulesPopup : public ContentPagePopup {
public:
    static constexpr std::string_view PAGE_CODE = "GAME_RULES";

protected:
    std::string_view PageCode() const override { return PAGE_CODE; }
    UISystem::ScreenName CloseTarget() const override {
        return UISystem::ScreenName::CreateRaceScreen;
    }
    std::optional<Reply> Read(std::string_view reply) const override;
};

}  // namespace Korvane::UI
