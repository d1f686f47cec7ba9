/*
 * Chooses from one random draw per call whether that call fails and how. The mutex covers the
 * options and the generator together, so Set cannot change the rates between a draw and its
 * comparison.
 */
#include "servers/backend/internal/FaultInjector.h"

namespace servers::backend::internal
{

// The seed is read from faults because options has been moved from; faults must stay declared
// before generator.
FaultInjector::FaultInjector(FaultOptions options) : faults(std::move(options)), generator(faults.Seed) {}

void FaultInjector::Set(FaultOptions options)
{
	std::lock_guard lock(mutex);
	faults = std::move(options);
	generator.seed(faults.Seed);
}

FaultOptions FaultInjector::Current() const
{
	std::lock_guard lock(mutex);
	return faults;
}

FaultAction FaultInjector::Next()
{
	std::lock_guard lock(mutex);
	// No draw is taken here, so calls made with both rates off do not advance the sequence.
	if (faults.ErrorRate <= 0 && faults.GarbageRate <= 0)
	{
		return FaultAction::None;
	}
	const double draw = Draw();
	if (draw < faults.ErrorRate)
	{
		return FaultAction::ServerError;
	}
	// With rates 0.1 and 0.2, a draw of 0.05 is ServerError, 0.25 is Garbage and 0.5 is None.
	if (draw < faults.ErrorRate + faults.GarbageRate)
	{
		return FaultAction::Garbage;
	}
	return FaultAction::None;
}

double FaultInjector::Draw()
{
	// 24 bits of one draw: the same in every standard library, unlike the distributions.
	return static_cast<double>(generator() >> 8) / static_cast<double>(1u << 24);
}

} // namespace servers::backend::internal
