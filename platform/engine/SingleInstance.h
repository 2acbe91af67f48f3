#pragma once
// "The first instance wins": a long-lived service claims its class's static Instance when
// created; a later duplicate destroys its own object instead.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"

namespace platform {

/// Call from OnCreate. Returns false (and destroys `self`'s object) when another instance
/// already holds `instance`; otherwise takes it and, if asked, survives scene loads.
template <typename T>
bool ClaimSingleInstance(T*& instance, T* self, bool surviveSceneLoads = true) {
    if (instance && instance != self) {
        GameObject::Destroy(&self->gameObject());
        return false;
    }
    instance = self;
    if (surviveSceneLoads) DontDestroyOnLoad(self->gameObject());
    return true;
}

/// Call from OnDestroy: clears `instance` only if `self` holds it.
template <typename T>
void ReleaseSingleInstance(T*& instance, T* self) {
    if (instance == self) instance = nullptr;
}

}  // namespace platform
