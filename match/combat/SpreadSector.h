#pragma once

#include "platform/core/Component.h"
#include "platform/core/Gradient.h"
#include "platform/math/Color.h"
#include "platform/physics/PhysicsTypes.h"

#include <cstdint>
#include <vector>

namespace platform::core
{
class SceneObject;
class Transform;
} // namespace platform::core
namespace platform::render
{
class Disc;
}

namespace Zarnok
{

/// The fan drawn on the ground in front of the hero while it aims or attacks: its opening is the spread angle, its
/// length the reach (cut short when every ray of the fan is blocked), its colour whether an attack is wanted. The
/// fill is a pie disc under fillContainer, whose local +y points along startPoint's forward; the container is
/// scaled by the current length. The fade runs also while disabled. Main thread only.
class SpreadSector final : public platform::core::Component
{
public:
	SpreadSector();

	/// A sector under parent casting from startPoint: a translucent fan on the ground, white at rest and red when
	/// an attack is wanted, cut by the map's walls (layer "Default"), with rays every 5 degrees. Disabled until
	/// enabled.
	static SpreadSector& CreateUnder(platform::core::SceneObject& parent, platform::core::Transform& startPoint);

	/// Set on the object template.
	platform::render::Disc* fill = nullptr;
	platform::core::Transform* fillContainer = nullptr;
	platform::core::Transform* startPoint = nullptr;
	/// Degrees between rays; 0 switches the update off (as does a max distance of 0).
	float rayAngleStep = 0.0f;
	std::uint32_t layerMaskDistCut = 0;
	platform::physics::QueryTriggerInteraction triggerDistCut = platform::physics::QueryTriggerInteraction::Ignore;
	/// How far in front of the farthest hit the fan ends when every ray hits.
	float hitOffset = 0.0f;
	/// Per second.
	float distanceDamping = 1.0f;
	float colorDamping = 1.0f;
	float colorFadeDamping = 1.0f;
	/// Attack colour factor 0..1 to fill colour.
	platform::core::Gradient gradient;

	void SetAngle(float angle);
	/// The new reach; the current length moves toward it in the updates.
	void SetDistance(float distance);
	/// The new reach, at once.
	void SetDistanceNow(float distance);
	/// Disabling sets the attack colour factor to 0 and the target alpha to 0: the fill fades out.
	void Enable(bool value);
	void SetAttackColorCof(float value);

	bool Enabled() const { return enabled; }
	float SpreadAngle() const { return spreadAngle; }
	float MaxDistance() const { return maxDistance; }
	float TargetDistance() const { return targetDistance; }
	float Distance() const { return distance; }
	platform::math::Color FillColor() const { return fillColor; }
	/// Rays of the last fan that hit, and whether every ray did.
	int NotEmptyHitsCount() const { return notEmptyHitsCount; }
	bool AllHit() const { return allHit; }

	/// One frame of deltaTime seconds.
	void Step(float deltaTime);

protected:
	void Update() override;

private:
	void ColorStep(float deltaTime);
	void RedrawBorders();

	float spreadAngle = 0.0f;
	float maxDistance = 0.0f;
	float targetDistance = 0.0f;
	float distance = 0.0f;
	platform::math::Color fillColor = platform::math::Color::Clear();
	platform::math::Color targetFillColor = platform::math::Color::Clear();
	bool enabled = false;
	std::vector<platform::physics::RaycastHit> hitsBuffer;
	int notEmptyHitsCount = 0;
	bool allHit = false;
	float maxHitDistance = 0.0f;
};

} // namespace Zarnok
