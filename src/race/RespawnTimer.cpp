/*
 * Keeps the recentre button's attempts and its cool-down. OnStart sets the number of attempts from
 * the room's entry amount and shows that many images. A click uses one attempt, hides its image
 * and starts the CoolDown task, which counts down on the caption and then gives the button back;
 * the last attempt hides the button instead. maxAttempt links these steps, serving both as the
 * count left and as the index of the next image to hide.
 */
#include "race/RespawnTimer.h"

#include "core/GameConstants.h"
#include "platform/engine/Awaitables.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/rooms/RoomClient.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"

#include <cmath>

namespace Korvane {

void RespawnTimer::OnCreate() {
    if (!button) button = GetComponent<platform::Button>();
}

void RespawnTimer::OnEnable() {
    if (button) clickListener = button->onClick.Subscribe([this] { OnButtonClicked(); });
    SetButton();
}

void RespawnTimer::OnDisable() {
    // The listener is dropped while disabled and added again in OnEnable, so a click is handled
    // once however often the object is toggled.
    if (button) button->onClick.Unsubscribe(clickListener);
    clickListener = 0;
}

void RespawnTimer::OnStart() {
    // All images go off first, so that only those of the attempts granted below are showing.
    for (platform::Image* image : imagesAttemps)
        if (image) image->gameObject().SetActive(false);
    if (platform::RoomClient* client = platform::RoomClient::Current()) {
        const platform::Room* room = client->CurrentRoom();
        const platform::RoomValue* amount =
            room ? room->Property(GameConstants::RACE_AMOUNT) : nullptr;
        // With no room, no property or a value that is not a number, race_Amount keeps its
        // configured value and decides the attempts.
        if (amount && amount->ToNumber()) race_Amount = static_cast<float>(*amount->ToNumber());
    }
    // Replaces any configured maxAttempt. An amount equal to the breakdown still gives two; only
    // one above it gives three.
    maxAttempt = race_Amount > GameConstants::RaceRecenterCountBreakdown ? 3 : 2;
    // Bounded by the image list as well, so a scene with fewer images than attempts still works.
    for (int i = 0; i < maxAttempt && i < static_cast<int>(imagesAttemps.size()); ++i)
        if (platform::Image* image = imagesAttemps[static_cast<size_t>(i)])
            image->gameObject().SetActive(true);
}

void RespawnTimer::SetCaption(const std::string& text) {
    if (SpawnTimerText) SpawnTimerText->SetText(text);
}

void RespawnTimer::HideButton() {
    if (button) button->gameObject().SetActive(false);
}

void RespawnTimer::SetButton() {
    if (maxAttempt <= 0) {
        SetCaption("");
        HideButton();
        return;
    }
    if (button) button->interactable = true;
    SetCaption(CAPTION);
}

void RespawnTimer::OnButtonClicked() {
    // Guarantees a count of at least 1 before the decrement, so the image index below cannot
    // become negative.
    if (maxAttempt <= 0) return;
    --maxAttempt;
    platform::Log::Info("MaxAttempt: {}", maxAttempt);
    // The caption is kept now because the countdown overwrites it; CoolDown puts it back at the
    // end.
    buttonText = SpawnTimerText ? SpawnTimerText->text : std::string();
    tAmount = timerAmount;
    if (button) button->interactable = false;
    // The lowered count is the index of the image just used up: going from 3 to 2 hides
    // imagesAttemps[2], the third one.
    if (maxAttempt < static_cast<int>(imagesAttemps.size()))
        if (platform::Image* image = imagesAttemps[static_cast<size_t>(maxAttempt)])
            image->gameObject().SetActive(false);
    // After the last attempt there is nothing to wait for, so the button goes away without a
    // cool-down.
    if (maxAttempt <= 0) {
        SetCaption("");
        HideButton();
        return;
    }
    // Two countdowns at once would both take from tAmount and run it down too fast.
    StopTask(coolDown);
    coolDown = StartTask(CoolDown());
}

platform::Task<void> RespawnTimer::CoolDown() {
    // With 3 the caption reads 3, 2, 1 for a second each. A fraction is cut off but still costs a
    // full second: 2.5 shows 2, 1, 0 and also lasts three seconds.
    while (tAmount > 0) {
        SetCaption(std::to_string(static_cast<int>(std::trunc(tAmount))));
        tAmount -= 1;
        co_await platform::WaitSeconds{1};
    }
    // A fractional start leaves a value below zero, such as -0.5 from 2.5, so it is set back to 0.
    tAmount = 0;
    if (button) button->interactable = true;
    SetCaption(buttonText);
    coolDown = {};
}

}  // namespace Korvane

KV_REGISTER_COMPONENT_AS(Korvane::RespawnTimer, RespawnTimer,
                         f.Field("SpawnTimerText", &Korvane::RespawnTimer::SpawnTimerText),
                         f.Field("imagesAttemps", &Korvane::RespawnTimer::imagesAttemps),
                         f.Field("button", &Korvane::RespawnTimer::button),
                         f.Field("timerAmount", &Korvane::RespawnTimer::timerAmount),
                         f.Field("tAmount", &Korvane::RespawnTimer::tAmount),
                         f.Field("maxAttempt", &Korvane::RespawnTimer::maxAttempt),
                         f.Field("buttonText", &Korvane::RespawnTimer::buttonText),
                         f.Field("race_Amount", &Korvane::RespawnTimer::race_Amount));
