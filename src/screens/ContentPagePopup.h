#pragma once
// A popup that shows one content page kept on the server, as the server sends it; closing
// it goes to a fixed screen. The terms and the game rules are the two.
#include "api/records/ContentPage.h"
#include "api/records/ReplyEnvelope.h"
#include "screens/common/ButtonBindings.h"
#include "screens/common/ReplyGuard.h"
#include "ui/Popup.h"
#include "ui/ScreenName.h"

#include <optional>
#include <string_view>

namespace platform {
class Button;
class Text;
}  // namespace platform

namespace Korvane::UI {

class ContentPagePopup : public UISystem::Popup {
public:
    platform::Text* contentText = nullptr;
    platform::Button* continueButton = nullptr;

    /// Closes the popup and changes to the popup's fixed screen.
    void OnContinueButton();

    void OnCreate() override;
    void OnDestroy() override { buttons.Clear(); }
    void Enable() override;

protected:
    /// What a reply said: nothing when there was no record or no data.
    struct Reply {
        bool success = false;
        ContentPage page;
    };
    virtual std::string_view PageCode() const = 0;
    virtual UISystem::ScreenName CloseTarget() const = 0;
    virtual std::optional<Reply> Read(std::string_view reply) const = 0;

    /// The reply of the page record `T`.
    template <typename T>
    static std::optional<Reply> ReadAs(std::string_view reply);

private:
    ButtonBindings buttons;
    ReplyGuard guard;
};

template <typename T>
std::optional<ContentPagePopup::Reply> ContentPagePopup::ReadAs(std::string_view reply) {
    const std::optional<T> record = ReadRecord<T>(reply);
    if (!record || !record->Data) return std::nullopt;
    return Reply{record->Status == ReplyStatus::SUCCESS, *record->Data};
}

}  // namespace Korvane::UI
