/*
 * Gives a widget test its own simulation, UI system and driver, and builds widgets straight from
 * code without layout files. MakeButton and MakeImage go through Place, which sets the position
 * and size, and then add their components to the new object. BoundsOf brings the layout up to date
 * before it reads where an object lies on the screen.
 */
#pragma once
// Test fixture part: an engine with a UI on a 720x1280 screen (one canvas unit per pixel),
// a driver, and builders for widgets in code.
#include "platform/engine/GameObject.h"
#include "platform/engine/Simulation.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/UiDriver.h"
#include "platform/widgets/UiLayout.h"
#include "platform/widgets/UiSystem.h"

#include <gtest/gtest.h>

#include <string>

namespace platform::test {

class UiFixture : public ::testing::Test {
protected:
    // Declaration order matters: ui takes sim's engine and driver takes ui, so each is built after
    // what it refers to and destroyed before it.
    Simulation sim;
    UiSystem ui{sim.engine()};
    UiDriver driver{ui};

    // Without a parent the canvas becomes a root object, and its name is then the first part of a
    // driver path.
    Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0, Transform* parent = nullptr) {
        GameObject* object = GameObject::Create(name, parent);
        auto* canvas = object->AddComponent<Canvas>();
        canvas->sortingOrder = sortingOrder;
        return canvas;
    }
    /// A widget placed by its centre (lower-left origin, canvas units) and size.
    static RectTransform* Place(const std::string& name, Transform& parent, Vector2 center,
                                Vector2 size) {
        GameObject* object = GameObject::Create(name, &parent);
        auto* rect = object->AddComponent<RectTransform>();
        // With both anchors on the parent's lower-left corner, anchoredPosition is an offset from
        // that corner and sizeDelta is the plain size. With the anchors apart, sizeDelta would be
        // added to the distance between them.
        rect->anchorMin = rect->anchorMax = {0, 0};
        rect->anchoredPosition = center;
        rect->sizeDelta = size;
        return rect;
    }
    static Button* MakeButton(const std::string& name, Transform& parent, Vector2 center,
                              Vector2 size = {200, 100}) {
        RectTransform* rect = Place(name, parent, center, size);
        // The Image gives the pointer something to hit; the button alone draws nothing.
        rect->gameObject().AddComponent<Image>();
        return rect->gameObject().AddComponent<Button>();
    }
    static Image* MakeImage(const std::string& name, Transform& parent, Vector2 center,
                            Vector2 size) {
        return Place(name, parent, center, size)->gameObject().AddComponent<Image>();
    }
    Rect BoundsOf(const GameObject& object) {
        // Needed when widgets were added or moved since the last layout; their placement would
        // otherwise be missing or old.
        ui.Refresh();
        auto placement = UiLayout::PlacementOf(object);
        EXPECT_TRUE(placement.has_value()) << object.name << " has no placement";
        // EXPECT_TRUE does not stop the test, so a missing placement must not be dereferenced; an
        // empty Rect stands in.
        return placement ? placement->ScreenBounds() : Rect{};
    }
};

/// Counts an event's raises.
struct Counter {
    int count = 0;
    // Subscribe it through a lambda that holds a reference: a copied Counter counts on its own and
    // the test would read 0.
    void operator()() { ++count; }
};

}  // namespace platform::test
