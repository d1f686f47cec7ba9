#pragma once

namespace platform::core
{

/// Static facade over the current engine's frame clocks (asserts when no engine is current). Seconds throughout.
/// During a frame the deltas describe this frame and the totals hold the previous frames; the totals advance at
/// the end of the frame. The float views derive from int64 nanosecond clocks, so long sessions do not drift.
class Time
{
public:
	/// Scaled delta of this frame (0 while the time scale is 0; at most MaximumDeltaTime); inside a fixed step,
	/// FixedDeltaTime. Callers that divide by it must guard against 0.
	static float DeltaTime();
	/// Real delta of this frame, whatever the time scale.
	static float UnscaledDeltaTime();
	/// Scaled time since start-up.
	static float GameTime();
	static double GameTimeAsDouble();
	/// Unscaled frame time since start-up.
	static float UnscaledTime();
	static double UnscaledTimeAsDouble();
	/// Real time since start-up read from the clock now (it moves within a frame).
	static float RealtimeSinceStartup();
	static double RealtimeSinceStartupAsDouble();
	/// Scaled time since the last single-mode scene load (additive loads and unloads leave it alone).
	static float TimeSinceLevelLoad();
	/// Scaled time at the start of the current (or last) fixed step.
	static float FixedTime();
	/// Frames completed since start-up (0 during the first frame).
	static int FrameCount();
	/// True inside a fixed step.
	static bool InFixedTimeStep();

	static float TimeScale();
	/// [Limit: >= 0 and finite; asserts otherwise] 0 freezes scaled time and stops fixed steps.
	static void SetTimeScale(float value);
	/// 1/30 s (0.033333335) unless set.
	static float FixedDeltaTime();
	/// [Limit: > 0; asserts otherwise]
	static void SetFixedDeltaTime(float value);
	/// Cap of one frame's scaled delta: 1/3 s unless set.
	static float MaximumDeltaTime();
	/// [Limit: > 0; asserts otherwise]
	static void SetMaximumDeltaTime(float value);
	/// Frames per second the real-time loop paces to: 60 unless set; 0 or less runs unpaced.
	static int TargetFrameRate();
	static void SetTargetFrameRate(int value);
};

} // namespace platform::core
