/*
 * Links one vehicle's networked object to the race. On creation it finds the vehicle's controller
 * and view and registers the rematch calls, whose receiving ends pass the answer to the
 * GameManager; on start it enters itself there under its owner's actor number. Each frame, the
 * owner's copy alone measures how long it has stood still off the road and asks the current race
 * scene for a recentre. Without a view it neither registers, sends nor checks.
 */
#include "race/PlayerManager.h"

#include "core/GameEnums.h"
#include "network/RematchRpcNames.h"
#include "platform/engine/FrameProfiler.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/rooms/NetworkView.h"
#include "platform/vehicles/BikeController.h"
#include "platform/vehicles/CarController.h"
#include "race/GameManager.h"
#include "race/RaceScene.h"
#include "track/TrackLayers.h"

#include <string>

namespace Korvane {

PlayerManager::PlayerManager() : roadLayer(TrackLayers::RoadMask()) {}

void PlayerManager::OnCreate() {
    // The game-wide vehicle type decides which controller is looked up, so the other pointer stays
    // null. CheckStuck relies on this when it picks the body.
    if (GameEnums::vehicleType == VehicleType::Bike)
        bikeController = GetComponent<platform::BikeController>();
    else
        carController = GetComponent<platform::CarController>();
    view = GetComponent<platform::NetworkView>();
    if (!view) return;
    view->RegisterRpc(
        *this, std::string(RematchRpcNames::RpcSendPlayAgainRequest),
        [](const platform::RpcCall& call) {
            // An argument that is not an integer counts as 0, so the request is then handled as
            // not coming from the winner.
            const auto value = call.args.ToInteger();
            if (GameManager::instance)
                GameManager::instance->OnPlayAgainRequestReceived(value.value_or(0) == 1);
        });
    view->RegisterRpc(*this, std::string(RematchRpcNames::RpcAcceptPlayAgainRequest),
                      [](const platform::RpcCall&) {
                          if (GameManager::instance) GameManager::instance->OnAccepted();
                      });
    view->RegisterRpc(*this, std::string(RematchRpcNames::RpcDenyPlayAgainRequest),
                      [](const platform::RpcCall&) {
                          if (GameManager::instance) GameManager::instance->OnDeny();
                      });
}

void PlayerManager::OnStart() {
    // The entry is keyed by the owner's actor number, so a remote player's vehicle is entered
    // under that player's number, not the local one.
    if (GameManager::instance && view) {
        GameManager::instance->SetPlayer(view->OwnerActorNumber(), this);
        registered = true;
    }
}

int PlayerManager::ActorNumber() const {
    return view ? view->OwnerActorNumber() : 0;
}

bool PlayerManager::IsMine() const {
    return view && view->IsMine();
}

void PlayerManager::SendPlayAgainRequest(bool sendFromWinner) {
    // The flag travels as a byte, 1 for the winner and 0 otherwise, which the receiving end
    // compares with 1. The target leaves out the sender, who has nothing to answer.
    if (view)
        view->Rpc(std::string(RematchRpcNames::RpcSendPlayAgainRequest),
                  platform::RpcTarget::Others,
                  platform::RoomValue(static_cast<uint8_t>(sendFromWinner ? 1 : 0)));
}

void PlayerManager::AcceptPlayAgainRequest() {
    // Unlike the request, the answer also runs on the sender, so both players' GameManagers go
    // through OnAccepted.
    if (view)
        view->Rpc(std::string(RematchRpcNames::RpcAcceptPlayAgainRequest),
                  platform::RpcTarget::AllLocalFirst);
}

void PlayerManager::DenyPlayerAgainRequest() {
    // Runs on the sender as well, so both sides go through OnDeny.
    if (view)
        view->Rpc(std::string(RematchRpcNames::RpcDenyPlayAgainRequest),
                  platform::RpcTarget::AllLocalFirst);
}

void PlayerManager::OnUpdate() {
    // The recentring moves the local player's car: a replica that looks stuck (the opponent's
    // car, which his own client puts back) must not teleport this player's car.
    if (IsMine()) CheckStuck(platform::Time::DeltaTime());
}

void PlayerManager::CheckStuck(float dt) {
    KV_PROFILE_SCOPE("PlayerManager::CheckStuck");
    // Takes the body from whichever controller was found, or from the object itself when there is
    // none. With no body at all the speed counts as 0, leaving the ground ray alone to decide.
    platform::Rigidbody* body = carController    ? carController->rigidbody()
                                : bikeController ? bikeController->rigidbody()
                                                 : GetComponent<platform::Rigidbody>();
    const float forward = body ? body->velocity().z : 0.0f;
    const bool onRoad =
        platform::Physics::Raycast(engine(), transform().position(), platform::Vector3{0, -1, 0},
                                   GROUND_RAY, roadLayer)
            .has_value();
    // Either movement along z or road within the ray's length clears the time, so only an unbroken
    // spell of both standing still and being off the road adds up.
    if (forward != 0.0f || onRoad) {
        timer = 0;
        return;
    }
    timer += dt;
    // The limit must be exceeded, not just reached: with frames of 0.5 s, the 20th brings the
    // timer to 10 and nothing happens, and the 21st brings it to 10.5 and recentres.
    if (timer > STUCK_TIME) {
        // False keeps this automatic recentre out of the player's counted ones. The timer restarts
        // even without a race scene, so the next try comes a full spell later.
        if (RaceScene::Current()) RaceScene::Current()->RespawnToCenterWithCounter(false);
        timer = 0;
    }
}

}  // namespace Korvane

KV_REGISTER_COMPONENT_AS(Korvane::PlayerManager, PlayerManager,
                         f.Field("roadLayer", &Korvane::PlayerManager::roadLayer));
