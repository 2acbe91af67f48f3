#pragma once
// On the practice vehicle: the first time its collider meets the trigger tagged
// "FinishingLine" during a practice, the run is over and the winner screen opens, once.
#include "platform/engine/Component.h"

namespace Korvane {

class PracticeMode : public platform::Component {
public:
    static constexpr const char* FINISHING_LINE_TAG = "FinishingLine";

    bool isTriggered = false;

    void OnTriggerEnter(platform::Collider& other) override { Finish(other); }
    void OnTriggerStay(platform::Collider& other) override { Finish(other); }
    void OnTriggerExit(platform::Collider& other) override { Finish(other); }

private:
    void Finish(platform::Collider& other);
};

}  // namespace Korvane
