#pragma once

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

#include <cstdint>

namespace Zarnok
{

enum class SceneLoadStatus : int32_t
{
	InProgress = 0,
	Success = 1,
	Fail = 2,
};

/// The one controller of a scene: its load routine runs behind the scene-loading window when the scene opens, its
/// unload routine before the next scene loads. Main thread.
class SceneController : public platform::core::Component
{
public:
	/// Registers the component for scene documents ("SceneController"). Once per process.
	static void RegisterTypes();

	SceneLoadStatus LoadStatus() const { return loadStatus; }

	/// Starts the load routine on this controller; the handle to wait on.
	platform::core::RoutineHandle Load();
	/// Starts the unload routine on this controller; the handle to wait on.
	platform::core::RoutineHandle Unload();

	virtual void OnLoadSucceded() {}
	virtual void OnLoadFailed() {}
	virtual void OnUnloaded() {}

protected:
	/// One frame, then Success.
	virtual platform::core::Routine LoadRoutine();
	/// One frame.
	virtual platform::core::Routine UnloadRoutine();

	void SetLoadStatus(SceneLoadStatus status) { loadStatus = status; }

private:
	SceneLoadStatus loadStatus = SceneLoadStatus::InProgress;
};

} // namespace Zarnok
