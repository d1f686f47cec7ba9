#pragma once

#include "match/ai/effects/VisualEffect.h"
#include "platform/core/AnimationCurve.h"
#include "platform/core/Gradient.h"
#include "platform/math/Vector3.h"

#include <string_view>

namespace platform::render
{
class LineRenderer;
}

namespace Zarnok
{

/// The visible trace of a bullet: a line from where it was fired to the moving bullet, widening and fading from
/// the moment it is played. After its bullet detaches it it stays at the finish point and frees itself lifeTime
/// seconds later. Game time. Main thread only.
class BulletTraceEffect final : public VisualEffect
{
public:
	static constexpr std::string_view TypeName = "Zarnok.Effects.BulletTraceEffect";

	/// Seconds of the fade; set on the template. [Limit: > 0; 0 or less fades at once]
	float lifeTime = 0.2f;
	float startWidthMult = 1.0f;
	float endWidthMult = 1.5f;
	/// Opacity by normalized time; set on the template (empty: fully opaque).
	platform::core::AnimationCurve fadeCurve;

	/// Follows target (may be nullptr: the line stays at start) from start.
	void Setup(platform::core::Transform* target, platform::math::Vector3 start);
	/// Stops following and ends the line at finish.
	void Detach(platform::math::Vector3 finish);
	/// 0 while following; then seconds since the play over lifeTime, in [0, 1].
	float NormalizedTime() const;

	void Play() override;

protected:
	void Awake() override;
	void LateUpdate() override;

private:
	platform::render::LineRenderer* line = nullptr;
	platform::core::Handle<platform::core::Transform> target;
	bool following = false;
	float playTime = 0.0f;
	float detachTime = 0.0f;
	platform::core::Gradient startGradient;
};

} // namespace Zarnok
