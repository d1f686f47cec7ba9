/*
 * Plays child tweens and callbacks along one shared timeline, itself driven as a tween. The
 * building methods add items with a start time and stretch the length to cover them. During
 * playback ApplyProgress converts progress to a time, and MoveTo positions the children and fires
 * the callbacks passed since lastTime.
 */
#include "platform/tween/Sequence.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform::tween
{
namespace
{

double PlacedLength(const Tween& tween)
{
	const double full = tween.FullDuration();
	// An endlessly looping child counts for one pass, since an infinite length would leave no
	// place for later items: delay 0.5 and duration 2 give 2.5.
	return std::isinf(full) ? static_cast<double>(tween.Delay()) + tween.Duration() : full;
}

} // namespace

Sequence::Sequence() : Tween(0.0f)
{
	// Linear makes progress times length the actual timeline position, so children keep their own
	// timing.
	SetEase(Ease::Linear);
}

bool Sequence::Place(double atTime, const std::shared_ptr<Tween>& tween)
{
	if (!tween || tween->inSequence || tween.get() == this)
	{
		core::Log::Error("Sequence: a null or already sequenced tween was ignored");
		return false;
	}
	// Marks the tween as owned, so a second placement here or in another sequence is refused.
	tween->inSequence = true;
	items.push_back({atTime, tween, {}});
	Extend(atTime + PlacedLength(*tween));
	return true;
}

void Sequence::Extend(double end)
{
	length = std::max(length, end);
	duration = static_cast<float>(length);
}

Sequence& Sequence::Append(const std::shared_ptr<Tween>& tween)
{
	// Read before Place extends the length. After appending a 2 s tween, Join with a 1 s tween
	// also starts at 0, and the next Append starts at 2.
	const double at = length;
	if (Place(at, tween))
	{
		lastAppendStart = at;
	}
	return *this;
}

Sequence& Sequence::Join(const std::shared_ptr<Tween>& tween)
{
	Place(lastAppendStart, tween);
	return *this;
}

Sequence& Sequence::Insert(float atTime, const std::shared_ptr<Tween>& tween)
{
	Place(std::max(0.0, static_cast<double>(atTime)), tween);
	return *this;
}

Sequence& Sequence::AppendInterval(float seconds)
{
	Extend(length + std::max(0.0, static_cast<double>(seconds)));
	return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback)
{
	// Sits at the current end without adding length, so a later Append starts at the same time.
	items.push_back({length, nullptr, std::move(callback)});
	return *this;
}

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> callback)
{
	const double at = std::max(0.0, static_cast<double>(atTime));
	items.push_back({at, nullptr, std::move(callback)});
	Extend(at);
	return *this;
}

void Sequence::ApplyProgress(float eased, int)
{
	const double time = static_cast<double>(eased) * length;
	// Time falling back means a restart. With length 3, going from 2.7 to 0.3 first plays up to 3,
	// then rewinds and moves to 0.3.
	if (time < lastTime && loopType == LoopType::Restart)
	{
		// A new loop: finish the last one (its callbacks included), then start over.
		MoveTo(length);
		RewindChildren();
		// A negative time lets callbacks placed at 0 fire again in the new loop.
		lastTime = -1.0;
	}
	MoveTo(time);
}

void Sequence::MoveTo(double time)
{
	const bool forward = time >= lastTime;
	for (const Item& item : items)
	{
		if (!item.tween)
		{
			// Moving from 1.0 to 1.5 fires a callback at 1.5 but not one at 1.0, which has had its
			// turn. Backward moves fire none.
			const bool crossed = forward && item.start <= time && (item.start > lastTime || lastTime < 0.0);
			if (crossed && item.callback)
			{
				item.callback();
			}
			continue;
		}
		Tween& child = *item.tween;
		if (child.killed)
		{
			continue;
		}
		const double local = time - item.start;
		// A child not yet reached is left untouched; one that has begun is instead taken back to
		// its start by Goto(0).
		if (local < 0.0 && !child.begun)
		{
			continue;
		}
		if (local < PlacedLength(child))
		{
			child.Rewind();
		}
		child.Goto(std::max(local, 0.0));
	}
	// Updated after the loop, so every item is compared with the same previous time.
	lastTime = time;
}

void Sequence::RewindChildren()
{
	for (const Item& item : items)
	{
		if (item.tween && !item.tween->killed)
		{
			item.tween->Rewind();
			item.tween->Goto(0.0);
		}
	}
}

bool Sequence::TargetsAlive() const
{
	if (!Tween::TargetsAlive())
	{
		return false;
	}
	// One child with a dead target makes the whole sequence report false; callbacks have no target
	// and are passed over.
	return std::all_of(items.begin(), items.end(),
	                   [](const Item& item) { return !item.tween || item.tween->TargetsAlive(); });
}

} // namespace platform::tween
