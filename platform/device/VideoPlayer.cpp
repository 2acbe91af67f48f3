/*
 * Stands in for playback with a single timed task: Play starts it, and after `length` seconds it
 * clears the playing flag and raises the event. Stopping or disabling the component ends the task
 * early, so the event does not come.
 */
#include "platform/device/VideoPlayer.h"

#include "platform/engine/Awaitables.h"
#include "platform/prefabs/ComponentRegistry.h"

namespace platform {

void VideoPlayer::OnStart() {
    if (playOnAwake) Play();
}

void VideoPlayer::OnDisable() {
    Stop();
}

void VideoPlayer::Play() {
    // The earlier task goes first; otherwise its event would still arrive in the middle of the new
    // run.
    StopTask(running);
    playing = true;
    running = StartTask(Run());
}

void VideoPlayer::Play(std::string url) {
    this->url = std::move(url);
    Play();
}

void VideoPlayer::Stop() {
    StopTask(running);
    playing = false;
}

Task<void> VideoPlayer::Run() {
    co_await WaitSeconds{length};
    // Cleared before the event, so listeners already see isPlaying() as false.
    playing = false;
    loopPointReached.Raise(*this);
}

}  // namespace platform

KV_REGISTER_COMPONENT_AS(platform::VideoPlayer, VideoPlayer,
                         f.Field("url", &platform::VideoPlayer::url),
                         f.Field("length", &platform::VideoPlayer::length),
                         f.Field("playOnAwake", &platform::VideoPlayer::playOnAwake));
