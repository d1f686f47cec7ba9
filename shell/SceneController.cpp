/*
 * Default routines for a scene: loading and unloading each take a single frame wait, and loading
 * cannot fail.
 */
#include "shell/SceneController.h"

namespace Zarnok
{

platform::core::Routine SceneController::LoadRoutine()
{
	loadStatus = SceneLoadStatus::InProgress;
	co_await platform::core::WaitFrame{};
	loadStatus = SceneLoadStatus::Success;
}

platform::core::Routine SceneController::UnloadRoutine()
{
	co_await platform::core::WaitFrame{};
}

} // namespace Zarnok
