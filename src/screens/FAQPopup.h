#pragma once
// The frequently asked questions, one server page at a time.
#include "platform/prefabs/PrefabRef.h"
#include "screens/common/ButtonBindings.h"
#include "screens/common/ReplyGuard.h"
#include "ui/Popup.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {
class Button;
class GameObject;
class Text;
}  // namespace platform

namespace Korvane {
struct FaqDataParser;
}

namespace Korvane::UI {

class FAQPopup : public UISystem::Popup {
public:
    platform::Text* questions = nullptr;
    platform::Text* answers = nullptr;  ///< not used
    platform::Button* nextButton = nullptr;
    platform::Button* prevButton = nullptr;
    int32_t page = 1;  ///< 1-based; kept between openings
    int32_t maxPage = 0;
    std::vector<platform::GameObject*> items;  ///< the rows now shown
    platform::PrefabRef faqRowTemplate;        ///< a FAQDetails row
    platform::GameObject* faqBasement = nullptr;
    platform::Button* closeButton = nullptr;

    void OnNextButton();
    void OnPrevButton();

    void OnCreate() override;
    void OnDestroy() override { buttons.Clear(); }
    void Enable() override;
    void Disable() override;

private:
    void Load();
    void OnReply(const FaqDataParser& record);
    void SetPageButtons();
    void RemoveRows();

    ButtonBindings buttons;
    ReplyGuard guard;
};

}  // namespace Korvane::UI
