/*
 * Creates the game's content system on demand and hands out whichever one is current. Ensure
 * builds a GameContent component to own the system, publishes a raw pointer to it, then points
 * ThemeLoader at it. OnDestroy withdraws the pointer and the hook before it frees the system.
 */
#include "content/GameContent.h"

#include "api/AcceptAllCertificatesSignedWithASpecificKeyPublicKey.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "track/ThemeLoader.h"

namespace Korvane {

platform::ContentSystemOptions GameContent::Options() {
    platform::ContentSystemOptions options;
    options.certificateHandler = [] {
        return std::make_shared<AcceptAllCertificatesSignedWithASpecificKeyPublicKey>();
    };
    return options;
}

platform::ContentSystem* GameContent::Ensure() {
    // A system that is already current is returned before any object is created or ThemeLoader is
    // wired.
    if (platform::ContentSystem* current = platform::ContentSystem::Current()) return current;
    platform::Engine* engine = platform::Engine::Current();
    if (!engine) return nullptr;
    platform::GameObject* object = platform::GameObject::Create("GameContent");
    platform::DontDestroyOnLoad(*object);
    auto* owner = object->AddComponent<GameContent>();
    owner->system = std::make_unique<platform::ContentSystem>(*engine, Options());
    Instance = owner;
    platform::ContentSystem::SetCurrent(owner->system.get());
    WireThemeLoader();
    return owner->system.get();
}

void GameContent::WireThemeLoader() {
    // The system is looked up at each call, so a replacement set later is used without wiring
    // again.
    ThemeLoader::instantiateByKey = [](const std::string& key) {
        using Placed = platform::Outcome<platform::GameObject*>;
        platform::ContentSystem* content = platform::ContentSystem::Current();
        if (!content) return platform::Future<Placed>::Ready(Placed::Failure("no content system"));
        auto [future, completion] = platform::Future<Placed>::Make();
        auto placing = content->Instantiate(key);
        // Clang before 16 cannot capture a structured binding by name.
        placing.Then([done = completion, placing](const Placed& placed) mutable {
            done.Complete(placed);
            placing.Release();
        });
        // A structured binding is not moved implicitly on return, hence the explicit move.
        return std::move(future);
    };
}

void GameContent::OnDestroy() {
    if (Instance != this) return;
    Instance = nullptr;
    // If another system has become current, both it and the ThemeLoader hook stay untouched.
    if (platform::ContentSystem::Current() == system.get()) {
        platform::ContentSystem::SetCurrent(nullptr);
        ThemeLoader::instantiateByKey = nullptr;
    }
    system.reset();
}

}  // namespace Korvane
