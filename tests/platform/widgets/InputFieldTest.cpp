/*
 * Types into a single input field as a pointer and keyboard would, or sets its text by code, and
 * checks the stored text, the label and the events raised. A tap gives the field the focus and
 * selects its text; each typed character then passes the content type and the character limit
 * before it is stored. SetUp records the change and end-of-edit events in two lists, so the tests
 * can check their order and number as well as the final text.
 */
#include "platform/widgets/InputField.h"
#include "platform/widgets/Text.h"
#include "tests/platform/widgets/UiFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace platform;
using platform::test::UiFixture;

class InputFieldTest : public UiFixture {
protected:
    void SetUp() override {
        Canvas* canvas = MakeCanvas("Form");
        RectTransform* rect = Place("Field", canvas->transform(), {360, 640}, {400, 80});
        // The image gives the field an area for the pointer to hit. The label is taken out of
        // raycasts below, so taps reach the field's own object.
        rect->gameObject().AddComponent<Image>();
        field = rect->gameObject().AddComponent<InputField>();
        GameObject* labelObject = GameObject::Create("Text", &rect->transform());
        label = labelObject->AddComponent<Text>();
        label->raycastTarget = false;
        field->textComponent = label;
        field->onValueChanged.Subscribe([this](const std::string& t) { changes.push_back(t); });
        field->onEndEdit.Subscribe([this](const std::string& t) { ends.push_back(t); });
    }
    /// Focuses the field and types one piece at a time, as a keyboard sends them.
    void TypeKeys(const std::vector<std::string>& keys) {
        // The tap comes first because entered text goes to the focused field and is dropped when
        // there is none.
        ui.input().Tap({360, 640});
        for (const std::string& key : keys)
            ui.input().EnterText(key);
    }

    InputField* field = nullptr;
    Text* label = nullptr;
    std::vector<std::string> changes, ends;
};

// A limit of 0 means no limit. The text is typed character by character, and the expected value is
// what the field holds at the end.
struct TypingCase {
    InputContentType type;
    int limit;
    const char* typed;
    const char* expected;
};

// Refused characters do not use up the limit: a Pin of 4 turns "12-345" into "1234". The limit
// counts characters and not bytes, so in the last case a three-byte character and two digits fill
// a limit of 3. Literals are split after a hex escape because the digits that follow would be read
// as part of it.
const TypingCase TYPING_CASES[] = {
    {InputContentType::Standard, 0, "Hello, World!", "Hello, World!"},
    {InputContentType::Standard, 5, "Hello, World!", "Hello"},
    {InputContentType::Standard, 0, "tab\there\nline", "tabhereline"},
    {InputContentType::Integer, 0, "-12a3.4", "-1234"},
    {InputContentType::Integer, 0, "5-5", "55"},
    {InputContentType::Integer, 0, "--5", "-5"},
    {InputContentType::Decimal, 0, "-3.1.4", "-3.14"},
    {InputContentType::Decimal, 0, ".5", ".5"},
    {InputContentType::Alphanumeric, 0, "ab_12 C!", "ab12C"},
    {InputContentType::Name, 0, "jOHN  o'neil", "John O'neil"},
    {InputContentType::Name, 0, " ann's' x", "Ann's X"},
    {InputContentType::Email, 0, "a..b@@c.d e", "a.b@c.de"},
    {InputContentType::Email, 0, "first+tag@mail.co", "first+tag@mail.co"},
    {InputContentType::Password, 0, "p@ss word", "p@ss word"},
    {InputContentType::Pin, 4, "12-345", "1234"},
    {InputContentType::Phone, 10, "+91 98765-43210", "+919876543"},
    {InputContentType::Phone, 0, "9+1", "91"},
    {InputContentType::Integer, 3,
     "\xe2\x82\xb9"
     "12345",
     "123"},
    {InputContentType::Standard, 3,
     "\xe2\x82\xb9"
     "12345",
     "\xe2\x82\xb9"
     "12"},
};

TEST_F(InputFieldTest, TypingDropsWhatTheContentTypeOrTheLimitRefuses) {
    for (const TypingCase& c : TYPING_CASES) {
        field->contentType = c.type;
        field->characterLimit = c.limit;
        // The type and the limit are set before the text, and no change event is raised for this
        // reset between cases.
        field->SetTextWithoutNotify("");
        ui.input().Tap({360, 640});
        // One character per key, as a keyboard sends them.
        std::string typed = c.typed;
        for (size_t i = 0; i < typed.size();) {
            size_t len = 1;
            // In UTF-8 the bytes after the first one of a character have 10 as their top two bits,
            // which the mask 0xC0 picks out. A three-byte character thus grows len from 1 to 3 and
            // is sent whole, while a plain letter keeps len at 1.
            while (i + len < typed.size() &&
                   (static_cast<unsigned char>(typed[i + len]) & 0xC0) == 0x80)
                ++len;
            ui.input().EnterText(typed.substr(i, len));
            i += len;
        }
        EXPECT_EQ(field->text, c.expected) << c.typed;
        // Dropping the focus makes the tap of the next case start a fresh edit.
        ui.input().EndEditing();
    }
}

