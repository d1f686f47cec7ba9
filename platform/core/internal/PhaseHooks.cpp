/*
 * Keeps callbacks per frame phase and calls them in the order they were added, while allowing
 * hooks to add or remove hooks, themselves included. Run counts its nesting in Running; while that
 * is above zero, Remove only marks an entry, and the outermost Run erases the marked ones.
 */
#include "platform/core/internal/PhaseHooks.h"

#include "platform/core/Assert.h"
#include "platform/core/internal/CallbackGuard.h"

#include <string>
#include <utility>

namespace platform::core::internal
{
namespace
{

// "<phase> phase hook", built once so that a guarded call costs no string work unless something throws.
const std::string& HookSource(FramePhase phase)
{
	static const std::array<std::string, FramePhaseCount> names = []
	{
		std::array<std::string, FramePhaseCount> built;
		for (int i = 0; i < FramePhaseCount; ++i)
		{
			built[static_cast<std::size_t>(i)] =
				std::string(FramePhaseName(static_cast<FramePhase>(i))) + " phase hook";
		}
		return built;
	}();
	return names[static_cast<std::size_t>(phase)];
}

} // namespace

PhaseHookId PhaseHooks::Add(FramePhase phase, std::function<void()> callback)
{
	Assert(static_cast<bool>(callback), "A phase hook needs a callback");
	auto hook = std::make_unique<Hook>();
	// Ids start at 1 and are shared by all phases, which is why Remove needs no phase.
	hook->Id = ++lastId;
	hook->Callback = std::move(callback);
	lists[static_cast<std::size_t>(phase)].Hooks.push_back(std::move(hook));
	return lastId;
}

bool PhaseHooks::Remove(PhaseHookId id)
{
	for (List& list : lists)
	{
		for (std::size_t i = 0; i < list.Hooks.size(); ++i)
		{
			Hook& hook = *list.Hooks[i];
			if (hook.Id != id || hook.Removed)
			{
				continue;
			}
			// Erasing now would shift the indexes Run is using and could destroy the callback that
			// is executing.
			if (list.Running > 0)
			{
				hook.Removed = true;
				list.HasRemoved = true;
			}
			else
			{
				list.Hooks.erase(list.Hooks.begin() + static_cast<std::ptrdiff_t>(i));
			}
			return true;
		}
	}
	return false;
}

void PhaseHooks::Run(FramePhase phase)
{
	List& list = lists[static_cast<std::size_t>(phase)];
	if (list.Hooks.empty())
	{
		return;
	}
	++list.Running;
	// Fixed before the loop: with 3 hooks present, one added by the second waits for the next run.
	const std::size_t count = list.Hooks.size();
	for (std::size_t i = 0; i < count; ++i)
	{
		Hook& hook = *list.Hooks[i];
		if (!hook.Removed)
		{
			GuardedCall(HookSource(phase), hook.Callback);
		}
	}
	--list.Running;
	if (list.Running == 0 && list.HasRemoved)
	{
		std::erase_if(list.Hooks, [](const std::unique_ptr<Hook>& hook) { return hook->Removed; });
		list.HasRemoved = false;
	}
}

} // namespace platform::core::internal
