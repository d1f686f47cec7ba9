#pragma once

#include "servers/backend/BackendOptions.h"

#include <cstdint>
#include <mutex>
#include <random>

namespace servers::backend::internal
{

/// What happens to one backend call before it is read.
enum class FaultAction
{
	None,
	/// Answer HTTP 500.
	ServerError,
	/// Answer HTTP 200 with bytes that are no envelope.
	Garbage,
};

/// Picks the calls that fail on purpose from a seeded generator, so a run with the same seed and the same order of
/// calls fails the same calls. Safe from any thread.
class FaultInjector
{
public:
	explicit FaultInjector(FaultOptions options);

	/// Replaces the switches and restarts the generator from their seed.
	void Set(FaultOptions options);
	/// A copy of the switches now in force.
	FaultOptions Current() const;
	/// Draws the fault of the next call.
	FaultAction Next();

private:
	/// A draw in [0, 1).
	double Draw();

	mutable std::mutex mutex;
	FaultOptions faults;
	std::mt19937 generator;
};

} // namespace servers::backend::internal
