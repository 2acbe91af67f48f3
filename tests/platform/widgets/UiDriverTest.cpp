/*
 * Drives a small sign-up screen through UiDriver and checks both what the driver does and the
 * exact text it gives when it refuses. The fixture builds two root canvases, a screen and a
 * disabled popup in front of it; tests then switch a property, such as a canvas, an alpha or a
 * raycast flag, and ask the driver again. A refused action must leave the widget as it was, which
 * the click counter and the slider's value show. Error texts are compared whole, so new wording or
 * another child order in the fixture breaks them.
 */
#include "platform/engine/SceneManager.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/RectMask2D.h"
#include "platform/widgets/RectMask2D.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/Text.h"
#include "tests/platform/widgets/UiFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace platform;
using platform::test::Counter;
using platform::test::UiFixture;

// A screen with a title, two buttons and a field in its content panel, and a popup above it.
class UiDriverTest : public UiFixture {
protected:
    void SetUp() override {
        Canvas* screen = MakeCanvas("SignupScreen", 0);
        content = GameObject::Create("Content", &screen->transform());
        contentGroup = content->AddComponent<CanvasGroup>();
        RectTransform* title = Place("Title", content->transform(), {360, 1100}, {600, 80});
        auto* titleText = title->gameObject().AddComponent<Text>();
        titleText->text = "Sign <color=#FF0000>up</color>";
        titleText->raycastTarget = false;
        back = MakeButton("Back", content->transform(), {100, 1200});
        // Positions in Content count from the screen's lower-left corner, so this {360, 200} is
        // the (360, 200) that the error texts name.
        cont = MakeButton("Continue", content->transform(), {360, 200});
        cont->onClick.Subscribe([this] { continued(); });
        RectTransform* mobile = Place("Mobile", content->transform(), {360, 640}, {400, 80});
        mobile->gameObject().AddComponent<Image>();
        field = mobile->gameObject().AddComponent<InputField>();
        field->contentType = InputContentType::Phone;
        field->characterLimit = 10;

        popup = MakeCanvas("InformationPopup", 1);
        overlay = MakeImage("Overlay", popup->transform(), {360, 640}, {720, 1280});
        // Off by default: the overlay covers the full 720x1280 screen and would take the pointer
        // from the widgets below it.
        popup->SetEnabled(false);
    }

    GameObject* content = nullptr;
    CanvasGroup* contentGroup = nullptr;
    Button* back = nullptr;
    Button* cont = nullptr;
    InputField* field = nullptr;
    Canvas* popup = nullptr;
    Image* overlay = nullptr;
    Counter continued;
};

TEST_F(UiDriverTest, ClickingAShownInteractableButtonClicksIt) {
    auto clicked = driver.Click("SignupScreen/Content/Continue");
    ASSERT_TRUE(clicked.Ok()) << clicked.Error();
    EXPECT_EQ(continued.count, 1);
}

TEST_F(UiDriverTest, AMissingElementNamesWhatIsThere) {
    // The driver follows the path as far as it exists and lists what is there: the children of the
    // last object found, or the roots when the first name is wrong. The roots include
    // InformationPopup although its canvas is disabled, since the search looks at objects and not
    // at what is shown.
    EXPECT_EQ(driver.Click("SignupScreen/Content/Next").Error(),
              "SignupScreen/Content/Next: not found; SignupScreen/Content has Title, Back, "
              "Continue, Mobile");
    EXPECT_EQ(driver.Click("SignupScreen/Content/Back/Label").Error(),
              "SignupScreen/Content/Back/Label: not found; SignupScreen/Content/Back has no "
              "children");
    EXPECT_EQ(driver.ReadText("LoginScreen/Title").Error(),
              "LoginScreen/Title: not found; no root object \"LoginScreen\" (roots: "
              "SignupScreen, InformationPopup)");
}

TEST_F(UiDriverTest, ACoveredButtonIsNotClickedAndTheDriverSaysByWhat) {
    // The popup has the higher sorting order and its overlay is a raycast target, so the overlay
    // is hit first at the button's centre.
    popup->SetEnabled(true);
    auto clicked = driver.Click("SignupScreen/Content/Continue");
    EXPECT_EQ(clicked.Error(),
              "SignupScreen/Content/Continue: covered at (360, 200) by InformationPopup/Overlay");
    EXPECT_EQ(continued.count, 0);
    // The popup's overlay lets the pointer through: now it reaches the button.
    popup->gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false;
    EXPECT_TRUE(driver.Click("SignupScreen/Content/Continue").Ok());
    EXPECT_EQ(continued.count, 1);
}

