/*
 * Loads a screen layout from memory and checks that its two parallel lists, popup objects and
 * popup names, become pairs once the screen is created. Pairing goes by position and stops at the
 * end of the shorter list, so the order of both lists in a layout matters.
 */
#include "ui/PopupList.h"

#include "core/GameComponents.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Simulation.h"
#include "platform/prefabs/Instantiate.h"
#include "platform/prefabs/PlatformComponents.h"
#include "platform/prefabs/PrefabLibrary.h"
#include "ui/UiSamplePopup.h"
#include "ui/UiSampleScreen.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace Korvane::UI {
namespace {

using UISystem::PopupName;

/// A screen whose layout lists three popups and two names.
constexpr const char* LISTER = R"({"name": "Lister", "components": [
    {"type": "UiSampleScreen", "popups": ["First", "Second", "Third"],
     "popupNames": ["SettingPopup", "FAQPopup"]}],
  "children": [{"name": "Content"},
    {"name": "First", "components": [{"type": "UiSamplePopup"}]},
    {"name": "Second", "components": [{"type": "UiSamplePopup"}]},
    {"name": "Third", "components": [{"type": "UiSamplePopup"}]}]})";

TEST(PopupListTest, AScreenThatListsPopupsPairsTheLayoutsListsWhenCreated) {
    // The layout names its components by type, so the types are registered before it is loaded.
    platform::RegisterPlatformComponents();
    RegisterGameComponents();
    platform::Simulation sim;
    // Serves this one path from the string above and reports every other as missing, so the test
    // needs no layout file on disk.
    platform::PrefabLibrary library([](const std::string& path) -> std::optional<std::string> {
        if (path == "ui/Lister.json") return std::string(LISTER);
        return std::nullopt;
    });
    auto prefab = library.Load("ui/Lister.json");
    ASSERT_TRUE(prefab) << prefab.Error();
    platform::GameObject* root = platform::Instantiate(*prefab.Value());
    ASSERT_NE(root, nullptr);

    auto* screen = root->GetComponent<UiSampleScreen>();
    ASSERT_NE(screen, nullptr);
    // Finds the popup by object name in the created tree, so the checks compare pointers to the
    // very components the lists should have resolved to.
    auto popupOf = [&](const char* name) {
        return root->transform().Find(name)->gameObject().GetComponent<UiSamplePopup>();
    };
    // The shorter list decides: the third popup has no name and is left out.
    ASSERT_EQ(screen->popupViews.size(), 2u);
    // The first popup goes with the first name and the second with the second: First with
    // SettingPopup, Second with FAQPopup.
    EXPECT_EQ(screen->popupViews[0].popup, popupOf("First"));
    EXPECT_EQ(screen->popupViews[0].popupName, PopupName::SettingPopup);
    EXPECT_EQ(screen->popupViews[1].popup, popupOf("Second"));
    EXPECT_EQ(screen->popupViews[1].popupName, PopupName::FAQPopup);
}

}  // namespace
}  // namespace Korvane::UI
