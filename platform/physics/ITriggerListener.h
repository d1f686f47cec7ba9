#pragma once

namespace platform::physics
{

class Collider;

/// Implemented by components that want trigger notices. When a trigger collider and another collider on
/// colliding layers start or stop overlapping, every listener component on either object hears it, with the
/// other object's collider, in the physics step after each fixed update. Each enter is matched by at most one exit:
/// a collider that is disabled, deactivated or destroyed while inside gives none.
class ITriggerListener
{
public:
	virtual ~ITriggerListener() = default;
	virtual void OnTriggerEnter(Collider& /*other*/) {}
	virtual void OnTriggerExit(Collider& /*other*/) {}
};

} // namespace platform::physics
