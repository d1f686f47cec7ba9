#pragma once

#include "match/combat/weapons/BodyShape.h"

#include <functional>
#include <optional>

namespace Zarnok
{

/// Where a dying unit falls: away from its killer, turned to a free side when a wall is in the way.
namespace FallDirection
{

/// The side across the body (NONE stays NONE).
BodySide Opposite(BodySide side);
/// The next side round the body, clockwise seen from above (Front, Right, Back, Left), or the other way; NONE
/// counts as Front.
BodySide Neighbour(BodySide side, bool clockwise);
/// The animator's local fall direction (x, z) of a side: Front and NONE (0, 1), Back (0, -1), Left (-1, 0),
/// Right (1, 0).
struct Direction
{
	float X = 0.0f;
	float Z = 0.0f;
};
Direction LocalDirection(BodySide side);

/// The distance to the wall on a side, none when the side is free.
using WallProbe = std::function<std::optional<float>(BodySide side)>;
/// fall itself when free; else the first free side going round from it (clockwise when clockwise), else the
/// neighbour whose wall is farthest (fall itself when no wall is farther than 0).
BodySide Corrected(BodySide fall, bool clockwise, const WallProbe& wallAt);

} // namespace FallDirection

} // namespace Zarnok