TEST_F(InputFieldTest, TextSetByCodePassesTheSameRules) {
    field->contentType = InputContentType::Integer;
    field->characterLimit = 4;
    field->SetText("12ab345");
    // The letters are dropped before the limit is applied. Cutting to four characters first would
    // leave "12ab" and then just "12".
    EXPECT_EQ(field->text, "1234");
    EXPECT_EQ(changes, (std::vector<std::string>{"1234"}));
    field->SetText("1234");  // no change, no event
    EXPECT_EQ(changes.size(), 1u);
}

TEST_F(InputFieldTest, FocusingSelectsAllSoTypingReplacesAndEachKeyRaisesAChange) {
    field->SetTextWithoutNotify("old");
    // Focusing selects "old", so the first key replaces it where it would otherwise be appended.
    // The selection is then gone, and the following keys add to the text.
    TypeKeys({"n", "e", "w"});
    EXPECT_EQ(field->text, "new");
    EXPECT_EQ(changes, (std::vector<std::string>{"n", "ne", "new"}));
    EXPECT_EQ(label->text, "new");
    ui.input().PressKey(UiKey::Backspace);
    EXPECT_EQ(field->text, "ne");
}

TEST_F(InputFieldTest, ARefusedFirstKeyKeepsTheSelectedText) {
    field->contentType = InputContentType::Integer;
    field->SetTextWithoutNotify("42");
    TypeKeys({"x"});
    EXPECT_EQ(field->text, "42");
    EXPECT_TRUE(field->HasSelection());
    // The refused key left the selection in place, so 7 replaces 42 and does not make 427.
    TypeKeys({"7"});
    EXPECT_EQ(field->text, "7");
}

TEST_F(InputFieldTest, LosingTheFocusOrEnterEndsTheEdit) {
    TypeKeys({"a"});
    EXPECT_TRUE(field->isFocused());
    // The field covers 400 by 80 around {360, 640}, so this point is well outside it.
    ui.input().PointerDown({10, 10});  // anywhere else, even on nothing
    ui.input().PointerUp({10, 10});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"a"}));
    // Focusing again selects the "a" left from the first edit, so the second edit ends with "b"
    // and not "ab".
    TypeKeys({"b"});
    ui.input().PressKey(UiKey::Enter);
    EXPECT_EQ(ends, (std::vector<std::string>{"a", "b"}));
    ui.input().EnterText("c");  // no field has the focus now
    EXPECT_EQ(field->text, "b");
}

TEST_F(InputFieldTest, PasswordAndPinAreMaskedOnTheLabelOnly) {
    field->contentType = InputContentType::Password;
    // The literal is split because c is a hex digit and would otherwise be taken into the escape
    // before it.
    field->SetText(
        "s\xc3\xa9"
        "cret");
    EXPECT_EQ(field->text,
              "s\xc3\xa9"
              "cret");
    EXPECT_EQ(label->text, "******");  // six characters, one of them two bytes
    field->contentType = InputContentType::Pin;
    field->SetText("1234");
    EXPECT_EQ(label->text, "****");
}

TEST_F(InputFieldTest, AReadOnlyOrNonInteractableFieldTakesNoTyping) {
    field->SetTextWithoutNotify("fixed");
    field->readOnly = true;
    TypeKeys({"x"});
    EXPECT_EQ(field->text, "fixed");
    field->readOnly = false;
    // The read-only switch is cleared first, so this half tests interactable alone. Such a field
    // also ends up without the focus.
    field->interactable = false;
    TypeKeys({"x"});
    EXPECT_EQ(field->text, "fixed");
    EXPECT_EQ(ui.input().focused(), nullptr);
    EXPECT_TRUE(changes.empty());
}

TEST_F(InputFieldTest, ADisabledFieldLetsGoOfTheFocusQuietly) {
    TypeKeys({"a"});
    field->gameObject().SetActive(false);
    EXPECT_EQ(ui.input().focused(), nullptr);
    // Unlike a tap elsewhere or Enter, deactivating the object raises no end-of-edit event, even
    // though a character had been typed.
    EXPECT_TRUE(ends.empty());
}

}  // namespace
