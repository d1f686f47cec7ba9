/*
 * Starts a scene's load and unload as routines on the controller. Both routines are virtual, so a
 * derived controller supplies its own steps while callers wait on the same kind of handle.
 */
#include "shell/core/SceneController.h"

#include "platform/core/DocumentTypes.h"

namespace Zarnok
{

void SceneController::RegisterTypes()
{
	static const bool registered = []
	{
		platform::core::DocumentTypes::RegisterComponent<SceneController>("SceneController", "Zarnok.SceneController");
		return true;
	}();
	(void)registered;
}

platform::core::RoutineHandle SceneController::Load()
{
	return StartRoutine(LoadRoutine());
}

platform::core::RoutineHandle SceneController::Unload()
{
	return StartRoutine(UnloadRoutine());
}

platform::core::Routine SceneController::LoadRoutine()
{
	// Written on every load, so a second load does not keep showing the earlier Success.
	loadStatus = SceneLoadStatus::InProgress;
	co_await platform::core::WaitFrame{};
	loadStatus = SceneLoadStatus::Success;
}

platform::core::Routine SceneController::UnloadRoutine()
{
	co_await platform::core::WaitFrame{};
}

} // namespace Zarnok
