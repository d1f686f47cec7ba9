#pragma once

#include "match/ai/effects/VisualEffect.h"
#include "platform/core/Handle.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <string_view>
#include <vector>

namespace platform::render
{
class TrailRenderer;
}

namespace Zarnok
{

/// Trails that follow a target: attached, the effect takes the target's pose every frame; detached, it stays where
/// the target last was and frees itself once its longest trail has faded. Game time. Main thread only.
class TrailEffect final : public VisualEffect
{
public:
	static constexpr std::string_view TypeName = "Zarnok.Effects.TrailEffect";

	/// Clears the trails and follows target from now on (nullptr: stays where it is).
	void Attach(platform::core::Transform* target);
	/// Stops following; the effect keeps the target's last pose and frees itself after its lifetime.
	void Detach();
	/// Multiplies every trail's width multiplier by mult.
	void ScaleWidthMult(float mult);
	/// Puts every trail's width multiplier back to its template's.
	void ResetWidthMult();
	/// Not attached now, attached in the previous frame.
	bool DetachedRecently() const { return !attached && lastAttached; }
	/// Seconds of the longest trail of the template.
	float Lifetime() const { return lifetime; }

	/// Activates, takes the target's pose, then clears the trails and starts them emitting.
	void Play() override;

protected:
	void Awake() override;
	void Update() override;

private:
	void FollowTarget();
	void DisableTrails();

	std::vector<platform::render::TrailRenderer*> trails;
	/// Each trail's width multiplier from the template, parallel to trails.
	std::vector<float> startWidths;
	platform::core::Handle<platform::core::Transform> target;
	platform::math::Vector3 lastTargetPosition;
	platform::math::Quaternion lastTargetRotation = platform::math::Quaternion::Identity();
	bool attached = false;
	bool lastAttached = false;
	float lifetime = 0.0f;
	float detachTime = 0.0f;
};

} // namespace Zarnok
