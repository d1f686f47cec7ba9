#pragma once

#include "platform/math/Vector2.h"
#include "platform/math/Vector2Int.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector3Int.h"

namespace OlvernLib::Utilities
{

namespace VectorUtilsDetail
{
/// min below min, else max above max, else value: min wins when min > max.
constexpr float ClampLowFirst(float value, float min, float max)
{
	return value < min ? min : (value > max ? max : value);
}
/// 0 when a == b, else (position - a) / (b - a) clamped to 0..1.
constexpr float InverseLerpOrZero(float a, float b, float position)
{
	return a == b ? 0.0f : ClampLowFirst((position - a) / (b - a), 0.0f, 1.0f);
}
} // namespace VectorUtilsDetail

/// Component-wise helpers of 2D vectors.
struct Vector2Utils
{
	using Vector2 = platform::math::Vector2;
	using Vector2Int = platform::math::Vector2Int;

	static constexpr Vector2 ComponentMult(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
	/// No guard against zero components.
	static constexpr Vector2 ComponentDiv(Vector2 a, Vector2 b) { return {a.x / b.x, a.y / b.y}; }
	/// Both components approximately equal.
	static bool Approximately(Vector2 a, Vector2 b);
	static constexpr Vector2 Uniform(float value) { return {value, value}; }
	/// Nearest integers, halves to even; out-of-range components saturate, NaN gives 0.
	static Vector2Int RoundToInt(Vector2 value) { return Vector2Int::RoundToInt(value); }
	/// Per component: 0 when a == b, else the clamped inverse interpolation.
	static constexpr Vector2 InverseLerp(Vector2 a, Vector2 b, Vector2 position)
	{
		return {VectorUtilsDetail::InverseLerpOrZero(a.x, b.x, position.x),
		        VectorUtilsDetail::InverseLerpOrZero(a.y, b.y, position.y)};
	}
	static constexpr Vector2 Clamp01(Vector2 value) { return Clamp(value, 0.0f, 1.0f); }
	/// Each component clamped, the lower bound tested first.
	static constexpr Vector2 Clamp(Vector2 value, float min, float max)
	{
		return Clamp(value, Uniform(min), Uniform(max));
	}
	static constexpr Vector2 Clamp(Vector2 value, Vector2 min, Vector2 max)
	{
		return {VectorUtilsDetail::ClampLowFirst(value.x, min.x, max.x),
		        VectorUtilsDetail::ClampLowFirst(value.y, min.y, max.y)};
	}
	static constexpr Vector2 Abs(Vector2 value)
	{
		return {value.x < 0.0f ? -value.x : value.x, value.y < 0.0f ? -value.y : value.y};
	}
};

/// Component-wise helpers of 3D vectors.
struct Vector3Utils
{
	using Vector3 = platform::math::Vector3;
	using Vector3Int = platform::math::Vector3Int;

	static constexpr Vector3 ComponentMult(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
	static constexpr Vector3 ComponentMult(Vector3 a, Vector3Int b) { return ComponentMult(a, ToFloat(b)); }
	static constexpr Vector3 ComponentMult(Vector3Int a, Vector3 b) { return ComponentMult(ToFloat(a), b); }
	/// 32-bit products, wrapping on overflow.
	static constexpr Vector3Int ComponentMult(Vector3Int a, Vector3Int b)
	{
		return {WrapMult(a.x, b.x), WrapMult(a.y, b.y), WrapMult(a.z, b.z)};
	}
	/// No guard against zero components.
	static constexpr Vector3 ComponentDiv(Vector3 a, Vector3 b) { return {a.x / b.x, a.y / b.y, a.z / b.z}; }
	/// All three components approximately equal.
	static bool Approximately(Vector3 a, Vector3 b);
	static constexpr Vector3 Uniform(float value) { return {value, value, value}; }
	static constexpr Vector3 Center(Vector3 a, Vector3 b)
	{
		return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f};
	}
	/// Nearest integers, halves to even; out-of-range components saturate, NaN gives 0.
	static Vector3Int RoundToInt(Vector3 value) { return Vector3Int::RoundToInt(value); }
	/// Unit vector along the part of referenceAxis perpendicular to a - b; zero when a == b or the axis is parallel.
	static Vector3 Perpendicular(Vector3 a, Vector3 b, Vector3 referenceAxis);
	/// Per component: 0 when a == b, else the clamped inverse interpolation.
	static constexpr Vector3 InverseLerp(Vector3 a, Vector3 b, Vector3 position)
	{
		return {VectorUtilsDetail::InverseLerpOrZero(a.x, b.x, position.x),
		        VectorUtilsDetail::InverseLerpOrZero(a.y, b.y, position.y),
		        VectorUtilsDetail::InverseLerpOrZero(a.z, b.z, position.z)};
	}
	static constexpr Vector3 Clamp01(Vector3 value) { return Clamp(value, 0.0f, 1.0f); }
	/// Each component clamped, the lower bound tested first.
	static constexpr Vector3 Clamp(Vector3 value, float min, float max)
	{
		return Clamp(value, Uniform(min), Uniform(max));
	}
	static constexpr Vector3 Clamp(Vector3 value, Vector3 min, Vector3 max)
	{
		return {VectorUtilsDetail::ClampLowFirst(value.x, min.x, max.x),
		        VectorUtilsDetail::ClampLowFirst(value.y, min.y, max.y),
		        VectorUtilsDetail::ClampLowFirst(value.z, min.z, max.z)};
	}

private:
	static constexpr Vector3 ToFloat(Vector3Int v)
	{
		return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
	}
	static constexpr int WrapMult(int a, int b)
	{
		return static_cast<int>(static_cast<unsigned>(a) * static_cast<unsigned>(b));
	}
};

} // namespace OlvernLib::Utilities
