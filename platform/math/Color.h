#pragma once

#include "platform/math/Color32.h"
#include "platform/math/Mathf.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform::math
{

/// RGBA colour with float channels, nominally 0..1 (values outside are kept; HDR colours exceed 1). Equality is
/// approximate: the squared distance of the four channels below 1e-10.
struct Color
{
	float r = 0.0f;
	float g = 0.0f;
	float b = 0.0f;
	float a = 0.0f;

	constexpr Color() = default;
	constexpr Color(float inR, float inG, float inB, float inA) : r(inR), g(inG), b(inB), a(inA) {}
	/// Opaque colour (alpha 1).
	constexpr Color(float inR, float inG, float inB) : r(inR), g(inG), b(inB), a(1.0f) {}
	/// Each byte / 255.
	constexpr Color(Color32 c)
		: r(static_cast<float>(c.r) / 255.0f)
		, g(static_cast<float>(c.g) / 255.0f)
		, b(static_cast<float>(c.b) / 255.0f)
		, a(static_cast<float>(c.a) / 255.0f)
	{
	}
	/// Each channel clamped to 0..1, times 255, rounded half to even (NaN gives 0).
	explicit operator Color32() const;

	static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
	static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
	static constexpr Color Red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
	static constexpr Color Green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
	static constexpr Color Blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
	/// The engine's warm yellow (1, 0.92, 0.016), not pure (1, 1, 0).
	static constexpr Color Yellow() { return {1.0f, 0.921568632f, 0.0156862754f, 1.0f}; }
	static constexpr Color Cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
	static constexpr Color Magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
	static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
	static constexpr Color Grey() { return Gray(); }
	/// Transparent black (0, 0, 0, 0).
	static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

	/// This colour with alpha replaced.
	constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

	/// Channel-wise a + (b - a) * t with t clamped to [0, 1].
	static constexpr Color Lerp(Color a, Color b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
	static constexpr Color LerpUnclamped(Color a, Color b, float t)
	{
		return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
	}

	/// "RRGGBBAA" in upper-case hex of the Color32 conversion (clamped and rounded), no "#".
	std::string ToHex() const;
	/// Parses "RRGGBB" (alpha 255) or "RRGGBBAA", either case, with or without a leading "#". nullopt for any other
	/// length or a non-hex digit.
	static std::optional<Color> FromHex(std::string_view text);
};

constexpr Color operator+(Color a, Color b)
{
	return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
constexpr Color operator-(Color a, Color b)
{
	return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}
/// Channel-wise product (tinting).
constexpr Color operator*(Color a, Color b)
{
	return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
constexpr Color operator*(Color a, float d)
{
	return {a.r * d, a.g * d, a.b * d, a.a * d};
}
constexpr Color operator*(float d, Color a)
{
	return {a.r * d, a.g * d, a.b * d, a.a * d};
}
constexpr Color operator/(Color a, float d)
{
	return {a.r / d, a.g / d, a.b / d, a.a / d};
}
/// True when the squared distance of the channels is below 1e-10.
constexpr bool operator==(Color a, Color b)
{
	const Color d = a - b;
	return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < 1e-10f;
}

} // namespace platform::math
