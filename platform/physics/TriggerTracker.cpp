/*
 * Turns Bullet's contact points into enter, stay and exit callbacks by comparing each step's
 * overlaps with those remembered in pairs. Update collects the current overlaps, drops the pairs
 * that ended, then reports exits, enters and stays in that order. Callbacks may change the world
 * while this runs, so pairs is brought up to date before the first report and looked up again for
 * each later one. Take serves colliders that leave between or during updates; its result goes to
 * ReportExits.
 */
#include "platform/physics/TriggerTracker.h"

#include "platform/engine/FrameProfiler.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>

namespace platform {

std::vector<std::pair<TriggerTracker::Key, TriggerTracker::Pair>> TriggerTracker::Collect(
    btDispatcher& dispatcher) const {
    std::vector<std::pair<Key, Pair>> found;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        // Bullet can keep a manifold while two boxes overlap although the shapes do not touch.
        if (m->getNumContacts() == 0) continue;
        const PhysicsBody* a = PhysicsBody::Of(m->getBody0());
        const PhysicsBody* b = PhysicsBody::Of(m->getBody1());
        if (!a || !b || (!a->trigger && !b->trigger)) continue;
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& point = m->getContactPoint(p);
            if (point.getDistance() >= 0) continue;  // near, not inside
            // The contact's index picks the collider within the body, so one manifold can yield
            // several pairs.
            Collider* ca = a->ColliderAt(point.m_index0);
            Collider* cb = b->ColliderAt(point.m_index1);
            if (!ca || !cb || ca == cb) continue;
            // Serials 7 and 3 give key {3, 7} whichever body Bullet lists first, so an overlap
            // keeps its key from step to step.
            if (ca->serial > cb->serial) std::swap(ca, cb);
            found.push_back({{ca->serial, cb->serial}, {ca, cb, false, true}});
        }
    }
    // Ordered by registration, so two identical worlds report in the same order.
    std::sort(found.begin(), found.end(),
              [](const auto& x, const auto& y) { return x.first < y.first; });
    // Several contact points of one pair leave equal keys; unique removes only neighbours, so it
    // relies on the sort above.
    found.erase(std::unique(found.begin(), found.end(),
                            [](const auto& x, const auto& y) { return x.first == y.first; }),
                found.end());
    return found;
}

void TriggerTracker::Update(btDispatcher& dispatcher) {
    KV_PROFILE_SCOPE("Physics::Triggers");
    for (auto& [key, pair] : pairs)
        pair.seen = false;
    std::vector<Key> enters, stays;
    for (auto& [key, fresh] : Collect(dispatcher)) {
        // For a known key try_emplace leaves the stored pair alone, which keeps its entered flag.
        auto [it, inserted] = pairs.try_emplace(key, fresh);
        it->second.seen = true;
        (inserted ? enters : stays).push_back(key);
    }
    std::vector<Leaving> exits;
    for (auto it = pairs.begin(); it != pairs.end();) {
        if (it->second.seen) {
            ++it;
            continue;
        }
        // A pair whose enter was never reported goes without an exit.
        if (it->second.entered)
            exits.push_back({it->second.a, it->second.b, it->second.a->attachedRigidbody(),
                             it->second.b->attachedRigidbody()});
        it = pairs.erase(it);
    }
    // The ended pairs are already out of the map, so a Take from one of these callbacks cannot
    // return them a second time.
    ReportExits(exits);
    // A report may end other overlaps (a collider disabled in a callback): look each pair up
    // again before reporting it.
    for (const Key& key : enters) {
        auto it = pairs.find(key);
        if (it == pairs.end()) continue;
        // Set before the report: if the callback removes one of the colliders, Take then sees an
        // entered pair and returns it for its exit.
        it->second.entered = true;
        // These refer to the colliders, not to the map entry, which a callback may erase during
        // the report.
        Collider& a = *it->second.a;
        Collider& b = *it->second.b;
        Report(a, a.attachedRigidbody(), b, b.attachedRigidbody(), Phase::Enter);
    }
    for (const Key& key : stays) {
        auto it = pairs.find(key);
        if (it == pairs.end() || !it->second.entered) continue;
        Collider& a = *it->second.a;
        Collider& b = *it->second.b;
        Report(a, a.attachedRigidbody(), b, b.attachedRigidbody(), Phase::Stay);
    }
}

std::vector<TriggerTracker::Leaving> TriggerTracker::Take(const Collider& collider) {
    std::vector<Leaving> exits;
    for (auto it = pairs.begin(); it != pairs.end();) {
        if (it->second.a != &collider && it->second.b != &collider) {
            ++it;
            continue;
        }
        // The owners are noted now because the exit is reported after the collider has left, when
        // attachedRigidbody may answer differently.
        if (it->second.entered)
            exits.push_back({it->second.a, it->second.b, it->second.a->attachedRigidbody(),
                             it->second.b->attachedRigidbody()});
        it = pairs.erase(it);
    }
    return exits;
}

void TriggerTracker::ReportExits(const std::vector<Leaving>& exits) {
    for (const Leaving& e : exits)
        Report(*e.a, e.aOwner, *e.b, e.bOwner, Phase::Exit);
}

void TriggerTracker::Report(Collider& a, Rigidbody* aOwner, Collider& b, Rigidbody* bOwner,
                            Phase phase) {
    ReportTo(a, aOwner, b, phase);
    ReportTo(b, bOwner, a, phase);
}

void TriggerTracker::ReportTo(Collider& self, Rigidbody* owner, Collider& other, Phase phase) {
    GameObject& own = self.gameObject();
    Notify(own, other, phase);
    // With the collider on a child and the Rigidbody on its parent, both objects hear it; on one
    // shared object the check prevents a second report.
    if (owner && &owner->gameObject() != &own) Notify(owner->gameObject(), other, phase);
}

void TriggerTracker::Notify(GameObject& object, Collider& other, Phase phase) {
    // Existence is tested first, since an earlier callback of the same report may have destroyed
    // the object.
    if (!GameObject::Exists(&object) || object.IsDestroyed() || !object.ActiveInHierarchy()) return;
    // Every component hears it, enabled or not, as in the engines the game was made for; an
    // index loop because a report may add components.
    for (size_t i = 0; i < object.components().size(); ++i) {
        Component* c = object.components()[i].get();
        if (c->IsDestroyed()) continue;
        switch (phase) {
            case Phase::Enter:
                c->OnTriggerEnter(other);
                break;
            case Phase::Stay:
                c->OnTriggerStay(other);
                break;
            case Phase::Exit:
                c->OnTriggerExit(other);
                break;
        }
        // A callback may switch its own object off; the remaining components then hear nothing.
        if (!object.ActiveInHierarchy() || object.IsDestroyed()) return;
    }
}

}  // namespace platform
