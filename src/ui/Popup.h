#pragma once
// A panel drawn over the current screen, above a dimming overlay (its first child; the
// content panel is the second). Opened over a screen it joins that screen's stack, drawn one
// above the topmost entry; closing it takes it out again.
#include "ui/BaseUI.h"

#include <functional>
#include <string>

namespace UISystem {

class Screen;

class Popup : public BaseUI {
public:
    platform::GameObject* overlay = nullptr;
    Screen* parentScreen = nullptr;  ///< null when opened without a screen

    void OnCreate() override;
    using BaseUI::Show;
    void Hide() override;
    virtual void Show(Screen* screen, bool changeOrientation);

    /// Writes the text in upper case into the label that is the content's first grandchild.
    void Fill(const std::string& description);

    /// The back key: noted here, acted on late in the frame (see SetBackKeyAction); a popup
    /// with a back-key action that overrides either calls it.
    void OnUpdate() override;
    void OnLateUpdate() override;

protected:
    size_t ContentIndex() const override { return 1; }

    /// Has the back key run `action` while this popup is shown and the topmost of its
    /// screen's stack (a message shown over it aside). The key is noted in OnUpdate and acted
    /// on in OnLateUpdate, so closing one popup cannot hand the same press to the one beneath.
    void SetBackKeyAction(std::function<void()> action) { backKeyAction = std::move(action); }

private:
    /// The back key went down this frame and belongs to this popup.
    bool TakesBackKey() const;

    std::function<void()> backKeyAction;
    bool backPending = false;
};

}  // namespace UISystem
