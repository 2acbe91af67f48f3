#pragma once
// The overlaps of triggers with other colliders, step by step: enter on the first step of an
// overlap, stay on every later one, exit on the first step without it or when either collider
// leaves the world. Reports go to every component of both objects (and of the Rigidbody's
// object, when a collider belongs to one), with the other object's Collider. Objects that are
// inactive or being destroyed hear nothing. Internal to platform/physics.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace platform {

class Collider;
class GameObject;
class Rigidbody;

class TriggerTracker {
public:
    /// An overlap whose exit is still to be reported, with each side's Rigidbody as it was.
    struct Leaving {
        Collider* a = nullptr;
        Collider* b = nullptr;
        Rigidbody* aOwner = nullptr;
        Rigidbody* bOwner = nullptr;
    };

    /// Reads this step's overlaps from the dispatcher's contacts and reports the changes.
    void Update(btDispatcher& dispatcher);
    /// Forgets every overlap of a collider that leaves the world; returns those whose enter was
    /// reported, for ReportExits once the collider has left.
    std::vector<Leaving> Take(const Collider& collider);
    static void ReportExits(const std::vector<Leaving>& exits);

private:
    enum class Phase { Enter, Stay, Exit };
    struct Pair {
        Collider* a = nullptr;
        Collider* b = nullptr;
        bool entered = false;  ///< its enter has been reported
        bool seen = false;     ///< overlapping in the step being read
    };
    using Key = std::pair<uint64_t, uint64_t>;  ///< the two serials, smaller first

    std::vector<std::pair<Key, Pair>> Collect(btDispatcher& dispatcher) const;
    static void Report(Collider& a, Rigidbody* aOwner, Collider& b, Rigidbody* bOwner, Phase phase);
    static void ReportTo(Collider& self, Rigidbody* owner, Collider& other, Phase phase);
    static void Notify(GameObject& object, Collider& other, Phase phase);

    std::map<Key, Pair> pairs;
};

}  // namespace platform
