/*
 * Finds UI objects by their hierarchy path and operates them through the UI's input, answering
 * with an Outcome whose error says what stood in the way. Find resolves the path, Shown checks
 * that the object is visible, and Reach adds a hit test and yields the screen point that the
 * actions press. Visibility and hits are judged from the draw list, so ui.Refresh has to run
 * before it is read. SetSlider is the exception among the actions: it checks the reach but then
 * sets the value directly.
 */
#include "platform/widgets/UiDriver.h"

#include "platform/engine/Scene.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/HoldButton.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/Selectable.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Toggle.h"
#include "platform/widgets/UiLayout.h"
#include "platform/widgets/UiRaycaster.h"
#include "platform/widgets/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <typeindex>

namespace platform {
namespace {

std::string Join(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names)
        out += (out.empty() ? "" : ", ") + n;
    return out;
}

// Leaves out destroyed objects, as Named does, so an error lists only names that a path could have
// matched.
std::vector<std::string> NamesOf(const std::vector<GameObject*>& objects) {
    std::vector<std::string> out;
    for (const GameObject* o : objects)
        if (!o->IsDestroyed()) out.push_back(o->name);
    return out;
}

std::vector<GameObject*> ChildrenOf(const GameObject& object) {
    std::vector<GameObject*> out;
    const Transform& t = object.transform();
    for (size_t i = 0; i < t.childCount(); ++i)
        out.push_back(&t.GetChild(i)->gameObject());
    return out;
}

// Among siblings of the same name the first one wins, so a later one cannot be reached by path.
GameObject* Named(const std::vector<GameObject*>& objects, std::string_view name) {
    for (GameObject* o : objects)
        if (o->name == name && !o->IsDestroyed()) return o;
    return nullptr;
}

// An object counts as within itself.
bool IsWithin(const GameObject& object, const GameObject& ancestor) {
    return &object == &ancestor || object.transform().IsChildOf(ancestor.transform());
}

// Rounded for messages only; the hit test and the input get the exact point.
std::string Point(Vector2 p) {
    return fmt::format("({}, {})", std::lround(p.x), std::lround(p.y));
}

std::string PathOf(const GameObject& object) {
    return object.transform().Path();
}

}  // namespace

// Walks the path one name at a time, split at each slash, so an object with a slash in its name
// cannot be found. Inactive objects are not turned away here; that is left to Shown.
Outcome<GameObject*> UiDriver::Find(std::string_view path) const {
    using Result = Outcome<GameObject*>;
    if (path.empty()) return Result::Failure("(empty path): not found");
    const SceneManager& scenes = ui.engine().scenes;
    const std::vector<GameObject*> roots = scenes.ActiveScene().GetRootGameObjects();
    const std::vector<GameObject*> kept = scenes.PersistentScene().GetRootGameObjects();
    size_t start = 0;
    size_t slash = path.find('/');
    // Without a slash the count is npos, which takes the whole path, and the loop below does not
    // run.
    const std::string_view first = path.substr(0, slash);
    GameObject* at = Named(roots, first);
    // The active scene goes first, so a root there hides a persistent one of the same name.
    if (!at) at = Named(kept, first);
    if (!at) {
        std::string known = roots.empty() ? "none" : Join(NamesOf(roots));
        if (!kept.empty()) known += "; kept across loads: " + Join(NamesOf(kept));
        return Result::Failure(
            fmt::format("{}: not found; no root object \"{}\" (roots: {})", path, first, known));
    }
    while (slash != std::string_view::npos) {
        start = slash + 1;
        slash = path.find('/', start);
        // At the last name slash is npos, and the count is still large enough to take the rest of
        // the path.
        const std::string_view name = path.substr(start, slash - start);
        const std::vector<GameObject*> children = ChildrenOf(*at);
        GameObject* next = Named(children, name);
        if (!next) {
            const std::string has = Join(NamesOf(children));
            // The prefix ends before the slash: when "Menu/Play/Icon" fails at Icon, start is 10
            // and the message names "Menu/Play" with the children it does have.
            return Result::Failure(fmt::format("{}: not found; {} has {}", path,
                                               path.substr(0, start - 1),
                                               has.empty() ? "no children" : has));
        }
        at = next;
    }
    return Result::Success(at);
}

std::string UiDriver::TypeName(const std::type_info& type) {
    return ComponentRegistry::Get().DisplayName(std::type_index(type));
}

std::string UiDriver::ComponentsOf(const GameObject& object) {
    std::vector<std::string> names;
    for (const auto& c : object.components()) {
        if (c->IsDestroyed()) continue;
        std::string name = ComponentRegistry::Get().NameOf(*c);
        const Component& component = *c;
        // typeid on a reference to a polymorphic object gives its concrete type, so a component
        // without a registered name is still listed under its own type.
        names.push_back(name.empty() ? TypeName(typeid(component)) : name);
    }
    return names.empty() ? "no components" : Join(names);
}

