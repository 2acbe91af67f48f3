/*
 * Loads screens from JSON held in memory, instantiates them and checks that the widgets work and
 * carry the values of the file. The component types are registered first, then the text is stored
 * under a path, loaded as a template and turned into objects, which the driver finds by name. One
 * test operates the whole screen, one compares single fields and the computed layout, and one
 * checks the messages for wrong values. The sign-up text is shared, so a change to a name or
 * number in it must be carried over to the expectations.
 */
#include "platform/prefabs/Instantiate.h"
#include "platform/prefabs/PlatformComponents.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Toggle.h"
#include "platform/widgets/VerticalLayoutGroup.h"
#include "tests/platform/prefabs/MemoryContent.h"
#include "tests/platform/widgets/UiFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace platform;
using platform::test::Counter;
using platform::test::MemoryContent;
using platform::test::UiFixture;

// A trimmed sign-up screen: the layout file a screen class binds its widgets from.
constexpr const char* SIGNUP = R"({
  // one canvas per screen, written for a 720 x 1280 portrait phone
  "name": "SignupScreen",
  "components": [{"type": "Canvas", "sortingOrder": 2, "referenceResolution": [720, 1280]}],
  "children": [{
    "name": "Content",
    "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                    "sizeDelta": [0, 0]},
                   {"type": "CanvasGroup", "alpha": 1}],
    "children": [
      {"name": "Title", "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
         "pivot": [0.5, 1], "anchoredPosition": [0, -40], "sizeDelta": [600, 80]},
        {"type": "Text", "text": "<color=#FFD700>Sign up</color> now", "fontSize": 40,
         "alignment": "MiddleCenter", "raycastTarget": false}]},
      {"name": "Mobile", "components": [
        {"type": "RectTransform", "anchoredPosition": [0, 200], "sizeDelta": [500, 80]},
        {"type": "Image", "sprite": "ui/Field.png", "color": "#FFFFFFCC"},
        {"type": "InputField", "contentType": "Phone", "characterLimit": 10,
         "textComponent": "Content/Mobile/Text", "placeholder": "Content/Mobile/Hint"}],
       "children": [
        {"name": "Text", "components": [{"type": "Text", "raycastTarget": false}]},
        {"name": "Hint", "components": [{"type": "Text", "text": "Mobile number",
                                         "raycastTarget": false}]}]},
      {"name": "Terms", "components": [
        {"type": "RectTransform", "sizeDelta": [60, 60]},
        {"type": "Image"},
        {"type": "Toggle", "graphic": "Content/Terms/Check", "targetGraphic": "Content/Terms"}],
       "children": [{"name": "Check", "components": [
        {"type": "Image", "sprite": "ui/Check.png", "raycastTarget": false}]}]},
      {"name": "Progress", "components": [
        {"type": "RectTransform", "anchoredPosition": [0, -100], "sizeDelta": [400, 20]},
        {"type": "Image", "imageType": "Filled", "fillMethod": "Horizontal", "fillAmount": 0.4}]},
      {"name": "Rows", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
         "sizeDelta": [0, 0]},
        {"type": "VerticalLayoutGroup", "spacing": 10, "padding": [20, 20, 0, 0]},
        {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}],
       "children": [
        {"name": "Row1", "components": [{"type": "RectTransform"},
                                        {"type": "LayoutElement", "preferredHeight": 50}]},
        {"name": "Row2", "components": [{"type": "RectTransform"},
                                        {"type": "LayoutElement", "preferredHeight": 50}]}]},
      {"name": "Continue", "components": [
        {"type": "RectTransform", "anchoredPosition": [0, -300], "sizeDelta": [300, 90]},
        {"type": "Image", "sprite": "ui/Button.png"},
        {"type": "Button"}]}
    ]
  }]
})";

class WidgetTemplatesTest : public UiFixture {
protected:
    void SetUp() override {
        // Comes before a file is loaded, since names such as "Canvas" or "Toggle" in the JSON are
        // resolved through the registered types.
        RegisterPlatformComponents();
        // The key is the path without the "data/" that error messages put in front of it.
        content.files["ui/SignupScreen.json"] = SIGNUP;
    }
    // Loads and instantiates the sign-up screen anew on each call. Gives null when the file does
    // not load, so callers assert on the result before they use the driver.
    GameObject* Screen() {
        auto screen = content.Load("ui/SignupScreen.json");
        return screen ? Instantiate(*screen) : nullptr;
    }
    MemoryContent content;
};

