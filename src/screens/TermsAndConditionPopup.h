#pragma once
// The terms and conditions; closing them always lands on the sign-up screen.
#include "screens/ContentPagePopup.h"

namespace Korvane::UI {

class TermsAndConditionPopup : public ContentPagePopup {
public:
    static constexpr std::string_view PAGE_CODE = "TERMS_AND_CONDITION";

protected:
    std::string_view PageCode() const override { return PAGE_CODE; }
    UISystem::ScreenName CloseTarget() const override { return UISystem::ScreenName::SignupScreen; }
    std::optional<Reply> Read(std::string_view reply) const override;
};

}  // namespace Korvane::UI
