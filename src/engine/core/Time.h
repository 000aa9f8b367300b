#pragma once
// Frame time. DeltaTime is the real frame time clamped to 1/3 s times the time scale; the time
// scale is global and kept across scene loads. Physics steps are 0.02 s of scaled time.
#include <cstdint>

namespace engine {

class Time {
public:
    static float DeltaTime() { return delta_; }
    static float UnscaledDeltaTime() { return unscaledDelta_; }
    // Scaled seconds since start (not reset by scene loads).
    static double GameTime() { return time_; }
    // Real seconds since start.
    static double RealTime() { return realTime_; }
    // Scaled seconds since the active scene was woken.
    static double SinceSceneLoad() { return sinceSceneLoad_; }
    static float TimeScale() { return timeScale_; }
    static void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    static uint64_t FrameCount() { return frame_; }
    static constexpr float FixedDeltaTime = 0.02f;
    static constexpr float MaxFrameTime = 1.0f / 3.0f;
    static constexpr int MaxStepsPerFrame = 8;
    // Frame times are single-precision (1/50 s is a little under 0.02), so times add up a hair
    // short; a due time within this tolerance counts as reached.
    static constexpr double Tolerance = 1e-6;

private:
    friend class World;
    static void Reset();
    static void BeginFrame(float realDelta);
    static void SceneLoaded() { sinceSceneLoad_ = 0; }

    static inline float delta_ = 0;
    static inline float unscaledDelta_ = 0;
    static inline double time_ = 0;
    static inline double realTime_ = 0;
    static inline double sinceSceneLoad_ = 0;
    static inline float timeScale_ = 1;
    static inline uint64_t frame_ = 0;
};

}  // namespace engine
