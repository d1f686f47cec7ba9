#pragma once

#include "platform/core/FieldCodec.h"
#include "platform/core/FieldTraits.h"
#include "platform/math/Color32.h"

#include <string>

namespace platform::core
{

/// A byte colour, written as colours are ("#RRGGBB" or "#RRGGBBAA").
template <>
struct FieldTraits<math::Color32>
{
	static bool Read(const DocumentValue& value, math::Color32& out, const FieldReadContext& /*context*/,
	                 std::string& error)
	{
		math::Color color;
		if (!ReadPlainField(value, color, error))
		{
			return false;
		}
		out = static_cast<math::Color32>(color);
		return true;
	}
};

} // namespace platform::core