TEST_F(UiDriverTest, ANonInteractableButtonIsNotClickedAndTheDriverSaysWhy) {
    cont->interactable = false;
    EXPECT_EQ(driver.Click("SignupScreen/Content/Continue").Error(),
              "SignupScreen/Content/Continue: not interactable: Button interactable is false");
    // Set back first, so that the next refusal can only come from the CanvasGroup above the
    // button.
    cont->interactable = true;
    contentGroup->interactable = false;
    EXPECT_EQ(driver.Click("SignupScreen/Content/Continue").Error(),
              "SignupScreen/Content/Continue: not interactable: CanvasGroup on "
              "SignupScreen/Content has interactable false");
    EXPECT_EQ(continued.count, 0);
}

TEST_F(UiDriverTest, AHiddenElementIsNotShownAndTheDriverSaysWhy) {
    EXPECT_TRUE(driver.IsShown("SignupScreen/Content/Title"));
    EXPECT_EQ(driver.Shown("InformationPopup/Overlay").Error(),
              "InformationPopup/Overlay: not shown: the canvas of InformationPopup is disabled");
    contentGroup->alpha = 0;
    EXPECT_EQ(driver.Shown("SignupScreen/Content/Title").Error(),
              "SignupScreen/Content/Title: not shown: the CanvasGroup of SignupScreen/Content has "
              "alpha 0");
    // The alpha is undone before Content is switched off, so the message depends on one cause and
    // not on which is checked first.
    contentGroup->alpha = 1;
    content->SetActive(false);
    // The button itself is still active; the message names the ancestor that hides it.
    EXPECT_EQ(driver.Click("SignupScreen/Content/Continue").Error(),
              "SignupScreen/Content/Continue: not shown: SignupScreen/Content is inactive");
}

TEST_F(UiDriverTest, WhatAMaskCutsAwayIsNotShown) {
    // A list 200 high at the middle of the screen; one row inside it, one scrolled below it.
    RectTransform* list = Place("List", content->transform(), {360, 900}, {400, 200});
    list->gameObject().AddComponent<RectMask2D>();
    // Rows are placed from the list's lower-left corner (160, 800), and the mask spans y 800 to
    // 1000. Inside covers y 760 to 840, so it is cut in part and still counts as shown. Below
    // covers y 460 to 540 and has no part within the mask.
    MakeImage("Inside", list->transform(), {0, 0}, {400, 80});
    MakeImage("Below", list->transform(), {0, -300}, {400, 80});
    EXPECT_TRUE(driver.IsShown("SignupScreen/Content/List/Inside"));
    EXPECT_EQ(driver.Shown("SignupScreen/Content/List/Below").Error(),
              "SignupScreen/Content/List/Below: not shown: outside the mask above it (scrolled "
              "out of view)");
}

TEST_F(UiDriverTest, AnElementThePointerCannotHitIsReported) {
    // Nothing else lies under the button's centre, so with its Image no longer a target the driver
    // reports a miss and names that graphic, where a hit on another object would be reported as
    // covered.
    cont->gameObject().GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(driver.Click("SignupScreen/Content/Continue").Error(),
              "SignupScreen/Content/Continue: the pointer at (360, 200) hits nothing: its Image "
              "is not a raycast target");
    EXPECT_EQ(driver.Click("SignupScreen/Content/Title").Error(),
              "SignupScreen/Content/Title: the pointer at (360, 1100) hits nothing: its Text is "
              "not a raycast target");
}

