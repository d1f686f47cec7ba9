/*
 * Chooses a fall side with functions that keep no state. A caller passes the Opposite of the
 * killer's side to Corrected, which walks round the body with Neighbour and asks the probe about
 * walls, then turns the result into animator values with LocalDirection.
 */
#include "match/combat/weapons/FallDirection.h"

namespace Zarnok::FallDirection
{

BodySide Opposite(BodySide side)
{
	switch (side)
	{
		case BodySide::Front:
			return BodySide::Back;
		case BodySide::Back:
			return BodySide::Front;
		case BodySide::Left:
			return BodySide::Right;
		case BodySide::Right:
			return BodySide::Left;
		case BodySide::NONE:
			break;
	}
	return BodySide::NONE;
}

BodySide Neighbour(BodySide side, bool clockwise)
{
	switch (side)
	{
		case BodySide::Right:
			return clockwise ? BodySide::Back : BodySide::Front;
		case BodySide::Back:
			return clockwise ? BodySide::Left : BodySide::Right;
		case BodySide::Left:
			return clockwise ? BodySide::Front : BodySide::Back;
		case BodySide::Front:
		case BodySide::NONE:
			break;
	}
	return clockwise ? BodySide::Right : BodySide::Left;
}

Direction LocalDirection(BodySide side)
{
	switch (side)
	{
		case BodySide::Back:
			return {0.0f, -1.0f};
		case BodySide::Left:
			return {-1.0f, 0.0f};
		case BodySide::Right:
			return {1.0f, 0.0f};
		case BodySide::Front:
		case BodySide::NONE:
			break;
	}
	return {0.0f, 1.0f};
}

BodySide Corrected(BodySide fall, bool clockwise, const WallProbe& wallAt)
{
	if (!wallAt(fall).has_value())
	{
		return fall;
	}
	// NONE has to become Front: Neighbour never returns NONE, so a walk started from it would not
	// end.
	const BodySide start = fall == BodySide::NONE ? BodySide::Front : fall;
	BodySide farthest = fall;
	float farthestOffset = 0.0f;
	for (BodySide side = Neighbour(start, clockwise); side != start; side = Neighbour(side, clockwise))
	{
		const std::optional<float> offset = wallAt(side);
		if (!offset.has_value())
		{
			return side;
		}
		// A tie keeps the earlier side. From Back clockwise, with walls at Left 0.5, Front 1.5 and
		// Right 1.2, Front wins.
		if (*offset > farthestOffset)
		{
			farthest = side;
			farthestOffset = *offset;
		}
	}
	return farthest;
}

} // namespace Zarnok::FallDirection
