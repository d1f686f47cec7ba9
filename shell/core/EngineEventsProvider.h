#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Component.h"

namespace TavrikLib::Utils
{

/// Re-raises the engine's lifecycle and frame callbacks of its own object as events, for services that are not
/// components. Within a frame: fixed steps, update, late update. Events raised before anybody subscribed reach
/// nobody and are not replayed. OnGizmos is never raised: there is no editor on this platform.
class EngineEventsProvider final : public platform::core::Component
{
public:
	/// true when the application goes to the background, false when it returns.
	Event<bool> OnApplicationPaused;
	/// true when the application gains focus, false when it loses it.
	Event<bool> OnApplicationFocused;
	/// Once, when the component wakes.
	Event<> OnAwake;
	/// Each time the component becomes enabled.
	Event<> OnEnableEvent;
	/// Once, before the first update.
	Event<> OnStart;
	Event<> OnUpdate;
	/// At each fixed step, zero or more times per frame, before that frame's update.
	Event<> OnFixedUpdate;
	/// After every component's update.
	Event<> OnLateUpdate;
	/// Each time the component becomes disabled, also just before it is destroyed.
	Event<> OnDisableEvent;
	Event<> OnDestroyEvent;
	Event<> OnGizmos;

protected:
	void Awake() override { OnAwake.Raise(); }
	void OnEnable() override { OnEnableEvent.Raise(); }
	void Start() override { OnStart.Raise(); }
	void FixedUpdate() override { OnFixedUpdate.Raise(); }
	void Update() override { OnUpdate.Raise(); }
	void LateUpdate() override { OnLateUpdate.Raise(); }
	void OnDisable() override { OnDisableEvent.Raise(); }
	void OnDestroy() override { OnDestroyEvent.Raise(); }
	void OnApplicationPause(bool paused) override { OnApplicationPaused.Raise(paused); }
	void OnApplicationFocus(bool focused) override { OnApplicationFocused.Raise(focused); }
};

} // namespace TavrikLib::Utils
