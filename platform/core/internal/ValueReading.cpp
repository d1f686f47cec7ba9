/*
 * Reads floats out of document values, writing to the caller's output only once every check has
 * passed, and builds the quoted and "expected, found" pieces of error messages.
 */
#include "platform/core/internal/ValueReading.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::core::internal
{

bool ReadFloat(const DocumentValue& value, float& out)
{
	if (!value.IsNumber())
	{
		return false;
	}
	double number = value.AsNumber();
	// The negated <= also refuses NaN, which fails every comparison, along with infinities and
	// numbers too large for a float.
	if (!(std::fabs(number) <= static_cast<double>(std::numeric_limits<float>::max())))
	{
		return false;
	}
	out = static_cast<float>(number);
	return true;
}

bool ReadFloats(const DocumentValue& value, float* out, size_t count)
{
	const auto& items = value.Items();
	if (!value.IsArray() || items.size() != count || count > MaxFloats)
	{
		return false;
	}
	// Items are collected here first, so a bad third item leaves out untouched.
	float read[MaxFloats] = {};
	for (size_t i = 0; i < count; ++i)
	{
		if (!ReadFloat(items[i], read[i]))
		{
			return false;
		}
	}
	std::copy(read, read + count, out);
	return true;
}

std::string Quoted(std::string_view text)
{
	std::string quoted;
	quoted.reserve(text.size() + 2);
	quoted += '\'';
	quoted += text;
	quoted += '\'';
	return quoted;
}

std::string Expected(std::string_view what, const DocumentValue& found)
{
	std::string text = "expected ";
	text += what;
	text += ", found ";
	if (found.IsArray())
	{
		text += "an array of " + std::to_string(found.Items().size()) + " items";
	}
	else
	{
		text += found.KindName();
	}
	return text;
}

} // namespace platform::core::internal
