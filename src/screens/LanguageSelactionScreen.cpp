/*
 * Keeps one pending language choice that the up and down buttons change and that Continue
 * publishes as a number in GameConstants::CurrentLanguage. Both direction buttons go through
 * Select, which keeps the stored choice and the two markers in step. Nothing outside the screen
 * learns of the choice until Continue is pressed.
 */
#include "screens/LanguageSelactionScreen.h"

#include "core/GameConstants.h"
#include "platform/engine/GameObject.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/Button.h"
#include "screens/common/ScreenNavigation.h"

namespace Korvane::UI {

void LanguageSelactionScreen::OnCreate() {
    Screen::OnCreate();
    buttons.Bind(upButton, [this] { OnUp(); });
    buttons.Bind(downButton, [this] { OnDown(); });
    buttons.Bind(continueButton, [this] { OnContinue(); });
}

void LanguageSelactionScreen::OnUp() {
    Select(Languages::English);
}

void LanguageSelactionScreen::OnDown() {
    Select(Languages::Hindi);
}

void LanguageSelactionScreen::Select(Languages language) {
    currentLanguage = language;
    // Each marker is compared with the same value, so choosing one language also switches the
    // other's marker off.
    if (english) english->SetActive(language == Languages::English);
    if (hindi) hindi->SetActive(language == Languages::Hindi);
}

void LanguageSelactionScreen::OnContinue() {
    // currentLanguage starts as English, so Continue without an earlier press stores English. The
    // value is written before the sign-up screen opens.
    GameConstants::CurrentLanguage = static_cast<int>(currentLanguage);
    GoToScreen(UISystem::ScreenName::SignupScreen, "LanguageSelactionScreen");
}

}  // namespace Korvane::UI

KV_REGISTER_COMPONENT_AS(Korvane::UI::LanguageSelactionScreen, LanguageSelactionScreen,
                         UISystem::BaseUI::Fields(f),
                         f.Field("hindi", &Korvane::UI::LanguageSelactionScreen::hindi),
                         f.Field("english", &Korvane::UI::LanguageSelactionScreen::english),
                         f.Field("upButton", &Korvane::UI::LanguageSelactionScreen::upButton),
                         f.Field("downButton", &Korvane::UI::LanguageSelactionScreen::downButton),
                         f.Field("continueButton",
                                 &Korvane::UI::LanguageSelactionScreen::continueButton));
