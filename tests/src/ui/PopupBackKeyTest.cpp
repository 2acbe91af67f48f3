/*
 * Checks which of several open popups receives the back key. The popups are built in code with an
 * action that counts the presses and hides the popup, so one press handled twice would show in the
 * counts.
 */
#include "src/ui/UiSampleFixture.h"

#include "platform/engine/GameObject.h"
#include "platform/widgets/Canvas.h"
#include "ui/Popup.h"

namespace Korvane::UI::test {
namespace {

/// A popup that counts its back keys and closes on each.
class BackKeyPopup : public UISystem::Popup {
public:
    int backs = 0;
    void OnCreate() override {
        Popup::OnCreate();
        SetBackKeyAction([this] {
            ++backs;
            Hide();
        });
    }
};

class PopupBackKeyTest : public UiSampleFixture {
protected:
    BackKeyPopup* NewPopup(const std::string& name) {
        platform::Engine& engine = sim.engine();
        platform::GameObject* object =
            platform::GameObject::Create(engine, engine.scenes.ActiveScene(), name);
        // The canvas starts disabled so that the popup begins hidden. It and the two children are
        // made before the popup component, so they are in place when OnCreate runs.
        object->AddComponent<platform::Canvas>()->SetEnabled(false);
        platform::GameObject::Create("Overlay", &object->transform());
        platform::GameObject::Create("Content", &object->transform());
        return object->AddComponent<BackKeyPopup>();
    }
    void Back() {
        driver.PressBack();
        // The press is handled within a frame, so one step must run before the counts are read.
        sim.Step();
    }
};

TEST_F(PopupBackKeyTest, OnlyTheTopmostShownPopupTakesTheKeyOncePerPress) {
    BackKeyPopup* lower = NewPopup("Lower");
    BackKeyPopup* upper = NewPopup("Upper");
    Back();  // neither is shown
    EXPECT_EQ(lower->backs + upper->backs, 0);

    lower->Show(home, false);
    upper->Show(home, false);
    Back();
    EXPECT_EQ(upper->backs, 1);
    EXPECT_FALSE(upper->isActive());
    // Closing the upper one in the same frame did not hand the press down.
    EXPECT_EQ(lower->backs, 0);
    EXPECT_TRUE(lower->isActive());
    // With the upper popup closed, a new press reaches the lower one.
    Back();
    EXPECT_EQ(lower->backs, 1);
}

TEST_F(PopupBackKeyTest, AMessageOverThePopupLeavesItTheKeyAnotherPopupDoesNot) {
    BackKeyPopup* popup = NewPopup("Popup");
    popup->Show(home, false);
    // The settings popup lies on top and keeps the press from the one below, although it is not a
    // BackKeyPopup. The message popup shown later does not, so the same press then counts.
    setting->Show(home, false);
    Back();
    EXPECT_EQ(popup->backs, 0);

    setting->Hide();
    info->Show(home, "Saved", {});
    Back();
    EXPECT_EQ(popup->backs, 1);
}

}  // namespace
}  // namespace Korvane::UI::test
