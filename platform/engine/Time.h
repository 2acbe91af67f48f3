#pragma once
// Frame time of one engine: scaled and unscaled delta and totals, the fixed step, the frame
// count, the target frame rate and the time scale. Game code reads the current engine's time
// through the static accessors.
#include <cstdint>

namespace platform {

class Time {
public:
    double time = 0;               ///< seconds of scaled time since start
    double unscaledTime = 0;       ///< seconds of unscaled time since start
    double fixedTime = 0;          ///< seconds of scaled time at the current fixed step
    float deltaTime = 0;           ///< seconds, scaled, this frame (the fixed step inside one)
    float unscaledDeltaTime = 0;   ///< seconds, unscaled, this frame
    float fixedDeltaTime = 0.02f;  ///< seconds of one fixed (physics) step
    float maximumDeltaTime = 1.0f / 3.0f;  ///< seconds; a longer frame is clamped to this
    float timeScale = 1;
    int targetFrameRate = 60;  ///< frames per second the frame clock aims at
    uint64_t frameCount = 0;
    bool inFixedStep = false;

    /// The time of the engine being ticked (or the last one created).
    static Time& Get();

    static float DeltaTime() { return Get().deltaTime; }
    static float UnscaledDeltaTime() { return Get().unscaledDeltaTime; }
    static double TimeSinceStart() { return Get().time; }
    static double UnscaledTimeSinceStart() { return Get().unscaledTime; }
    static float FixedDeltaTime() { return Get().fixedDeltaTime; }
    static uint64_t FrameCount() { return Get().frameCount; }
    static float TimeScale() { return Get().timeScale; }
    static void SetTimeScale(float scale) { Get().timeScale = scale < 0 ? 0 : scale; }
    static int TargetFrameRate() { return Get().targetFrameRate; }
    static void SetTargetFrameRate(int fps) { Get().targetFrameRate = fps; }
};

}  // namespace platform