TEST_F(WidgetTemplatesTest, ALayoutFileBuildsAScreenThatTheDriverOperates) {
    GameObject* screen = Screen();
    // ASSERT ends the test here; the next line would otherwise dereference a null screen.
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetComponent<Canvas>()->sortingOrder, 2);
    // The file's text has colour tags around "Sign up"; the driver gives the words without them.
    EXPECT_EQ(driver.ReadText("SignupScreen/Content/Title").Value(), "Sign up now");
    auto* field = driver.Get<InputField>("SignupScreen/Content/Mobile").Value();
    EXPECT_EQ(field->contentType, InputContentType::Phone);
    // Eleven digits against a characterLimit of 10: the last 9 is dropped.
    auto typed = driver.Type("SignupScreen/Content/Mobile", "98765432109");
    ASSERT_TRUE(typed.Ok()) << typed.Error();
    EXPECT_EQ(typed.Value(), "9876543210");
    // The file links the field to two child texts by path. The typed text must show up in the one
    // named as textComponent, and the placeholder must be disabled as soon as the field is not
    // empty.
    EXPECT_EQ(driver.ReadText("SignupScreen/Content/Mobile/Text").Value(), "9876543210");
    EXPECT_FALSE(driver.Get<Text>("SignupScreen/Content/Mobile/Hint").Value()->enabled());
    EXPECT_TRUE(driver.SetToggle("SignupScreen/Content/Terms", true).Ok());
    // Check is the toggle's graphic in the file, so it has to be enabled once the toggle is on.
    // This shows that the reference was resolved to the Image of the new object.
    EXPECT_TRUE(driver.Get<Image>("SignupScreen/Content/Terms/Check").Value()->enabled());
    Counter clicks;
    driver.Get<Button>("SignupScreen/Content/Continue").Value()->onClick.Subscribe([&] {
        clicks();
    });
    // Clicks through the real pointer path, so it also proves that no other widget of the file
    // covers the button's centre.
    EXPECT_TRUE(driver.Click("SignupScreen/Content/Continue").Ok());
    EXPECT_EQ(clicks.count, 1);
}

TEST_F(WidgetTemplatesTest, FieldsOfEveryKindArriveFromTheFile) {
    ASSERT_NE(Screen(), nullptr);
    auto* progress = driver.Get<Image>("SignupScreen/Content/Progress").Value();
    EXPECT_EQ(progress->type, ImageType::Filled);
    EXPECT_FLOAT_EQ(progress->fillAmount, 0.4f);
    auto* mobile = driver.Get<Image>("SignupScreen/Content/Mobile").Value();
    // The colour #FFFFFFCC ends in its alpha: CC is 204, and 204 / 255 = 0.8.
    EXPECT_NEAR(mobile->color.a, 0.8f, 1e-6f);
    // The sprite is kept as the path written in the file.
    EXPECT_EQ(mobile->sprite, "ui/Field.png");
    auto* rows = driver.Get<VerticalLayoutGroup>("SignupScreen/Content/Rows").Value();
    // The first two numbers are the left and right padding, which the row's x and width below rely
    // on.
    EXPECT_EQ(rows->padding, (RectOffset{20, 20, 0, 0}));
    // The rows' list sits on the bottom edge, as high as its two rows and the gap.
    ui.Refresh();
    const Rect list = UiLayout::PlacementOf(rows->gameObject())->ScreenBounds();
    EXPECT_FLOAT_EQ(list.y, 0);
    // Two rows of 50 and one gap of 10 make 110, with no padding above or below. The file gives
    // the list a height of 0, so this height comes from the ContentSizeFitter.
    EXPECT_FLOAT_EQ(list.height, 110);
    const Rect row2 = UiLayout::PlacementOf(*driver.Find("SignupScreen/Content/Rows/Row2").Value())
                          ->ScreenBounds();
    // The list spans the 720 wide screen, so a padding of 20 on both sides leaves the row 720 - 40
    // = 680 wide, starting at 20.
    EXPECT_FLOAT_EQ(row2.x, 20);
    EXPECT_FLOAT_EQ(row2.width, 680);
    // Rows are stacked from the top, so the second ends on the list's bottom edge and the first
    // begins 60 higher.
    EXPECT_FLOAT_EQ(row2.y, 0);
}

TEST_F(WidgetTemplatesTest, AWrongWidgetValueNamesTheFileTheObjectAndTheField) {
    // The message must lead an author to the spot: file, path of the object, component, field, the
    // wrong value and the values allowed. Adding a content type changes this list and so the
    // expected text.
    content.files["ui/Bad.json"] = R"({"name": "Form", "children": [{"name": "Pin",
      "components": [{"type": "InputField", "contentType": "Digits"}]}]})";
    EXPECT_EQ(content.Error("ui/Bad.json"),
              "data/ui/Bad.json: Form/Pin: component InputField: field \"contentType\": unknown "
              "value \"Digits\" (one of Standard, Integer, Decimal, Alphanumeric, Name, Email, "
              "Password, Pin, Phone)");
    // For a component on the root object the path is just the root's own name.
    content.files["ui/Bad2.json"] = R"({"name": "Bar", "components": [
      {"type": "Image", "imageType": "Round"}]})";
    EXPECT_EQ(content.Error("ui/Bad2.json"),
              "data/ui/Bad2.json: Bar: component Image: field \"imageType\": unknown value "
              "\"Round\" (one of Simple, Sliced, Tiled, Filled)");
    // Here the path is right but the object lacks the needed component, so the message names the
    // ToggleGroup and not a missing object. Such references start below the root: "Box", not
    // "Form/Box".
    content.files["ui/Bad3.json"] = R"({"name": "Form", "children": [{"name": "Box"}],
      "components": [{"type": "Toggle", "group": "Box"}]})";
    EXPECT_EQ(content.Error("ui/Bad3.json"),
              "data/ui/Bad3.json: Form: component Toggle: field \"group\": object \"Box\" has no "
              "ToggleGroup component");
}

}  // namespace