TEST_F(UiDriverTest, TypingRespectsTheContentTypeAndTheLimitAndGivesTheResult) {
    std::string ended;
    field->onEndEdit.Subscribe([&](const std::string& t) { ended = t; });
    // The Phone type keeps the plus and the digits and drops the spaces, and the limit counts what
    // is kept: the plus and nine digits make 10, so the final 210 is cut. The driver's result, the
    // onEndEdit event and a later ReadText must agree on this text.
    auto typed = driver.Type("SignupScreen/Content/Mobile", "+91 98765 43210");
    ASSERT_TRUE(typed.Ok()) << typed.Error();
    EXPECT_EQ(typed.Value(), "+919876543");
    EXPECT_EQ(ended, "+919876543");
    EXPECT_EQ(driver.ReadText("SignupScreen/Content/Mobile").Value(), "+919876543");
    // The message lists the components the object does have, which shows at once that the path
    // leads to a button.
    EXPECT_EQ(driver.Type("SignupScreen/Content/Continue", "x").Error(),
              "SignupScreen/Content/Continue: no InputField (has RectTransform, Image, Button)");
    field->readOnly = true;
    // A read-only field gives an error, so a caller cannot take the unchanged text for a
    // successful entry.
    EXPECT_EQ(driver.Type("SignupScreen/Content/Mobile", "1").Error(),
              "SignupScreen/Content/Mobile: read-only");
}

TEST_F(UiDriverTest, ReadingATextGivesWhatIsShownWithoutMarkup) {
    // The colour tags around "up" are dropped, so tests can compare the words a user sees.
    EXPECT_EQ(driver.ReadText("SignupScreen/Content/Title").Value(), "Sign up");
    EXPECT_EQ(driver.ReadText("SignupScreen/Content/Back").Error(),
              "SignupScreen/Content/Back: no Text or InputField (has RectTransform, Image, "
              "Button)");
}

TEST_F(UiDriverTest, TheShownCanvasesAreListedBottomFirst) {
    EXPECT_EQ(driver.DescribeShown(), "SignupScreen (0)");
    popup->SetEnabled(true);
    EXPECT_EQ(driver.DescribeShown(), "SignupScreen (0), InformationPopup (1)");
    // The order comes from sortingOrder and not from creation: the popup was made last, yet -1
    // puts it first. While its canvas was disabled it was not listed.
    popup->sortingOrder = -1;
    EXPECT_EQ(driver.DescribeShown(), "InformationPopup (-1), SignupScreen (0)");
}

TEST_F(UiDriverTest, ObjectsKeptAcrossSceneLoadsAreFoundToo) {
    Canvas* loading = MakeCanvas("LoadingScreen", 100);
    DontDestroyOnLoad(loading->gameObject());
    MakeImage("Panel", loading->transform(), {360, 640}, {100, 100});
    sim.engine().scenes.Register("Next", [](Scene&) {});
    sim.engine().scenes.LoadScene("Next");
    // The load takes effect by the end of this step. The screen built in SetUp is then gone, so
    // pointers such as cont and field must not be used below. Kept objects are found by the same
    // kind of path but are listed apart from the scene's roots.
    sim.Step();
    EXPECT_TRUE(driver.IsShown("LoadingScreen/Panel"));
    EXPECT_EQ(driver.Find("SignupScreen").Error(),
              "SignupScreen: not found; no root object \"SignupScreen\" (roots: none; kept "
              "across loads: LoadingScreen)");
}

TEST_F(UiDriverTest, TheBackKeyIsAnEventAndReadsAsPressedForOneFrame) {
    Counter presses;
    ui.input().backPressed.Subscribe([&] { presses(); });
    driver.PressBack();
    // The event is raised inside PressBack, before a frame runs, while the flag stays set until
    // the next step has passed.
    EXPECT_EQ(presses.count, 1);
    EXPECT_TRUE(ui.input().BackPressedThisFrame());  // seen by the next frame's updates
    sim.Step();
    EXPECT_FALSE(ui.input().BackPressedThisFrame());
}

TEST_F(UiDriverTest, ASliderIsSetOnlyWhenItCanBeReached) {
    RectTransform* rect = Place("Volume", content->transform(), {360, 400}, {400, 40});
    rect->gameObject().AddComponent<Image>();
    auto* slider = rect->gameObject().AddComponent<Slider>();
    slider->SetRange(0, 10);
    slider->wholeNumbers = true;
    // SetSlider gives the value the slider ended with: 6.6 becomes 7 because whole numbers are on.
    // Once the popup covers the slider the call fails and the 7 must stay.
    EXPECT_FLOAT_EQ(driver.SetSlider("SignupScreen/Content/Volume", 6.6f).Value(), 7);
    popup->SetEnabled(true);
    EXPECT_FALSE(driver.SetSlider("SignupScreen/Content/Volume", 2).Ok());
    EXPECT_FLOAT_EQ(slider->value, 7);
}

}  // namespace
