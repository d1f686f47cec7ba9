/*
 * Turns a fill into a segment count and changes just the segments between lastFilledCount and the
 * new count, at once or through AnimationRoutine. lastFilledCount starts at 0 and is taken as what
 * the segments show, so they must begin empty. A new animated fill stops the running routine
 * first, and disabling the bar stops it too.
 */
#include "ui/framework/toolkit/DiscreteBar.h"

#include "platform/core/Time.h"
#include "ui/framework/toolkit/DiscreteBarSegment.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace OlvernLib::UI
{
namespace
{

/// Going from `from` to `to` filled segments, the index of the k-th segment to change (0 <= k < |to - from|).
int ChangedSegment(int from, int to, int k)
{
	// From 2 to 5 gives 2, 3, 4; from 5 to 2 gives 4, 3, 2.
	return to > from ? from + k : from - 1 - k;
}

} // namespace

void DiscreteBar::FillImmediate(float fill)
{
	FillImmediate(CountFor(fill));
}

void DiscreteBar::FillAnimated(float fill, float duration, float delay)
{
	FillAnimated(CountFor(fill), duration, delay);
}

void DiscreteBar::FillImmediate(int count)
{
	count = std::clamp(count, 0, static_cast<int>(Segements().size()));
	const std::span<DiscreteBarSegment* const> segments = Segements();
	for (int k = 0; k < std::abs(count - lastFilledCount); ++k)
	{
		segments[ChangedSegment(lastFilledCount, count, k)]->SetImmediate(count > lastFilledCount);
	}
	lastFilledCount = count;
}

void DiscreteBar::FillAnimated(int count, float duration, float delay)
{
	count = std::clamp(count, 0, static_cast<int>(Segements().size()));
	StopAnimation();
	// The routine gets the old count by value, so storing the new one below does not disturb it.
	animationRoutine = StartRoutine(AnimationRoutine(lastFilledCount, count, duration, delay));
	lastFilledCount = count;
}

void DiscreteBar::OnDisable()
{
	StopAnimation();
}

int DiscreteBar::CountFor(float fill) const
{
	// Ten segments at 0.25 give 2.5, hence 3.
	return static_cast<int>(std::ceil(static_cast<float>(Segements().size()) * fill));
}

platform::core::Routine DiscreteBar::AnimationRoutine(int from, int to, float duration, float delay)
{
	if (delay > 0.0f)
	{
		co_await platform::core::WaitSeconds{delay};
	}
	const float step = to != 0 ? duration / static_cast<float>(to) : std::numeric_limits<float>::infinity();
	float timer = 0.0f;
	const std::span<DiscreteBarSegment* const> segments = Segements();
	for (int k = 0; k < std::abs(to - from); ++k)
	{
		segments[ChangedSegment(from, to, k)]->SetImmediate(to > from);
		timer += platform::core::Time::DeltaTime();
		if (timer <= step)
		{
			co_await platform::core::WaitFrame{};
		}
		timer -= step;
	}
	// Forget the finished routine so StopAnimation does not act on it.
	animationRoutine = {};
}

void DiscreteBar::StopAnimation()
{
	if (animationRoutine.IsValid())
	{
		StopRoutine(animationRoutine);
		animationRoutine = {};
	}
}

} // namespace OlvernLib::UI