// The checks run from the object's active state through its canvases and alpha to the draw list,
// and the first that fails gives the reason.
Outcome<void> UiDriver::Shown(std::string_view path) const {
    auto found = Find(path);
    if (!found) return Outcome<void>::Failure(found.Error());
    const GameObject& object = *found.Value();
    // Starts at the object and climbs to the root, so the message names the nearest object that is
    // switched off, which may be far above the one asked for.
    for (const GameObject* o = &object; o;) {
        if (!o->activeSelf())
            return Outcome<void>::Failure(
                fmt::format("{}: not shown: {} is inactive", path, PathOf(*o)));
        const Transform* up = o->transform().parent();
        o = up ? &up->gameObject() : nullptr;
    }
    const Canvas* canvas = Canvas::Of(object);
    if (!canvas) return Outcome<void>::Failure(fmt::format("{}: not shown: under no canvas", path));
    // A nested canvas is hidden by a disabled one above it, so the whole chain has to be enabled.
    for (const Canvas* c = canvas; c; c = c->parentCanvas())
        if (!c->enabled())
            return Outcome<void>::Failure(fmt::format("{}: not shown: the canvas of {} is disabled",
                                                      path, PathOf(c->gameObject())));
    if (CanvasGroup::AlphaAt(object) <= 0) {
        // The combined alpha does not tell which group caused it, so this climbs to the nearest
        // enabled group that is at 0.
        for (const GameObject* o = &object; o;) {
            const auto* group = o->GetComponent<CanvasGroup>();
            if (group && group->enabled() && group->alpha <= 0)
                return Outcome<void>::Failure(fmt::format(
                    "{}: not shown: the CanvasGroup of {} has alpha 0", path, PathOf(*o)));
            const Transform* up = o->transform().parent();
            o = up ? &up->gameObject() : nullptr;
        }
        return Outcome<void>::Failure(fmt::format("{}: not shown: its alpha is 0", path));
    }
    // A graphic a mask cuts away entirely (a row scrolled out of a list) is left out of the
    // draw list.
    if (const auto* graphic = object.GetComponent<Graphic>(); graphic && graphic->enabled()) {
        // Changes made since the last refresh would be missing from the list otherwise.
        ui.Refresh();
        for (const UiCanvasBatch& batch : ui.drawList().batches)
            for (const UiDrawItem& item : batch.items)
                if (item.graphic == graphic) return Outcome<void>::Success();
        return Outcome<void>::Failure(
            fmt::format("{}: not shown: outside the mask above it (scrolled out of view)", path));
    }
    // An object without an enabled Graphic, such as a plain container, also ends here: it has no
    // draw item to look for, so the checks above decide alone.
    return Outcome<void>::Success();
}

// Only words the error after Reach has missed the object; it decides nothing. The order matters,
// as the first cause that applies is the one reported.
std::string UiDriver::WhyNotHit(std::string_view path, const GameObject& object,
                                Vector2 point) const {
    const auto placement = UiLayout::PlacementOf(object);
    // Reach passes the centre of this same placement, so a rectangle that does not contain it has
    // no extent.
    if (placement && !placement->Contains(point)) return fmt::format("{} has no area", path);
    const Graphic* graphic = nullptr;
    for (const auto& c : object.components())
        if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && !graphic) graphic = g;
    if (!graphic) return fmt::format("{} draws nothing the pointer could hit", path);
    if (!graphic->enabled())
        return fmt::format("its {} is disabled", ComponentRegistry::Get().NameOf(*graphic));
    if (!graphic->raycastTarget)
        return fmt::format("its {} is not a raycast target",
                           ComponentRegistry::Get().NameOf(*graphic));
    // The refusing component may sit on another object, so its path goes into the message.
    if (const Component* refuser = UiRaycaster::Refuser(object, point)) {
        if (auto* group = dynamic_cast<const CanvasGroup*>(refuser);
            group && !group->blocksRaycasts)
            return fmt::format(
                "the CanvasGroup of {} lets the pointer through (blocksRaycasts false)",
                PathOf(group->gameObject()));
        return fmt::format("the {} of {} refuses the pointer",
                           ComponentRegistry::Get().NameOf(*refuser),
                           PathOf(refuser->gameObject()));
    }
    return fmt::format("{} is not hit", path);
}

