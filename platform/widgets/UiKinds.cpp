/*
 * Tells which UI roles a component plays as a bit mask, paying for the dynamic_casts once per
 * dynamic type. Of() looks the type up in a static table; on a miss it runs Probe and keeps the
 * mask, in the table or, past its fill limit, in the map. Entries are never removed, and the
 * probing relies on that.
 */
#include "platform/widgets/UiKinds.h"

#include "platform/widgets/Canvas.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/ContentSizeFitter.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/LayoutElement.h"
#include "platform/widgets/LayoutGroup.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Selectable.h"
#include "platform/widgets/UiPointerHandler.h"
#include "platform/widgets/UiRaycastFilter.h"

#include <array>
#include <cstdint>
#include <typeinfo>
#include <unordered_map>

namespace platform {
namespace {

uint16_t Probe(const Component& c) {
    uint16_t kind = 0;
    auto role = [&](bool is, UiKinds::Kind k) {
        if (is) kind |= k;
    };
    role(dynamic_cast<const RectTransform*>(&c) != nullptr, UiKinds::RECT_TRANSFORM);
    role(dynamic_cast<const Canvas*>(&c) != nullptr, UiKinds::CANVAS);
    role(dynamic_cast<const CanvasGroup*>(&c) != nullptr, UiKinds::CANVAS_GROUP);
    role(dynamic_cast<const Graphic*>(&c) != nullptr, UiKinds::GRAPHIC);
    role(dynamic_cast<const LayoutGroup*>(&c) != nullptr, UiKinds::LAYOUT_GROUP);
    role(dynamic_cast<const ContentSizeFitter*>(&c) != nullptr, UiKinds::SIZE_FITTER);
    role(dynamic_cast<const LayoutElement*>(&c) != nullptr, UiKinds::LAYOUT_ELEMENT);
    role(dynamic_cast<const Selectable*>(&c) != nullptr, UiKinds::SELECTABLE);
    role(dynamic_cast<const UiPointerHandler*>(&c) != nullptr, UiKinds::POINTER_HANDLER);
    role(dynamic_cast<const UiRaycastFilter*>(&c) != nullptr, UiKinds::RAYCAST_FILTER);
    return kind;
}

}  // namespace

uint16_t UiKinds::Of(const Component& component) {
    // Main thread only, as everything of the UI. An open-addressed table keyed by the
    // type_info's address (a type seen under two addresses just takes two entries), with a
    // map behind it should a program ever have that many component types.
    struct Slot {
        // The type pointer alone marks a slot as used: a kind of 0 is a valid cached answer, for a
        // component without any UI role.
        const std::type_info* type = nullptr;
        uint16_t kind = 0;
    };
    constexpr size_t SLOTS = 512, MAX_FILL = 384;
    static std::array<Slot, SLOTS> table{};
    static size_t filled = 0;
    static std::unordered_map<const std::type_info*, uint16_t> overflow;
    const std::type_info* type = &typeid(component);
    // Alignment leaves little variety in the lowest address bits, so they are shifted out before
    // the modulo. Probing is linear and wraps: after slot 511 comes slot 0.
    for (size_t i = (reinterpret_cast<uintptr_t>(type) >> 4) % SLOTS;; i = (i + 1) % SLOTS) {
        if (table[i].type == type) return table[i].kind;
        if (table[i].type) continue;
        // An empty slot proves the type is not in the table. Stopping at 384 of 512 entries keeps
        // empty slots around, without which a lookup of an unknown type would loop forever.
        if (filled >= MAX_FILL) break;
        ++filled;
        table[i] = {type, Probe(component)};
        return table[i].kind;
    }
    auto it = overflow.find(type);
    if (it == overflow.end()) it = overflow.emplace(type, Probe(component)).first;
    return it->second;
}

}  // namespace platform
