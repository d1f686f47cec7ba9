#pragma once

#include "platform/tween/Tween.h"

#include <functional>
#include <memory>
#include <vector>

namespace platform::tween
{

/// Tweens, intervals and callbacks placed on one timeline, played as one tween (linear by default). A tween put in
/// a sequence is advanced by it only; put it in before it first advances. Finite loops only inside a sequence
/// (an infinite child counts as one loop). Callbacks run when the timeline passes their time going forward (one at
/// 0 runs on the first advance).
class Sequence final : public Tween
{
public:
	/// Made by TweenSystem::NewSequence.
	Sequence();

	/// Places tween after everything placed so far. Null or already sequenced tweens are ignored (logged error).
	Sequence& Append(const std::shared_ptr<Tween>& tween);
	/// Places tween at the start time of the last appended item.
	Sequence& Join(const std::shared_ptr<Tween>& tween);
	/// Places tween at atTime seconds (0 included), whatever was placed before.
	Sequence& Insert(float atTime, const std::shared_ptr<Tween>& tween);
	/// Extends the timeline by seconds of nothing.
	Sequence& AppendInterval(float seconds);
	/// Runs callback at the current end of the timeline.
	Sequence& AppendCallback(std::function<void()> callback);
	/// Runs callback at atTime seconds.
	Sequence& InsertCallback(float atTime, std::function<void()> callback);

protected:
	void ApplyProgress(float eased, int increments) override;
	bool TargetsAlive() const override;

private:
	struct Item
	{
		double start = 0.0;
		std::shared_ptr<Tween> tween;   // null for a callback
		std::function<void()> callback; // empty for a tween
	};

	bool Place(double atTime, const std::shared_ptr<Tween>& tween);
	void Extend(double end);
	void MoveTo(double time);
	void RewindChildren();

	std::vector<Item> items;
	double lastAppendStart = 0.0;
	double length = 0.0;
	double lastTime = -1.0; // timeline time of the last advance; -1 before the first
};

} // namespace platform::tween
