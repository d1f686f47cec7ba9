#pragma once

#include "platform/core/FrameLoop.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace platform::core::internal
{

/// The hook lists of the frame phases. Hooks are heap-held so that adding one while a hook runs never moves the
/// running callback; removals are compacted after the phase ran.
class PhaseHooks
{
public:
	PhaseHookId Add(FramePhase phase, std::function<void()> callback);
	bool Remove(PhaseHookId id);
	/// Calls the phase's hooks in the order added (those present when the call began).
	void Run(FramePhase phase);

private:
	struct Hook
	{
		PhaseHookId Id = 0;
		std::function<void()> Callback;
		bool Removed = false;
	};
	struct List
	{
		std::vector<std::unique_ptr<Hook>> Hooks;
		int Running = 0;
		bool HasRemoved = false;
	};

	std::array<List, FramePhaseCount> lists;
	PhaseHookId lastId = 0;
};

} // namespace platform::core::internal
