#pragma once

#include "platform/runtime/Enum.h"
#include "shared_logic/modules/records/JsonValue.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace TavrikLib::ServerShared
{

/// A definitions cell that cannot be read into its member; the message says why.
class DefsFormatError : public std::runtime_error
{
public:
	using std::runtime_error::runtime_error;
};

/// A decimal 32-bit integer: optional sign, blanks around allowed, no separators; std::nullopt otherwise.
std::optional<int32_t> TryParseInt32(std::string_view text);

/// The cell's text: a string unchanged, a number as written, true/false as "True"/"False". Throws DefsFormatError
/// for null, arrays and objects.
std::string CellText(Wire::JsonView cell);

/// Integer cell: empty text gives 0; otherwise a decimal integer with optional sign and blanks around, in the
/// 32-bit range. Throws DefsFormatError otherwise (also for null).
int32_t ReadIntCell(Wire::JsonView cell);

/// Float cell: every ',' becomes '.'; empty gives 0; otherwise optional sign, digits with at most one point and an
/// optional exponent, blanks around allowed. Throws DefsFormatError otherwise (also for null).
float ReadFloatCell(Wire::JsonView cell);

/// String cell: null gives "", anything else its text (see CellText).
std::string ReadStringCell(Wire::JsonView cell);

/// Boolean cell: a JSON boolean, or the text "true"/"false" in any letter case with blanks around; an empty text
/// gives false. Throws DefsFormatError otherwise.
bool ReadBoolCell(Wire::JsonView cell);

/// Array cells: a JSON array, or a string holding the JSON text of an array; null or an empty string gives an empty
/// array. Throws DefsFormatError for anything else or for elements of the wrong kind.
std::vector<std::string> ReadStringArrayCell(Wire::JsonView cell);
std::vector<int32_t> ReadIntArrayCell(Wire::JsonView cell);
std::vector<float> ReadFloatArrayCell(Wire::JsonView cell);

/// The values of enumeration T ordered as unsigned numbers (0 before any negative value), built once per type.
template <platform::runtime::DescribedEnum T>
class EnumValues
{
public:
	/// Number of distinct values.
	static std::size_t Count() { return Sorted().size(); }
	/// The distinct values, ascending as unsigned numbers.
	static std::span<const T> Values() { return Sorted(); }

private:
	static const std::vector<T>& Sorted()
	{
		static const std::vector<T> values = []
		{
			const auto& description = platform::runtime::EnumDescriptionOf<T>;
			std::vector<std::pair<uint64_t, T>> pairs;
			for (std::size_t i = 0; i < description.Values.size(); ++i)
			{
				pairs.emplace_back(description.Bits[i], description.Values[i]);
			}
			std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
			pairs.erase(std::unique(pairs.begin(), pairs.end(),
			                        [](const auto& a, const auto& b) { return a.first == b.first; }),
			            pairs.end());
			std::vector<T> sorted;
			for (const auto& pair : pairs)
			{
				sorted.push_back(pair.second);
			}
			return sorted;
		}();
		return values;
	}
};

/// Enumeration cell: empty text gives the first of EnumValues<T>; otherwise a member name (case-sensitive) or a
/// decimal number. Throws DefsFormatError for null, an unknown name, or an empty text of an empty enumeration.
template <platform::runtime::DescribedEnum T>
T ReadEnumCell(Wire::JsonView cell)
{
	const std::string text = CellText(cell);
	if (text.empty())
	{
		if (EnumValues<T>::Count() == 0)
		{
			throw DefsFormatError("empty value for an enumeration without members");
		}
		return EnumValues<T>::Values()[0];
	}
	if (const auto value = platform::runtime::EnumParse<T>(text, false))
	{
		return *value;
	}
	throw DefsFormatError("'" + text + "' is not a value of the enumeration");
}

} // namespace TavrikLib::ServerShared
