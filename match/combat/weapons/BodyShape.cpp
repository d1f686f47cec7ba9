/*
 * Names the side of a body a point lies on by comparing its bearing with each side's axis, turned
 * by the body's heading.
 */
#include "match/combat/weapons/BodyShape.h"

#include "libs/utils/MathUtils.h"
#include "platform/core/Transform.h"

#include <cmath>

namespace Zarnok
{

std::optional<BodySide> BodyShape::TryEvaluatePosition(platform::math::Vector3 position) const
{
	using OlvernLib::Utilities::MathUtils;
	const float heading = MathUtils::AbsoluteSignedAngleXZ(GetTransform());
	const float bearing = MathUtils::AbsoluteSignedAngleXZ(GetTransform().Position(), position);
	for (const SideConfig& side : sides)
	{
		// Folded into (-180, 180].
		float delta = std::fmod(bearing - (heading + side.Axis), 360.0f);
		// With heading 0 and bearing -170, the back axis gives -350, which folds to 10 and lies
		// within 45.
		if (delta > 180.0f)
		{
			delta -= 360.0f;
		}
		else if (delta <= -180.0f)
		{
			delta += 360.0f;
		}
		if (std::fabs(delta) <= side.Span / 2.0f)
		{
			return side.Id;
		}
	}
	return std::nullopt;
}

} // namespace Zarnok
