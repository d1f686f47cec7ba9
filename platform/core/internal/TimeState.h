#pragma once

#include <cstdint>

namespace platform::core::internal
{

/// The frame clocks of one engine, kept as int64 nanoseconds so long sessions do not drift; the float views of
/// Time are derived from them. During frame k the totals hold frames 0..k-1 and the deltas hold frame k; EndFrame
/// adds frame k's deltas to the totals.
class TimeState
{
public:
	explicit TimeState(std::int64_t startupNanoseconds);

	/// Measures the frame's unscaled delta from the clock reading at its start, and derives the scaled delta
	/// (times the time scale, capped at the maximum delta).
	void BeginFrame(std::int64_t nowNanoseconds);
	/// Whole fixed steps due this frame (adds the scaled delta to the accumulator and takes them out of it). At
	/// most MaximumDeltaTime / FixedDeltaTime; none while the time scale is 0.
	int TakeFixedSteps();
	/// While inside, DeltaNanoseconds() is the fixed delta.
	void BeginFixedStep() { inFixedStep = true; }
	void EndFixedStep();
	/// Frame counter and totals advance.
	void EndFrame();
	/// "Time since level load" starts again at 0 (single-mode scene loads).
	void RestartLevelTime() { levelLoadTime = gameTime; }

	std::int64_t DeltaNanoseconds() const { return inFixedStep ? fixedDelta : scaledDelta; }
	std::int64_t UnscaledDeltaNanoseconds() const { return unscaledDelta; }
	std::int64_t GameTimeNanoseconds() const { return gameTime; }
	std::int64_t UnscaledTimeNanoseconds() const { return unscaledTime; }
	std::int64_t TimeSinceLevelLoadNanoseconds() const { return gameTime - levelLoadTime; }
	std::int64_t FixedTimeNanoseconds() const { return fixedTime; }
	std::int64_t StartupNanoseconds() const { return startup; }
	int FrameCount() const { return frameCount; }
	bool InFixedStep() const { return inFixedStep; }

	float TimeScale() const { return timeScale; }
	/// [Limit: >= 0, finite; asserts otherwise]
	void SetTimeScale(float value);
	float FixedDeltaTime() const { return fixedDeltaTime; }
	/// [Limit: > 0; asserts otherwise]
	void SetFixedDeltaTime(float value);
	float MaximumDeltaTime() const { return maximumDeltaTime; }
	/// [Limit: > 0; asserts otherwise]
	void SetMaximumDeltaTime(float value);
	int TargetFrameRate() const { return targetFrameRate; }
	/// <= 0: no pacing.
	void SetTargetFrameRate(int value) { targetFrameRate = value; }

private:
	std::int64_t startup = 0;
	std::int64_t lastFrameStart = 0;
	std::int64_t unscaledDelta = 0;
	std::int64_t scaledDelta = 0;
	std::int64_t gameTime = 0;
	std::int64_t unscaledTime = 0;
	std::int64_t levelLoadTime = 0;
	std::int64_t fixedTime = 0;
	std::int64_t fixedAccumulator = 0;
	std::int64_t fixedDelta = 0;
	std::int64_t maximumDelta = 0;
	float timeScale = 1.0f;
	float fixedDeltaTime = 0.0f;
	float maximumDeltaTime = 0.0f;
	int targetFrameRate = 60;
	int frameCount = 0;
	bool inFixedStep = false;
};

} // namespace platform::core::internal
