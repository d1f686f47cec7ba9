#pragma once

#include "platform/core/AnimationCurve.h"
#include "platform/core/EngineObject.h"
#include "platform/tween/Ease.h"

#include <functional>
#include <optional>

namespace platform::tween
{

class Sequence;
class TweenSystem;

/// How a tween with several loops repeats.
enum class LoopType
{
	Restart,     // every loop runs start to end
	Yoyo,        // odd loops run back from end to start
	Incremental, // every loop continues from where the last ended (start + loop * change)
};

/// Which frame clock a tween counts.
enum class TweenClock
{
	Scaled,   // game time: frozen while the time scale is 0 (default)
	Unscaled, // real frame time
};

/// A timed animation: a delay, then loops of one duration, each mapping eased progress to a value. Made by a
/// TweenSystem (or its shortcuts), which owns it and advances it in the frame loop's tween phase; callers keep the
/// shared pointer it returns to configure, query and kill it. Configure before its first advance: a change of
/// delay, loops or ease later applies from the next advance. Main thread only.
class Tween
{
public:
	virtual ~Tween();
	Tween(const Tween&) = delete;
	Tween& operator=(const Tween&) = delete;

	/// Seconds before the first loop starts; start values are read when it ends. [Limit: >= 0]
	Tween& SetDelay(float seconds);
	/// count loops (-1: infinite; 0 counts as 1) repeating as type.
	Tween& SetLoops(int count, LoopType type);
	Tween& SetEase(Ease value);
	/// The curve's value over [0, 1] is the eased progress.
	Tween& SetEase(core::AnimationCurve curve);
	Tween& SetClock(TweenClock value);
	/// Binds the tween to target: when target is destroyed the tween is killed without completing.
	Tween& SetTarget(const core::EngineObject& target);
	/// Called once after the last loop ends (also by Complete and Kill(true)); never after Kill(false).
	Tween& OnComplete(std::function<void()> callback);

	/// Ends the tween. complete: jump to the end value and run the completion callback first. Killing twice or
	/// killing a finished tween does nothing.
	void Kill(bool complete);
	/// Jumps to the end (the end of the current loop when loops are infinite) and completes.
	void Complete();
	/// Stops advancing until Play; the value stays.
	void Pause() { paused = true; }
	void Play() { paused = false; }

	/// True until completed or killed.
	bool IsActive() const { return active; }
	/// Active and not paused.
	bool IsPlaying() const { return active && !paused; }
	/// True once the last loop ended.
	bool IsComplete() const { return completed; }
	/// Seconds of one loop.
	float Duration() const { return duration; }
	float Delay() const { return delay; }
	int Loops() const { return loops; }
	/// Delay plus every loop; infinite with infinite loops.
	double FullDuration() const;
	/// Seconds advanced since creation (delay included).
	double Position() const { return position; }
	TweenClock Clock() const { return clock; }

protected:
	/// [Limit: duration >= 0; negative counts as 0]
	explicit Tween(float duration);

	/// Reads start values; called when the delay has passed, before the first ApplyProgress.
	virtual void OnBegin() {}
	/// Sets the value for eased progress (0 start, 1 end; may overshoot). increments is the number of whole
	/// changes to add (loops passed, for incremental loops; 0 otherwise).
	virtual void ApplyProgress(float eased, int increments) = 0;
	/// Called when the tween's target object is gone; a sequence asks its children too.
	virtual bool TargetsAlive() const;

private:
	friend class Sequence;
	friend class TweenSystem;

	/// Moves to seconds since creation (clamped to the full duration), applying the value; completes at the end.
	void Goto(double newPosition);
	void Finish();
	/// Makes a finished tween of a sequence playable again when the sequence loops.
	void Rewind();
	float EasedProgress(float progress) const;

	std::optional<core::AnimationCurve> curve;
	std::function<void()> onComplete;
	double position = 0.0;
	core::ObjectId target;
	float duration = 0.0f;
	float delay = 0.0f;
	int loops = 1;
	LoopType loopType = LoopType::Restart;
	Ease ease = DefaultEase;
	TweenClock clock = TweenClock::Scaled;
	bool hasTarget = false;
	bool begun = false;
	bool active = true;
	bool paused = false;
	bool completed = false;
	bool killed = false;
	bool inSequence = false;
};

} // namespace platform::tween
