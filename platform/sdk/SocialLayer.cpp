/*
 * Keeps two process-wide flags and logs through one shared recorder. Init sets the initialized
 * flag that IsInitialized reports, unless FailInit has asked for failure.
 */
#include "platform/sdk/SocialLayer.h"

#include "platform/device/JsonlRecorder.h"
#include "platform/sdk/SdkRecords.h"

namespace platform {
namespace {

struct State {
    bool initialized = false;
    bool failInit = false;
};

State& Current() {
    static State state;
    return state;
}

JsonlRecorder& Recorder() {
    static JsonlRecorder recorder(SocialLayer::RECORD_FILE);
    return recorder;
}

}  // namespace

bool SocialLayer::IsInitialized() {
    return Current().initialized;
}

void SocialLayer::Init(const std::function<void(bool)>& onDone) {
    State& state = Current();
    if (state.failInit) {
        // A forced failure is recorded too, and it clears an earlier success.
        Recorder().Append("init", {{"ok", false}});
        state.initialized = false;
    } else {
        // Success depends on the record being written, so a failed append reports false to onDone.
        state.initialized = Recorder().Append("init", {{"ok", true}});
    }
    if (onDone) onDone(state.initialized);
}

void SocialLayer::ActivateApp() {
    Recorder().Append("activate_app", nlohmann::json::object());
}

void SocialLayer::FailInit(bool fail) {
    Current().failInit = fail;
}

void SocialLayer::Reset() {
    // Clears the forced failure along with the initialized flag.
    Current() = State{};
}

std::vector<nlohmann::json> SocialLayer::Recorded() {
    return SdkRecords::Read(Recorder().Path());
}

}  // namespace platform
