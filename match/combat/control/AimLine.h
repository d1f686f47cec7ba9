#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

#include <cstdint>

namespace platform::core
{
class SceneObject;
class Transform;
} // namespace platform::core
namespace platform::render
{
class LineRenderer;
}

namespace Zarnok
{

/// A straight aim ray from startPoint along its forward: the line runs to the first collider of layerMask within
/// distance (triggers too; those of the carrier are passed through) or to its end, and aimObj marks the hit
/// aimOffset before it, shown only while something is hit. Updated after the frame's movement. Main thread only.
class AimLine final : public platform::core::Component
{
public:
	/// An aim line under parent starting at localStart along the parent's forward: a thin red line to the units,
	/// walls and ground of the map with a small red disc lying at the hit. Its distance is 0 until set.
	static AimLine& CreateUnder(platform::core::SceneObject& parent, platform::math::Vector3 localStart);

	/// Set on creation.
	platform::render::LineRenderer* lineRenderer = nullptr;
	platform::core::SceneObject* aimObj = nullptr;
	std::uint32_t layerMask = 0;
	platform::core::Transform* startPoint = nullptr;
	float distance = 0.0f;
	float aimOffset = 0.0f;
	/// The object carrying the line (its colliders and those below it, which the start may touch, are not hit); none:
	/// every collider counts.
	platform::core::Transform* carrier = nullptr;

	/// Casts the ray and places the line and the marker; with no distance neither shows.
	void Refresh();

protected:
	void LateUpdate() override;
};

} // namespace Zarnok
