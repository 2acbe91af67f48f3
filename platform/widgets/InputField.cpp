/*
 * Keeps an input field's text within its content type and character limit, and its label,
 * placeholder and listeners in step with it. Text set by code goes through Assign and Filter,
 * typed text through InsertText, and both test each character against the text accepted before it.
 * An edit is stored first, then shown by UpdateLabel, and only then announced, so a listener finds
 * the label already up to date.
 */
#include "platform/widgets/InputField.h"

#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/InputFilter.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Utf8.h"

#include <utility>

namespace platform {

std::string InputField::Filter(std::string_view value) const {
    std::u32string out;
    // A negative limit becomes 0, meaning none; cast directly to size_t it would turn into a huge
    // number.
    const auto limit = static_cast<size_t>(characterLimit > 0 ? characterLimit : 0);
    for (char32_t ch : utf8::Decode(value)) {
        if (limit && out.size() >= limit) break;
        if (const char32_t accepted =
                InputFilter::Validate(contentType, out, out.size(), ch, multiLine))
            out.push_back(accepted);
    }
    return utf8::Encode(out);
}

void InputField::Assign(std::string_view value, bool notify) {
    std::string filtered = Filter(value);
    allSelected = false;
    // An unchanged result raises no event even with notify set: an Integer field holding "12" that
    // is given "12a" stays silent.
    if (filtered == text) return UpdateLabel();
    text = std::move(filtered);
    UpdateLabel();
    if (notify) onValueChanged.Raise(text);
}

std::string InputField::DisplayText() const {
    if (!InputFilter::IsMasked(contentType)) return text;
    std::string masked;
    for (size_t i = utf8::Length(text); i > 0; --i)
        utf8::Append(masked, InputFilter::MASK);
    return masked;
}

bool InputField::InsertText(std::string_view typed) {
    if (readOnly) return false;
    std::u32string current = utf8::Decode(text);
    const auto limit = static_cast<size_t>(characterLimit > 0 ? characterLimit : 0);
    bool any = false;
    for (char32_t ch : utf8::Decode(typed)) {
        // A selection is replaced by the first character the rules accept in its place.
        const std::u32string_view base = allSelected ? std::u32string_view() : current;
        const char32_t accepted =
            InputFilter::Validate(contentType, base, base.size(), ch, multiLine);
        if (!accepted) continue;
        if (allSelected) {
            current.clear();
            allSelected = false;
        }
        // Tested after the selection is cleared, so a full field can be retyped: with a limit of 3
        // and "abc" selected, typing "x" leaves "x", while without the selection it is dropped.
        if (limit && current.size() >= limit) continue;
        current.push_back(accepted);
        text = utf8::Encode(current);
        any = true;
        UpdateLabel();
        // Raised once for each accepted character, so pasting "ab" into an empty Standard field
        // reports "a" and then "ab".
        onValueChanged.Raise(text);
    }
    return any;
}

void InputField::DeleteBackward() {
    if (readOnly || text.empty()) return;
    if (allSelected) {
        text.clear();
        allSelected = false;
    } else {
        std::u32string current = utf8::Decode(text);
        // Works on decoded code points, so a character of several bytes goes as a whole and the
        // text stays valid UTF-8.
        current.pop_back();
        text = utf8::Encode(current);
    }
    UpdateLabel();
    onValueChanged.Raise(text);
}

void InputField::OnCreate() {
    // The registered text field bypasses SetText, so a template's text is filtered here, without
    // raising onValueChanged.
    text = Filter(text);
    UpdateLabel();
}

void InputField::OnSelect() {
    focused = true;
    allSelected = !text.empty();
}

void InputField::OnDeselect() {
    // OnDisable clears focused, so a deselect that arrives after it does not raise onEndEdit.
    if (!focused) return;
    focused = false;
    allSelected = false;
    onEndEdit.Raise(text);
}

void InputField::OnDisable() {
    // Quietly: listeners of a form being torn down must not run.
    focused = false;
    allSelected = false;
    Selectable::OnDisable();
}

void InputField::UpdateLabel() {
    if (textComponent) {
        // Rich text is switched off so that markup typed by the user appears as plain characters.
        textComponent->richText = false;
        textComponent->text = DisplayText();
    }
    if (placeholder) placeholder->SetEnabled(text.empty());
}

KV_REGISTER_COMPONENT(InputField, Selectable::Fields(f), f.Field("text", &InputField::text),
                      f.Field("characterLimit", &InputField::characterLimit),
                      f.Field("contentType", &InputField::contentType),
                      f.Field("readOnly", &InputField::readOnly),
                      f.Field("multiLine", &InputField::multiLine),
                      f.Field("textComponent", &InputField::textComponent),
                      f.Field("placeholder", &InputField::placeholder));

}  // namespace platform
