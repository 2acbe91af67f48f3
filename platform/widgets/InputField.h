#pragma once
// A one-line (or multi-line) text entry. While it has the focus (a pointer down on it), typed
// text goes in at the end, one character at a time through its content type's rules and its
// character limit; what they refuse is dropped. Focusing selects all, so typing replaces the
// text, as on the phone. Losing the focus (a pointer down elsewhere, Enter on a one-line
// field) raises onEndEdit; each change raises onValueChanged. Text set by code passes the
// same rules. The label (textComponent) shows the text, masked for Password and Pin; the
// placeholder shows while the text is empty.
#include "platform/engine/Event.h"
#include "platform/widgets/InputContentType.h"
#include "platform/widgets/Selectable.h"

#include <string>
#include <string_view>

namespace platform {

class Graphic;
class Text;

class InputField : public Selectable {
public:
    std::string text;        ///< UTF-8; set it through SetText
    int characterLimit = 0;  ///< characters; 0 for none
    InputContentType contentType = InputContentType::Standard;
    bool readOnly = false;
    bool multiLine = false;  ///< Enter starts a new line instead of ending the edit
    Text* textComponent = nullptr;
    Graphic* placeholder = nullptr;

    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    void SetText(std::string_view value) { Assign(value, true); }
    void SetTextWithoutNotify(std::string_view value) { Assign(value, false); }
    /// The text as the label shows it.
    std::string DisplayText() const;
    bool isFocused() const { return focused; }
    bool HasSelection() const { return allSelected; }

    /// Typing while focused (UiInput). Returns whether anything was accepted.
    bool InsertText(std::string_view typed);
    void DeleteBackward();

    void OnCreate() override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnDisable() override;

private:
    std::string Filter(std::string_view value) const;
    void Assign(std::string_view value, bool notify);
    void UpdateLabel();

    bool focused = false;
    bool allSelected = false;
};

}  // namespace platform
