/*
 * Compares vectors per component and builds a perpendicular direction.
 */
#include "libs/utils/VectorUtils.h"

#include "platform/math/Mathf.h"

namespace OlvernLib::Utilities
{

using platform::math::Mathf;

bool Vector2Utils::Approximately(Vector2 a, Vector2 b)
{
	return Mathf::Approximately(a.x, b.x) && Mathf::Approximately(a.y, b.y);
}

bool Vector3Utils::Approximately(Vector3 a, Vector3 b)
{
	return Mathf::Approximately(a.x, b.x) && Mathf::Approximately(a.y, b.y) && Mathf::Approximately(a.z, b.z);
}

Vector3Utils::Vector3 Vector3Utils::Perpendicular(Vector3 a, Vector3 b, Vector3 referenceAxis)
{
	const Vector3 d = a - b;
	// The double cross product points against the wanted direction, hence the negative scale
	// below: d (1,0,0) and axis (0,1,0) give n (0,-1,0) and the result (0,1,0).
	const Vector3 n = Vector3::Cross(d, Vector3::Cross(d, referenceAxis));
	const float length = n.Magnitude();
	return length > 0.00001f ? n * (-1.0f / length) : Vector3{};
}

} // namespace OlvernLib::Utilities
