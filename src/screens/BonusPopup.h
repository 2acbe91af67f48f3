#pragma once
// The bonus milestones: how many races for money earn how much bonus, with the server's
// taglines around the table.
#include "platform/prefabs/PrefabRef.h"
#include "screens/common/ButtonBindings.h"
#include "screens/common/ReplyGuard.h"
#include "ui/Popup.h"

#include <vector>

namespace platform {
class Button;
class GameObject;
class Text;
}  // namespace platform

namespace Korvane {
struct BonusDataParser;
}

namespace Korvane::UI {

class BonusPopup : public UISystem::Popup {
public:
    platform::PrefabRef rowTemplate;  ///< a BonusItem
    platform::GameObject* contentParent = nullptr;
    platform::Text* topTaglineText = nullptr;
    platform::Text* listNoteText = nullptr;
    platform::Text* bottomTaglineText = nullptr;
    std::vector<platform::GameObject*> spawnObjects;  ///< the rows now shown
    platform::Button* continueButton = nullptr;

    /// The canvas is enabled.
    bool IsEnable() const;

    void OnCreate() override;
    void OnDestroy() override { buttons.Clear(); }
    /// Removes the rows and asks for the milestones.
    void Enable() override;
    void Disable() override;

private:
    void OnReply(const BonusDataParser& record);

    ButtonBindings buttons;
    ReplyGuard guard;
};

}  // namespace Korvane::UI
