#pragma once
// The tick manager: one component, one per process, that drives every registered object from
// its own per-frame, fixed-step and late callbacks instead of one callback per object.
// Objects register while enabled (Add in OnEnable, Remove in OnDisable). Main thread only; an
// object must not add or remove itself from inside its own tick.
#include "core/CommanTickManager/IFixedTick.h"
#include "core/CommanTickManager/ILateTick.h"
#include "core/CommanTickManager/ITick.h"
#include "platform/engine/Component.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace CommanTickManager {

class ProcessingUpdate : public platform::Component {
public:
    ProcessingUpdate();

    /// The manager of the process; null before the first one is created and after it is
    /// destroyed, so a client unregistering late must check.
    static ProcessingUpdate* Instance() { return processingUpdate; }

    /// Appends the object to the list of each tick interface it implements (an object with
    /// two lands in two lists). One with none changes nothing.
    template <typename T>
    void Add(T* updateble) {
        if (auto* t = As<ITick>(updateble)) Append(ticks, countTicks, t);
        if (auto* t = As<IFixedTick>(updateble)) Append(fixedTicks, countTicksFixed, t);
        if (auto* t = As<ILateTick>(updateble)) Append(lateTicks, countTicksLate, t);
    }
    /// Removes the object's first entry from each list that holds it; a list without it and
    /// its counter stay as they are.
    template <typename T>
    void Remove(T* updateble) {
        if (auto* t = As<ITick>(updateble)) Erase(ticks, countTicks, t);
        if (auto* t = As<IFixedTick>(updateble)) Erase(fixedTicks, countTicksFixed, t);
        if (auto* t = As<ILateTick>(updateble)) Erase(lateTicks, countTicksLate, t);
    }

    // Read them; change them only through Add and Remove.
    std::vector<ITick*> ticks;  ///< in registration order
    std::vector<IFixedTick*> fixedTicks;
    std::vector<ILateTick*> lateTicks;
    std::int32_t countTicks = 0;
    std::int32_t countTicksFixed = 0;
    std::int32_t countTicksLate = 0;

    static constexpr size_t INITIAL_TICK_CAPACITY = 25;
    static constexpr int TARGET_FRAME_RATE = 60;  ///< frames per second

    void OnCreate() override;
    void OnDestroy() override;
    void OnUpdate() override;
    void OnFixedUpdate() override;
    void OnLateUpdate() override;

private:
    // The interface part of `object`: known at compile time when T derives from it, else
    // looked up at run time for polymorphic types (a Component* that happens to implement it).
    template <typename I, typename T>
    static I* As(T* object) {
        if (object == nullptr) return nullptr;
        if constexpr (std::is_convertible_v<T*, I*>) {
            return static_cast<I*>(object);
        } else if constexpr (std::is_polymorphic_v<T>) {
            return dynamic_cast<I*>(object);
        } else {
            return nullptr;
        }
    }
    template <typename I>
    static void Append(std::vector<I*>& list, std::int32_t& count, I* entry) {
        list.push_back(entry);
        ++count;
    }
    template <typename I>
    static void Erase(std::vector<I*>& list, std::int32_t& count, I* entry) {
        const auto it = std::find(list.begin(), list.end(), entry);
        if (it == list.end()) return;
        list.erase(it);
        --count;
    }

    static inline ProcessingUpdate* processingUpdate = nullptr;
};

}  // namespace CommanTickManager
