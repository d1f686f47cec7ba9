/*
 * Maps a position in seconds to a loop and an eased progress, and hands them to the subclass. Goto
 * is where values are applied: advances and Complete both pass through it, and at a finite end it
 * calls Finish, which runs the callback. Kill and Finish clear active, after which Goto does
 * nothing; Rewind sets it again unless the tween was killed.
 */
#include "platform/tween/Tween.h"

#include <cmath>
#include <limits>
#include <utility>

namespace platform::tween
{

Tween::Tween(float loopDuration) : duration(loopDuration > 0.0f ? loopDuration : 0.0f) {}

Tween::~Tween() = default;

Tween& Tween::SetDelay(float seconds)
{
	delay = seconds > 0.0f ? seconds : 0.0f;
	return *this;
}

Tween& Tween::SetLoops(int count, LoopType type)
{
	loops = count < 0 ? -1 : (count == 0 ? 1 : count);
	loopType = type;
	return *this;
}

Tween& Tween::SetEase(Ease value)
{
	ease = value;
	// A curve takes precedence in EasedProgress, so it has to go for the new ease to count.
	curve.reset();
	return *this;
}

Tween& Tween::SetEase(core::AnimationCurve value)
{
	curve = std::move(value);
	return *this;
}

Tween& Tween::SetClock(TweenClock value)
{
	clock = value;
	return *this;
}

Tween& Tween::SetTarget(const core::EngineObject& value)
{
	target = value.Id();
	hasTarget = true;
	return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback)
{
	onComplete = std::move(callback);
	return *this;
}

double Tween::FullDuration() const
{
	if (loops < 0)
	{
		return std::numeric_limits<double>::infinity();
	}
	return static_cast<double>(delay) + static_cast<double>(duration) * loops;
}

void Tween::Kill(bool complete)
{
	if (!active)
	{
		return;
	}
	if (complete)
	{
		// Must run before active is cleared, since Complete does nothing on an inactive tween.
		Complete();
	}
	active = false;
	killed = true;
}

void Tween::Complete()
{
	if (!active)
	{
		return;
	}
	double end = FullDuration();
	if (loops < 0)
	{
		// Infinite loops end with the loop under way.
		const double loopTime = std::max(position - delay, 0.0);
		const double loopIndex = duration > 0.0f ? std::floor(loopTime / duration) : 0.0;
		end = delay + (loopIndex + 1.0) * duration;
		Goto(end);
		// An infinite full duration is never reached, so Goto does not finish the tween itself.
		Finish();
		return;
	}
	Goto(end);
}

bool Tween::TargetsAlive() const
{
	return !hasTarget || core::EngineObject::Resolve(target) != nullptr;
}

float Tween::EasedProgress(float progress) const
{
	return curve ? Evaluate(*curve, progress) : Evaluate(ease, progress);
}

void Tween::Goto(double newPosition)
{
	if (!active)
	{
		return;
	}
	const double full = FullDuration();
	position = std::min(std::max(newPosition, 0.0), full);
	if (position < delay)
	{
		return;
	}
	if (!begun)
	{
		begun = true;
		OnBegin();
	}
	const double time = position - delay;
	int loopIndex = 0;
	float progress = 1.0f;
	if (duration > 0.0f)
	{
		loopIndex = static_cast<int>(std::floor(time / duration));
		double local = time - static_cast<double>(loopIndex) * duration;
		// At the very end the division yields a loop that does not exist: 3 loops of 2 s at time 6
		// give index 3, which becomes the end of loop 2.
		if (loops > 0 && loopIndex >= loops)
		{
			loopIndex = loops - 1;
			local = duration;
		}
		progress = static_cast<float>(local / duration);
	}
	else if (loops > 0)
	{
		// Without a duration the last loop decides the result: two Yoyo loops use index 1 and so
		// evaluate progress 0.
		loopIndex = loops - 1;
	}
	const bool backwards = loopType == LoopType::Yoyo && loopIndex % 2 == 1;
	const float eased = EasedProgress(backwards ? 1.0f - progress : progress);
	ApplyProgress(eased, loopType == LoopType::Incremental ? loopIndex : 0);
	if (position >= full)
	{
		Finish();
	}
}

void Tween::Rewind()
{
	if (killed)
	{
		return;
	}
	active = true;
	completed = false;
}

void Tween::Finish()
{
	if (completed)
	{
		return;
	}
	// Both flags change before the callback, so a Kill or Complete called from it returns at once.
	completed = true;
	active = false;
	if (onComplete)
	{
		// Keep the callback alive while it runs: it may replace itself.
		const std::function<void()> callback = onComplete;
		callback();
	}
}

} // namespace platform::tween