// Success means that a press at the returned point lands on the object or on one directly above or
// below it in the hierarchy. With needsHandler, something there must also take the click and be
// interactable.
Outcome<Vector2> UiDriver::Reach(std::string_view path, const GameObject& object,
                                 bool needsHandler) const {
    using Result = Outcome<Vector2>;
    if (auto shown = Shown(path); !shown) return Result::Failure(shown.Error());
    ui.Refresh();
    const auto placement = UiLayout::PlacementOf(object);
    if (!placement) return Result::Failure(fmt::format("{}: has no place on the screen", path));
    // The centre is the one point tried: an element covered there fails even if its edges are
    // free.
    const Vector2 point = placement->ScreenCenter();
    const auto hits = UiRaycaster::RaycastAll(ui.drawList(), point);
    if (hits.empty())
        return Result::Failure(fmt::format("{}: the pointer at {} hits nothing: {}", path,
                                           Point(point), WhyNotHit(path, object, point)));
    GameObject& top = *hits.front().object;
    // Both directions count. Asking for a button may hit the label inside it, and asking for a
    // label that takes no raycasts may hit the button around it.
    const bool lands = IsWithin(top, object) || IsWithin(object, top);
    if (!lands) {
        bool below = false;
        // A hit on the object further down the list means that something lies over it; without one
        // the pointer missed it altogether, which needs another explanation.
        for (const UiHit& h : hits)
            below = below || IsWithin(*h.object, object);
        if (below)
            return Result::Failure(
                fmt::format("{}: covered at {} by {}", path, Point(point), PathOf(top)));
        return Result::Failure(fmt::format("{}: the pointer at {} hits {}: {}", path, Point(point),
                                           PathOf(top), WhyNotHit(path, object, point)));
    }
    if (!needsHandler) return Result::Success(point);
    // The handler can be an ancestor of the object hit, so interactability is checked on it and
    // not on the object named by the path.
    GameObject* handler = UiRaycaster::HandlerFor(&top);
    if (!handler)
        return Result::Failure(fmt::format("{}: nothing at {} takes a click ({} is hit)", path,
                                           Point(point), PathOf(top)));
    for (const Selectable* s : handler->GetComponents<Selectable>()) {
        if (!s->IsActiveAndEnabled()) continue;
        if (std::string why = s->WhyNotInteractable(); !why.empty())
            return Result::Failure(fmt::format("{}: not interactable: {}{}", path,
                                               handler == &object ? "" : PathOf(*handler) + ": ",
                                               why));
    }
    return Result::Success(point);
}

Outcome<void> UiDriver::Click(std::string_view path) {
    auto found = Find(path);
    if (!found) return Outcome<void>::Failure(found.Error());
    auto point = Reach(path, *found.Value());
    if (!point) return Outcome<void>::Failure(point.Error());
    // Nothing is sent to the input before this, so a failed click leaves the UI's input state as
    // it was.
    ui.input().Tap(point.Value());
    return Outcome<void>::Success();
}

Outcome<void> UiDriver::Drag(std::string_view path, Vector2 by,
                             const std::function<void()>& betweenMoves, int steps) {
    auto found = Find(path);
    if (!found) return Outcome<void>::Failure(found.Error());
    // A list takes drags, not clicks: reaching the element is enough.
    auto point = Reach(path, *found.Value(), false);
    if (!point) return Outcome<void>::Failure(point.Error());
    const Vector2 start = point.Value();
    // At least one move is sent, and the division below cannot be by zero.
    steps = std::max(1, steps);
    ui.input().PointerDown(start);
    for (int i = 1; i <= steps; ++i) {
        // Each position is taken from the start, not added to the last one, so rounding errors do
        // not build up. Dragging by (100, 0) in 4 steps moves to 25, 50, 75 and 100 pixels from
        // the start.
        ui.input().PointerMove(start + by * (static_cast<float>(i) / static_cast<float>(steps)));
        // Runs after every move, the last included, while the pointer is still down. An empty
        // std::function would throw if called.
        if (betweenMoves) betweenMoves();
    }
    ui.input().PointerUp(start + by);
    return Outcome<void>::Success();
}

Outcome<std::string> UiDriver::Type(std::string_view path, std::string_view text) {
    using Result = Outcome<std::string>;
    auto field = Get<InputField>(path);
    if (!field) return Result::Failure(field.Error());
    InputField& f = *field.Value();
    auto point = Reach(path, f.gameObject());
    if (!point) return Result::Failure(point.Error());
    // Checked before the tap, so a read-only field does not get the focus from here.
    if (f.readOnly) return Result::Failure(fmt::format("{}: read-only", path));
    ui.input().Tap(point.Value());
    // EnterText is given no field, so the focus has to be on this one before any text is sent.
    if (ui.input().focused() != &f)
        return Result::Failure(fmt::format("{}: did not take the focus", path));
    ui.input().EnterText(text);
    ui.input().EndEditing();
    // Read back after editing has ended, so the caller sees what the field kept, which may differ
    // from the text sent.
    return Result::Success(f.text);
}

