#pragma once

#include "libs/utils/MathUtils.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <algorithm>
#include <ranges>

namespace OlvernLib::Utilities
{

/// Lazy vertex sequences of the diagnostic figures on the ground plane (headings as in MathUtils). Each is a view
/// that computes one vertex per step and stores nothing.
struct DebugShapes
{
	using Vector3 = platform::math::Vector3;
	using Quaternion = platform::math::Quaternion;

	static constexpr int MinCircleSegments = 8;
	static constexpr int MinArcSegments = 2;

	/// n = max(subdivision, 8) points at headings i * 360 / n, i = 0 .. n - 1 (close it to draw).
	static auto Circle(Vector3 origin, float radius, int subdivision)
	{
		const int n = std::max(subdivision, MinCircleSegments);
		const float step = 360.0f / static_cast<float>(n);
		return std::views::iota(0, n) |
		       std::views::transform(
				   [=](int i) { return MathUtils::PositionOnCircle3D(origin, step * static_cast<float>(i), radius); });
	}

	/// origin, then n + 1 = max(subdivision, 2) + 1 arc points from facing - span / 2 to facing + span / 2.
	static auto Sector(Vector3 origin, float facing, float span, float radius, int subdivision)
	{
		const int n = std::max(subdivision, MinArcSegments);
		return std::views::iota(-1, n + 1) |
		       std::views::transform([=](int k)
		                             { return k < 0 ? origin : ArcPoint(origin, facing, span, radius, k, n); });
	}

	/// The outer arc k = 0 .. n, then the inner arc k = n .. 0; n = max(subdivision, 2).
	static auto RingSector(Vector3 origin, float facing, float span, float radiusInner, float radiusOuter,
	                       int subdivision)
	{
		const int n = std::max(subdivision, MinArcSegments);
		return std::views::iota(0, 2 * (n + 1)) |
		       std::views::transform(
				   [=](int i)
				   {
					   return i <= n ? ArcPoint(origin, facing, span, radiusOuter, i, n)
			                         : ArcPoint(origin, facing, span, radiusInner, 2 * n + 1 - i, n);
				   });
	}

	/// The corners (hx, hy), (-hx, hy), (-hx, -hy), (hx, -hy) on the ground plane, turned by rotation, about center.
	static auto Rectangle(Vector3 center, platform::math::Vector2 size, Quaternion rotation)
	{
		const float hx = size.x / 2.0f;
		const float hy = size.y / 2.0f;
		return std::views::iota(0, 4) | std::views::transform(
											[=](int i)
											{
												const float sx = (i == 0 || i == 3) ? hx : -hx;
												const float sz = i < 2 ? hy : -hy;
												return center + rotation * Vector3{sx, 0.0f, sz};
											});
	}

	/// start, then n = max(subdivision, 2) curve points at k / n, k = 1 .. n (an open line).
	static auto QuadLine(Vector3 start, Vector3 arc, Vector3 end, int subdivision)
	{
		const int n = std::max(subdivision, MinArcSegments);
		return std::views::iota(0, n + 1) |
		       std::views::transform(
				   [=](int k)
				   { return k == 0 ? start : MathUtils::PositionOnQuadCurve(start, arc, end, Fraction(k, n)); });
	}

private:
	static float Fraction(int k, int n)
	{
		return std::clamp(static_cast<float>(k) / static_cast<float>(n), 0.0f, 1.0f);
	}

	static Vector3 ArcPoint(Vector3 origin, float facing, float span, float radius, int k, int n)
	{
		const float a0 = facing - span / 2.0f;
		const float a1 = facing + span / 2.0f;
		const float heading = k == n ? a1 : a0 + (a1 - a0) * Fraction(k, n);
		return MathUtils::PositionOnCircle3D(origin, heading, radius);
	}
};

} // namespace OlvernLib::Utilities
