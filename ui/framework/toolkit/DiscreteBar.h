#pragma once

#include "ui/framework/toolkit/Bar.h"

#include <span>

namespace OlvernLib::UI
{

class DiscreteBarSegment;

/// A bar of segments: a fill lights ceil(segments x fill) of them, so any fill above 0 lights at least one. An
/// animated fill walks the changed segments one after another on game time, at most one frame per segment.
class DiscreteBar : public Bar
{
public:
	void FillImmediate(float fill) override;
	void FillAnimated(float fill, float duration, float delay) override;
	/// Fills the first count segments (ascending when growing, descending when shrinking). [Limit: count is clamped
	/// to 0..segments]
	void FillImmediate(int count);
	/// As FillImmediate(count), spread over duration seconds after delay seconds.
	void FillAnimated(int count, float duration, float delay);
	/// Segments filled by the last request.
	int LastFilledCount() const { return lastFilledCount; }

	/// The ordered segments.
	virtual std::span<DiscreteBarSegment* const> Segements() const = 0;

protected:
	void OnDisable() override;

private:
	int CountFor(float fill) const;
	platform::core::Routine AnimationRoutine(int from, int to, float duration, float delay);
	void StopAnimation();

	platform::core::RoutineHandle animationRoutine;
	int lastFilledCount = 0;
};

} // namespace OlvernLib::UI
