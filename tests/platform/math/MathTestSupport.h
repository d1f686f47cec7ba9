#pragma once

#include "platform/math/Color.h"
#include "platform/math/Color32.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector2Int.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector3Int.h"
#include "platform/math/Vector4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <ostream>

// Readable failure output for the math types, and tolerance checks that say which values differed.
namespace platform::math
{

inline void PrintTo(Vector2 v, std::ostream* os)
{
	*os << "(" << v.x << ", " << v.y << ")";
}
inline void PrintTo(Vector3 v, std::ostream* os)
{
	*os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline void PrintTo(Vector4 v, std::ostream* os)
{
	*os << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}
inline void PrintTo(Vector2Int v, std::ostream* os)
{
	*os << "(" << v.x << ", " << v.y << ")";
}
inline void PrintTo(Vector3Int v, std::ostream* os)
{
	*os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline void PrintTo(Quaternion q, std::ostream* os)
{
	*os << "Quaternion(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
inline void PrintTo(Color32 c, std::ostream* os)
{
	*os << "Color32(" << +c.r << ", " << +c.g << ", " << +c.b << ", " << +c.a << ")";
}
inline void PrintTo(Color c, std::ostream* os)
{
	*os << "Color(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

} // namespace platform::math

namespace platform::math::testing
{

/// Passes when every component of actual is within tolerance of expected.
template <typename Vector>
::testing::AssertionResult Near(Vector actual, Vector expected, float tolerance = 1e-5f)
{
	for (int i = 0; i < static_cast<int>(sizeof(Vector) / sizeof(float)); ++i)
	{
		if (!(std::fabs(actual[i] - expected[i]) <= tolerance))
		{
			return ::testing::AssertionFailure() << ::testing::PrintToString(actual) << " is not within " << tolerance
			                                     << " of " << ::testing::PrintToString(expected);
		}
	}
	return ::testing::AssertionSuccess();
}

/// Passes when a and b turn the three axes to within tolerance of each other, whatever the signs of a and b.
inline ::testing::AssertionResult SameRotation(Quaternion a, Quaternion b, float tolerance = 1e-4f)
{
	for (const Vector3 axis : {Vector3::Right(), Vector3::Up(), Vector3::Forward()})
	{
		if (!Near(a * axis, b * axis, tolerance))
		{
			return ::testing::AssertionFailure()
			       << ::testing::PrintToString(a) << " and " << ::testing::PrintToString(b) << " turn "
			       << ::testing::PrintToString(axis) << " differently";
		}
	}
	return ::testing::AssertionSuccess();
}

} // namespace platform::math::testing
