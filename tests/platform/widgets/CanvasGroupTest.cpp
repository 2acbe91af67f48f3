/*
 * Checks how canvas groups stacked above a button combine: alpha multiplies down the chain, while
 * one refusal is enough to block interaction. A group that ignores its parents cuts the chain at
 * itself, and a disabled group drops out of it. SetUp builds the same nested hierarchy for each
 * test, which then changes the groups and reads the result from the draw list, the button or the
 * image tint.
 */
#include "platform/widgets/CanvasGroup.h"
#include "tests/platform/widgets/UiFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;
using platform::test::UiFixture;

// Screen > Content > Panel > Button, a group on each of the first three.
class CanvasGroupTest : public UiFixture {
protected:
    void SetUp() override {
        Canvas* canvas = MakeCanvas("Screen");
        screenGroup = canvas->gameObject().AddComponent<CanvasGroup>();
        GameObject* content = GameObject::Create("Content", &canvas->transform());
        contentGroup = content->AddComponent<CanvasGroup>();
        GameObject* panel = GameObject::Create("Panel", &content->transform());
        panelGroup = panel->AddComponent<CanvasGroup>();
        button = MakeButton("Button", panel->transform(), {360, 640});
    }
    // Refreshes first so that the draw list reflects the latest group settings, then looks for the
    // item whose graphic sits on the button. If there is none it records a failure and returns -1,
    // a value no expected alpha matches.
    float DrawnAlpha() {
        ui.Refresh();
        for (const UiCanvasBatch& batch : ui.drawList().batches)
            for (const UiDrawItem& item : batch.items)
                if (&item.graphic->gameObject() == &button->gameObject()) return item.alpha;
        ADD_FAILURE() << "the button is not drawn";
        return -1;
    }

    CanvasGroup* screenGroup = nullptr;
    CanvasGroup* contentGroup = nullptr;
    CanvasGroup* panelGroup = nullptr;
    Button* button = nullptr;
};

TEST_F(CanvasGroupTest, NestedGroupsMultiplyTheirAlphaUpToOneThatIgnoresItsParents) {
    screenGroup->alpha = 0.5f;
    contentGroup->alpha = 0.5f;
    panelGroup->alpha = 0.8f;
    // All three groups count: 0.5 * 0.5 * 0.8 = 0.2. Once Content ignores its parents, Screen
    // drops out and 0.5 * 0.8 = 0.4 remains.
    EXPECT_FLOAT_EQ(DrawnAlpha(), 0.2f);
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaAt(button->gameObject()), 0.2f);
    contentGroup->ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(DrawnAlpha(), 0.4f);
    contentGroup->SetEnabled(false);  // a disabled group has no say, nor does its switch
    // The same number by another route: Content no longer counts and no longer cuts the chain, so
    // Screen is back in and 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(DrawnAlpha(), 0.4f);
}

TEST_F(CanvasGroupTest, EveryGroupAboveMustAllowInteraction) {
    EXPECT_TRUE(button->IsInteractable());
    screenGroup->interactable = false;
    EXPECT_FALSE(button->IsInteractable());
    panelGroup->ignoreParentGroups = true;  // the groups above the panel no longer count
    EXPECT_TRUE(button->IsInteractable());
    panelGroup->interactable = false;
    EXPECT_FALSE(button->IsInteractable());
    // Screen refuses too, but Panel ignores it, so the reason has to name Panel.
    EXPECT_EQ(button->WhyNotInteractable(),
              "CanvasGroup on Screen/Content/Panel has interactable false");
}

TEST_F(CanvasGroupTest, ASelectableTintsItsTargetByItsState) {
    auto* image = button->gameObject().GetComponent<Image>();
    button->targetGraphic = image;
    ui.input().PointerDown({360, 640});
    // The tint is read after a refresh, while the pointer is still down. The release below comes
    // before the group is switched off, so the second tint shows the disabled state and not a
    // press.
    ui.Refresh();
    EXPECT_EQ(image->tint, button->pressedColor);
    ui.input().PointerUp({360, 640});
    contentGroup->interactable = false;
    ui.Refresh();
    EXPECT_EQ(image->tint, button->disabledColor);
    EXPECT_FLOAT_EQ(image->DrawColor().a, button->disabledColor.a);
}

}  // namespace
