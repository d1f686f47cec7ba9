/*
 * Builds changed copies of a colour; the argument is taken by value, so the caller's colour stays
 * as it was.
 */
#pragma once

#include "platform/math/Color.h"

namespace OlvernLib::Extensions
{

/// The colour with the named channels replaced, arguments in the order of the name.
struct ColorExtensions
{
	using Color = platform::math::Color;

	// Results are listed in the order r, g, b, a, whichever channels are replaced; the others come
	// from c. No range check is made here.
	static constexpr Color WithR(Color c, float r) { return {r, c.g, c.b, c.a}; }
	static constexpr Color WithRG(Color c, float r, float g) { return {r, g, c.b, c.a}; }
	static constexpr Color WithRB(Color c, float r, float b) { return {r, c.g, b, c.a}; }
	// The channel arguments are plain floats, so swapping r and a compiles silently and gives a
	// different colour.
	static constexpr Color WithRA(Color c, float r, float a) { return {r, c.g, c.b, a}; }
	static constexpr Color WithRGB(Color c, float r, float g, float b) { return {r, g, b, c.a}; }
	static constexpr Color WithG(Color c, float g) { return {c.r, g, c.b, c.a}; }
	static constexpr Color WithGB(Color c, float g, float b) { return {c.r, g, b, c.a}; }
	static constexpr Color WithGA(Color c, float g, float a) { return {c.r, g, c.b, a}; }
	static constexpr Color WithB(Color c, float b) { return {c.r, c.g, b, c.a}; }
	static constexpr Color WithBA(Color c, float b, float a) { return {c.r, c.g, b, a}; }
	static constexpr Color WithA(Color c, float a) { return {c.r, c.g, c.b, a}; }
};

} // namespace OlvernLib::Extensions
