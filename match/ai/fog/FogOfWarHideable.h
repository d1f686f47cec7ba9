#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

#include <span>
#include <vector>

namespace FOW
{

void RegisterFogOfWarComponentTypes();

class FogOfWarRevealer;

/// An object hidden unless a revealer reaches it. Enabling registers it hidden (every listener hears the state
/// once more); disabling unregisters it and freezes its last state without an event. Main thread only.
class FogOfWarHideable : public platform::core::Component
{
public:
	/// The cached position for a static hideable, else the live one.
	platform::math::Vector3 Position() const;
	bool IsStatic() const { return isStatic; }
	/// Read when the hideable is enabled.
	void SetIsStatic(bool value) { isStatic = value; }
	/// Radius of its disc on the ground plane.
	float Radius() const { return radius; }
	void SetRadius(float value) { radius = value; }
	bool IsHidden() const { return isHidden; }
	std::span<FogOfWarRevealer* const> SeenBy() const { return seenBy; }

	/// Raised with the new hidden state.
	Event<bool> onStateChanged;

	/// Announces the current state again.
	void Refresh();
	/// Re-caches the position of a static hideable.
	void UpdateStaticPosition();
	/// Called by revealers only.
	void AddRevealer(FogOfWarRevealer& revealer);
	/// Called by revealers only.
	void RemoveRevealer(FogOfWarRevealer& revealer);
	/// Drops every revealer without an event (the world is going away). Called by the world only.
	void ForgetRevealers();
	void RegisterHideable();
	void UnregisterHideable();

protected:
	/// Hook for derived hideables, before the event.
	virtual void OnStateChanges(bool /*hidden*/) {}

	void OnEnable() override;
	void OnDisable() override;

private:
	friend void RegisterFogOfWarComponentTypes();

	void SetHidden(bool value);

	bool isStatic = false;
	platform::math::Vector3 position;
	float radius = 0.5f;
	bool isHidden = false;
	std::vector<FogOfWarRevealer*> seenBy;
};

} // namespace FOW
