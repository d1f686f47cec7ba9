#pragma once

#include "platform/nav/NavMeshGeometry.h"

#include <array>

namespace platform::nav::scenes
{

/// Flat 80 m x 80 m ground centred on the origin with:
/// - a wall along z = 0 (1 m thick) from x = -40 to x = 20, leaving a gap from x = 20 to 40;
/// - a closed room (walls 1 m thick, inside 8 m x 8 m) centred on (-25, 0, 25);
/// - a solid 4 m x 4 m pillar centred on (25, 0, -20).
inline NavMeshGeometry MakeTestMap()
{
	NavMeshGeometry geometry;
	const std::array<math::Vector3, 4> ground{{{-40, 0, -40}, {-40, 0, 40}, {40, 0, 40}, {40, 0, -40}}};
	const std::array<int, 6> groundTriangles{0, 1, 2, 0, 2, 3};
	bool ok = geometry.AddTriangles(ground, groundTriangles, true);
	auto addWall = [&](math::Vector3 center, math::Vector3 size) {
		return geometry.AddBox({center, size * 0.5f, math::Quaternion::Identity(), false});
	};
	ok = ok && addWall({-10, 1.5f, 0}, {60, 3, 1});
	ok = ok && addWall({-25, 1.5f, 29.5f}, {10, 3, 1});
	ok = ok && addWall({-25, 1.5f, 20.5f}, {10, 3, 1});
	ok = ok && addWall({-29.5f, 1.5f, 25}, {1, 3, 8});
	ok = ok && addWall({-20.5f, 1.5f, 25}, {1, 3, 8});
	ok = ok && addWall({25, 1.5f, -20}, {4, 3, 4});
	if (!ok)
	{
		return {};
	}
	return geometry;
}

} // namespace platform::nav::scenes
