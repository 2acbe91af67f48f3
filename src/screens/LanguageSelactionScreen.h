#pragma once
// The language choice: up picks English, down Hindi, each showing its own marker; Continue
// keeps the choice and goes to the sign-up. Only a scene's set-up opens it.
#include "core/Languages.h"
#include "screens/common/ButtonBindings.h"
#include "ui/Screen.h"

namespace platform {
class Button;
class GameObject;
}  // namespace platform

namespace Korvane::UI {

class LanguageSelactionScreen : public UISystem::Screen {
public:
    platform::GameObject* hindi = nullptr;    ///< marker of the Hindi choice
    platform::GameObject* english = nullptr;  ///< marker of the English choice
    Languages currentLanguage = Languages::English;
    platform::Button* upButton = nullptr;
    platform::Button* downButton = nullptr;
    platform::Button* continueButton = nullptr;

    void OnUp();
    void OnDown();
    void OnContinue();

    void OnCreate() override;
    void OnDestroy() override { buttons.Clear(); }

private:
    void Select(Languages language);

    ButtonBindings buttons;
};

}  // namespace Korvane::UI
