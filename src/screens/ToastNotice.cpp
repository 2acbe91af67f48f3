/*
 * Queues toast texts and shows them one at a time from a single running task. Enqueue starts that
 * task when nothing is on screen; otherwise the running one picks up new texts by itself. An empty
 * queue ends the task and hides the canvas.
 */
#include "screens/ToastNotice.h"

#include "platform/device/Toast.h"
#include "platform/engine/Awaitables.h"
#include "platform/engine/SingleInstance.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Text.h"

namespace Korvane::UI {

void ToastNotice::OnCreate() {
    // An instance that loses the claim never subscribes, so a toast is not shown twice.
    if (!platform::ClaimSingleInstance(Instance, this)) return;
    if (canvas) canvas->SetEnabled(false);
    subscription =
        platform::Toast::Shown().Subscribe([this](const std::string& text) { Enqueue(text); });
}

void ToastNotice::OnDestroy() {
    if (subscription) platform::Toast::Shown().Unsubscribe(subscription);
    platform::ReleaseSingleInstance(Instance, this);
}

bool ToastNotice::IsShowing() const {
    return canvas && canvas->enabled();
}

void ToastNotice::Enqueue(const std::string& text) {
    if (IsShowing() && text == current && waiting.empty()) {
        // The same notice again: keep it up for another full moment.
        StopTask(showing);
        waiting.push_back(text);
    } else {
        // Only the last waiting text is compared, so A, B, A queues all three while A, A queues
        // one.
        if (!waiting.empty() && waiting.back() == text) return;
        // With eight waiting, a ninth pushes out the oldest.
        if (waiting.size() >= MAX_WAITING) waiting.pop_front();
        waiting.push_back(text);
        if (IsShowing()) return;
    }
    showing = StartTask(ShowAll());
}

platform::Task<void> ToastNotice::ShowAll() {
    while (!waiting.empty()) {
        // Kept in current after leaving the queue, so Enqueue can recognise a repeat of the text
        // on screen.
        current = waiting.front();
        waiting.pop_front();
        if (message) message->SetText(current);
        if (canvas) canvas->SetEnabled(true);
        co_await platform::WaitRealtime{SHOW_SECONDS};
    }
    if (canvas) canvas->SetEnabled(false);
    current.clear();
}

}  // namespace Korvane::UI

KV_REGISTER_COMPONENT_AS(Korvane::UI::ToastNotice, ToastNotice,
                         f.Field("canvas", &Korvane::UI::ToastNotice::canvas),
                         f.Field("message", &Korvane::UI::ToastNotice::message));