Outcome<bool> UiDriver::FlipToggle(std::string_view path) {
    auto toggle = Get<Toggle>(path);
    if (!toggle) return Outcome<bool>::Failure(toggle.Error());
    auto point = Reach(path, toggle.Value()->gameObject());
    if (!point) return Outcome<bool>::Failure(point.Error());
    ui.input().Tap(point.Value());
    // The state is read after the tap and may be unchanged, as a ToggleGroup can refuse to let its
    // last toggle go off.
    return Outcome<bool>::Success(toggle.Value()->isOn);
}

Outcome<void> UiDriver::SetToggle(std::string_view path, bool on) {
    auto toggle = Get<Toggle>(path);
    if (!toggle) return Outcome<void>::Failure(toggle.Error());
    // A toggle already in the wanted state succeeds without a tap, and without having to be shown
    // or reachable.
    if (toggle.Value()->isOn == on) return Outcome<void>::Success();
    auto flipped = FlipToggle(path);
    if (!flipped) return Outcome<void>::Failure(flipped.Error());
    if (flipped.Value() != on)
        return Outcome<void>::Failure(
            fmt::format("{}: stays {}: its ToggleGroup does not allow all off", path,
                        flipped.Value() ? "on" : "off"));
    return Outcome<void>::Success();
}

Outcome<float> UiDriver::SetSlider(std::string_view path, float value) {
    auto slider = Get<Slider>(path);
    if (!slider) return Outcome<float>::Failure(slider.Error());
    auto point = Reach(path, slider.Value()->gameObject());
    if (!point) return Outcome<float>::Failure(point.Error());
    // Setting the value directly avoids the limits of pixel positions. SetValue still clamps and
    // raises the event, so asking for 12 on a range of 0..10 returns 10.
    slider.Value()->SetValue(value);
    return Outcome<float>::Success(slider.Value()->value);
}

void UiDriver::PressBack() {
    ui.input().PressKey(UiKey::Back);
}

// Sends the pointer down and no up, so the press lasts beyond this call, until Release lifts it.
Outcome<void> UiDriver::Hold(std::string_view path) {
    auto button = Get<HoldButton>(path);
    if (!button) return Outcome<void>::Failure(button.Error());
    auto point = Reach(path, button.Value()->gameObject());
    if (!point) return Outcome<void>::Failure(point.Error());
    ui.input().PointerDown(point.Value());
    if (!button.Value()->IsHeld())
        return Outcome<void>::Failure(
            fmt::format("{}: not held after the pointer went down", path));
    return Outcome<void>::Success();
}

// Does not ask Reach, so a button that was hidden or covered while held can still be let go.
Outcome<void> UiDriver::Release(std::string_view path) {
    auto button = Get<HoldButton>(path);
    if (!button) return Outcome<void>::Failure(button.Error());
    // Lifts the pointer where it is now, which need not be over the button.
    if (ui.input().IsPointerDown()) ui.input().PointerUp(ui.input().pointerPosition());
    button.Value()->Release();
    return Outcome<void>::Success();
}

Outcome<std::string> UiDriver::ReadText(std::string_view path) const {
    using Result = Outcome<std::string>;
    auto found = Find(path);
    if (!found) return Result::Failure(found.Error());
    const GameObject& object = *found.Value();
    // The field is asked first, so an object with both components gives the entered text. It is
    // returned as stored, while a Text loses its markup. Neither has to be shown.
    if (const auto* field = object.GetComponent<InputField>()) return Result::Success(field->text);
    if (const auto* text = object.GetComponent<Text>()) return Result::Success(text->PlainText());
    return Result::Failure(
        fmt::format("{}: no Text or InputField (has {})", path, ComponentsOf(object)));
}

std::vector<UiDriver::ShownCanvas> UiDriver::ShownCanvases() const {
    ui.Refresh();
    std::vector<ShownCanvas> out;
    for (const UiCanvasBatch& batch : ui.drawList().batches)
        if (CanvasGroup::AlphaAt(batch.canvas->gameObject()) > 0)
            out.push_back({PathOf(batch.canvas->gameObject()), batch.sortingOrder});
    return out;
}

std::string UiDriver::DescribeShown() const {
    std::vector<std::string> parts;
    for (const ShownCanvas& c : ShownCanvases())
        parts.push_back(fmt::format("{} ({})", c.path, c.sortingOrder));
    return parts.empty() ? "no canvas" : Join(parts);
}

}  // namespace platform
