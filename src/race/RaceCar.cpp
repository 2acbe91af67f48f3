/*
 * Looks up the car's NetworkView and CarController once in OnCreate, answers ownership questions
 * from the view, and passes the first touch of the finishing line to GameManager.
 */
#include "race/RaceCar.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/physics/Collider.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/rooms/NetworkView.h"
#include "platform/vehicles/CarController.h"
#include "race/GameManager.h"

namespace Korvane {

void RaceCar::OnCreate() {
    view = GetComponent<platform::NetworkView>();
    car = GetComponent<platform::CarController>();
}

bool RaceCar::IsMine() const {
    // Without a view the car counts as nobody's: not mine, no name, no active owner.
    return view && view->IsMine();
}

std::string RaceCar::PlayerName() const {
    return view ? view->OwnerNickname() : std::string();
}

bool RaceCar::IsOwnerActive() const {
    return view && view->IsOwnerActive();
}

void RaceCar::Report(platform::Collider& other) {
    // The view is required before the flag is set, since its owner's actor number names the
    // winner.
    if (reported || !other.gameObject().CompareTag(FINISHING_LINE_TAG) || !view) return;
    reported = true;
    platform::Log::Info("{} crossed the finishing line", PlayerName());
    if (GameManager::instance) GameManager::instance->BroadCastWinner(view->OwnerActorNumber());
}

}  // namespace Korvane

KV_REGISTER_COMPONENT_AS(Korvane::RaceCar, RaceCar);
