#pragma once

#include "platform/math/Vector2.h"

namespace platform::math
{

/// Axis-aligned rectangle: position (x, y) of its minimum corner and its size. A negative width or height puts the
/// maximum edge below the minimum one; such a rect contains nothing. Equality is exact.
struct Rect
{
	float x = 0.0f;
	float y = 0.0f;
	float width = 0.0f;
	float height = 0.0f;

	constexpr Rect() = default;
	constexpr Rect(float inX, float inY, float inWidth, float inHeight)
		: x(inX)
		, y(inY)
		, width(inWidth)
		, height(inHeight)
	{
	}
	constexpr Rect(Vector2 position, Vector2 size) : x(position.x), y(position.y), width(size.x), height(size.y) {}

	static constexpr Rect Zero() { return {}; }
	/// The rect spanning [xMin, xMax] x [yMin, yMax].
	static constexpr Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax)
	{
		return {xMin, yMin, xMax - xMin, yMax - yMin};
	}

	constexpr float XMin() const { return x; }
	constexpr float YMin() const { return y; }
	constexpr float XMax() const { return x + width; }
	constexpr float YMax() const { return y + height; }
	constexpr Vector2 Position() const { return {x, y}; }
	constexpr Vector2 Size() const { return {width, height}; }
	constexpr Vector2 Min() const { return {XMin(), YMin()}; }
	constexpr Vector2 Max() const { return {XMax(), YMax()}; }
	constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }

	/// Moves the minimum edge and keeps the maximum edge where it is (so the size changes).
	constexpr void SetXMin(float value);
	constexpr void SetYMin(float value);
	/// Moves the maximum edge and keeps the minimum edge.
	constexpr void SetXMax(float value) { width = value - x; }
	constexpr void SetYMax(float value) { height = value - y; }
	constexpr void SetMin(Vector2 value);
	constexpr void SetMax(Vector2 value);
	constexpr void SetPosition(Vector2 value);
	constexpr void SetSize(Vector2 value);
	/// Moves the rect so its centre is value; the size is kept.
	constexpr void SetCenter(Vector2 value);

	/// True when XMin <= point.x < XMax and YMin <= point.y < YMax: the minimum edges are inside, the maximum
	/// edges outside, so rects that tile a plane claim each point once.
	constexpr bool Contains(Vector2 point) const
	{
		return point.x >= XMin() && point.x < XMax() && point.y >= YMin() && point.y < YMax();
	}
	/// True when the interiors share some area; rects that only touch along an edge or corner do not overlap.
	constexpr bool Overlaps(const Rect& other) const
	{
		return other.XMax() > XMin() && other.XMin() < XMax() && other.YMax() > YMin() && other.YMin() < YMax();
	}

	constexpr bool operator==(const Rect&) const = default;
};

constexpr void Rect::SetXMin(float value)
{
	const float xMax = XMax();
	x = value;
	width = xMax - x;
}
constexpr void Rect::SetYMin(float value)
{
	const float yMax = YMax();
	y = value;
	height = yMax - y;
}
constexpr void Rect::SetMin(Vector2 value)
{
	SetXMin(value.x);
	SetYMin(value.y);
}
constexpr void Rect::SetMax(Vector2 value)
{
	SetXMax(value.x);
	SetYMax(value.y);
}
constexpr void Rect::SetPosition(Vector2 value)
{
	x = value.x;
	y = value.y;
}
constexpr void Rect::SetSize(Vector2 value)
{
	width = value.x;
	height = value.y;
}
constexpr void Rect::SetCenter(Vector2 value)
{
	x = value.x - width * 0.5f;
	y = value.y - height * 0.5f;
}

} // namespace platform::math
