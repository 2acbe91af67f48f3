#pragma once
// A panel drawn over the current screen, above a dimming overlay (its first child; the
// content panel is the second). Opened over a screen it joins that screen's stack, drawn one
// above the topmost entry; closing it takes it out again.
#include "ui/BaseUI.h"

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

protected:
    size_t ContentIndex() const override { return 1; }
};

}  // namespace UISystem
