#pragma once

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

#include <cstdint>

namespace Zarnok
{

/// Where a scene's load stands.
enum class SceneLoadStatus : std::uint8_t
{
	InProgress = 0,
	Success = 1,
	Fail = 2,
};

/// The controller of one scene, driven by the scene switcher: its load routine runs behind the loading window and
/// ends with a status, its unload routine runs before the next scene loads. The base loads in one frame and
/// unloads in one frame. Main thread only.
class SceneController : public platform::core::Component
{
public:
	SceneLoadStatus LoadStatus() const { return loadStatus; }

	/// Starts LoadRoutine on this component; the handle ends with it.
	platform::core::RoutineHandle Load() { return StartRoutine(LoadRoutine()); }
	/// Starts UnloadRoutine on this component.
	platform::core::RoutineHandle Unload() { return StartRoutine(UnloadRoutine()); }

	virtual void OnLoadSucceded() {}
	virtual void OnLoadFailed() {}
	virtual void OnUnloaded() {}

protected:
	/// Sets InProgress, waits a frame, sets Success.
	virtual platform::core::Routine LoadRoutine();
	/// Waits a frame.
	virtual platform::core::Routine UnloadRoutine();

	void SetLoadStatus(SceneLoadStatus status) { loadStatus = status; }

private:
	SceneLoadStatus loadStatus = SceneLoadStatus::InProgress;
};

} // namespace Zarnok
