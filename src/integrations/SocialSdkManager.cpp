/*
 * Initialises the social SDK from the instance that holds the single slot and reports an app
 * activation once the SDK is ready.
 */
#include "integrations/SocialSdkManager.h"

#include "platform/engine/Log.h"
#include "platform/engine/SingleInstance.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/sdk/SocialLayer.h"

#include <utility>

namespace Korvane {

void SocialSdkManager::OnCreate() {
    if (!platform::ClaimSingleInstance(Instance, this)) return;
    // An SDK that is already up is only activated, not initialised again. Otherwise the activation
    // waits for Init's callback, because success is known only there; a failure is logged and
    // nothing is activated.
    if (platform::SocialLayer::IsInitialized()) {
        platform::SocialLayer::ActivateApp();
        return;
    }
    platform::SocialLayer::Init([](bool initialized) {
        if (initialized)
            platform::SocialLayer::ActivateApp();
        else
            platform::Log::Error("Failed to Initialize the social SDK");
    });
}

void SocialSdkManager::OnDestroy() {
    platform::ReleaseSingleInstance(Instance, this);
}

void SocialSdkManager::OnLoginWithSocialButtonClicked(std::function<void()> onSuccess,
                                                      std::function<void()> onFailed) {
    OnLoginSuccess = std::move(onSuccess);
    OnLoginFailed = std::move(onFailed);
}

}  // namespace Korvane

KV_REGISTER_COMPONENT_AS(Korvane::SocialSdkManager, SocialSdkManager);
