#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

#include <array>
#include <optional>

namespace Zarnok
{

enum class BodySide
{
	NONE = 0,
	Back = 1,
	Front = 2,
	Left = 3,
	Right = 4,
};

/// The named sides of the space around a unit (front, back, left, right), so that hits can react to the
/// direction they come from. Main thread only.
class BodyShape final : public platform::core::Component
{
public:
	struct SideConfig
	{
		/// Degrees clockwise from the body's forward.
		float Axis = 0.0f;
		/// Degrees.
		float Span = 180.0f;
		BodySide Id = BodySide::NONE;
	};

	/// Four quarters: the back first, so that it wins its boundaries.
	std::array<SideConfig, 4> sides{{{180.0f, 90.0f, BodySide::Back},
	                                 {0.0f, 90.0f, BodySide::Front},
	                                 {90.0f, 90.0f, BodySide::Right},
	                                 {-90.0f, 90.0f, BodySide::Left}}};

	/// The first side (in array order) whose span holds the bearing of position from the body; none when none
	/// does.
	std::optional<BodySide> TryEvaluatePosition(platform::math::Vector3 position) const;
};

} // namespace Zarnok
