/*
 * Converts JSON cells of definition tables into C++ values. Scalars other than booleans go through
 * CellText, so a number and a string with the same digits are read alike; array readers apply the
 * scalar readers to each element. Input that does not fit throws DefsFormatError rather than
 * falling back to a default, while an empty string reads as 0, false, an empty text or an empty
 * array.
 */
#include "shared_logic/modules/records/DefsConverters.h"

#include "platform/runtime/Trim.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace TavrikLib::ServerShared
{
namespace
{
bool IsDigit(char c)
{
	return c >= '0' && c <= '9';
}

/// Sign, digits with at most one point (at least one digit), optional exponent with sign and digits.
bool IsPlainNumber(std::string_view text)
{
	// Accepts "-1.5e3", ".5" and "5."; refuses "." for having no digit, "1e" for an empty
	// exponent, and "1.2.3" because the scan stops at the second point and the final length test
	// fails.
	std::size_t pos = 0;
	if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
	{
		++pos;
	}
	std::size_t digits = 0;
	bool point = false;
	for (; pos < text.size(); ++pos)
	{
		if (IsDigit(text[pos]))
		{
			++digits;
		}
		else if (text[pos] == '.' && !point)
		{
			point = true;
		}
		else
		{
			break;
		}
	}
	if (digits == 0)
	{
		return false;
	}
	if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E'))
	{
		++pos;
		if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
		{
			++pos;
		}
		const std::size_t exponentStart = pos;
		while (pos < text.size() && IsDigit(text[pos]))
		{
			++pos;
		}
		if (pos == exponentStart)
		{
			return false;
		}
	}
	return pos == text.size();
}

std::string Quoted(std::string_view text)
{
	return "'" + std::string(text) + "'";
}

template <class T, class ReadElement>
std::vector<T> ReadArrayElements(Wire::JsonView array, ReadElement readElement)
{
	if (array.Kind() != Wire::JsonKind::Array)
	{
		throw DefsFormatError(array.DumpCompact() + " is not an array");
	}
	std::vector<T> values;
	values.reserve(array.Size());
	for (std::size_t i = 0; i < array.Size(); ++i)
	{
		values.push_back(readElement(array.Element(i)));
	}
	return values;
}

// Takes an array either directly or as JSON text in a string, so [1,2] and "[1,2]" give the same
// result. Null and the empty string give an empty vector.
template <class T, class ReadElement>
std::vector<T> ReadArrayCell(Wire::JsonView cell, ReadElement readElement)
{
	if (cell.IsNull())
	{
		return {};
	}
	if (cell.Kind() == Wire::JsonKind::String)
	{
		const std::string_view text = cell.AsString();
		if (text.empty())
		{
			return {};
		}
		// Declared outside the try block because the view read below needs the document alive.
		Wire::JsonDocument inner;
		try
		{
			inner = Wire::JsonDocument::Parse(text);
		}
		catch (const Wire::JsonError& error)
		{
			throw DefsFormatError(Quoted(text) + " is not a JSON array: " + error.what());
		}
		// Only one level of text is unwrapped: a string whose content parses to null or to another
		// string throws as not being an array.
		return ReadArrayElements<T>(inner.View(), readElement);
	}
	return ReadArrayElements<T>(cell, readElement);
}

void RejectNull(Wire::JsonView cell, std::string_view target)
{
	// Checked ahead of CellText so that the message names the wanted type.
	if (cell.IsNull())
	{
		throw DefsFormatError("null cannot be read as " + std::string(target));
	}
}
} // namespace

std::string CellText(Wire::JsonView cell)
{
	switch (cell.Kind())
	{
		case Wire::JsonKind::String:
			return std::string(cell.AsString());
		case Wire::JsonKind::Bool:
			// A boolean becomes a word, so ReadIntCell and ReadFloatCell refuse it instead of
			// reading 0 or 1.
			return cell.AsBool() ? "True" : "False";
		case Wire::JsonKind::Integer:
		case Wire::JsonKind::Float:
			return cell.DumpCompact();
		case Wire::JsonKind::Null:
			throw DefsFormatError("null has no text");
		case Wire::JsonKind::Array:
		case Wire::JsonKind::Object:
			break;
	}
	throw DefsFormatError(cell.DumpCompact() + " is not a single value");
}

std::optional<int32_t> TryParseInt32(std::string_view text)
{
	text = platform::runtime::TrimAsciiWhitespace(text);
	// std::from_chars takes no leading plus, so it is removed here. The minus test then stops
	// "+-5" from being read as -5.
	if (!text.empty() && text.front() == '+')
	{
		text.remove_prefix(1);
		if (!text.empty() && text.front() == '-')
		{
			return std::nullopt;
		}
	}
	int32_t value = 0;
	const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
	// The end test refuses trailing characters: "12a" and "3.0" both stop early. A value beyond 32
	// bits sets error.
	if (text.empty() || error != std::errc{} || end != text.data() + text.size())
	{
		return std::nullopt;
	}
	return value;
}

int32_t ReadIntCell(Wire::JsonView cell)
{
	RejectNull(cell, "an integer");
	const std::string raw = CellText(cell);
	// Only a completely empty text means 0; one made of blanks is trimmed to nothing in
	// TryParseInt32 and throws.
	if (raw.empty())
	{
		return 0;
	}
	if (const std::optional<int32_t> value = TryParseInt32(raw))
	{
		return *value;
	}
	throw DefsFormatError(Quoted(raw) + " is not a 32-bit integer");
}

float ReadFloatCell(Wire::JsonView cell)
{
	RejectNull(cell, "a float");
	std::string raw = CellText(cell);
	// A decimal comma is read as a point, so "1,5" gives 1.5. There are no thousands separators:
	// "1,234.5" ends up with two points and is refused.
	for (char& c : raw)
	{
		if (c == ',')
		{
			c = '.';
		}
	}
	if (raw.empty())
	{
		return 0.0f;
	}
	std::string_view text = platform::runtime::TrimAsciiWhitespace(raw);
	// Keeps out "inf" and "nan", which std::from_chars would accept, and ensures the text is not
	// empty for front() below.
	if (!IsPlainNumber(text))
	{
		throw DefsFormatError(Quoted(raw) + " is not a number");
	}
	if (text.front() == '+')
	{
		text.remove_prefix(1);
	}
	float value = 0.0f;
	const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
	// Catches numbers of valid form that a float cannot hold, such as 1e99.
	if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value))
	{
		throw DefsFormatError(Quoted(raw) + " is out of the float range");
	}
	return value;
}

std::string ReadStringCell(Wire::JsonView cell)
{
	// Unlike the integer and float readers, null is allowed here and gives an empty text.
	return cell.IsNull() ? std::string() : CellText(cell);
}

bool ReadBoolCell(Wire::JsonView cell)
{
	if (cell.Kind() == Wire::JsonKind::Bool)
	{
		return cell.AsBool();
	}
	if (cell.Kind() == Wire::JsonKind::String)
	{
		// Trimmed and lowercased, so " TRUE " is true, and a blank string is false. Numbers,
		// including 0 and 1, fall through to the throw.
		const std::string_view text = platform::runtime::TrimAsciiWhitespace(cell.AsString());
		std::string lower(text);
		for (char& c : lower)
		{
			c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
		}
		if (lower.empty() || lower == "false")
		{
			return false;
		}
		if (lower == "true")
		{
			return true;
		}
	}
	throw DefsFormatError(cell.DumpCompact() + " is not a boolean");
}

std::vector<std::string> ReadStringArrayCell(Wire::JsonView cell)
{
	// A null element becomes an empty string, a number its JSON text and a boolean "True" or
	// "False"; a nested array or object throws.
	return ReadArrayCell<std::string>(cell,
	                                  [](Wire::JsonView element)
	                                  {
										  if (element.Kind() != Wire::JsonKind::String && !element.IsNull())
										  {
											  return CellText(element);
										  }
										  return ReadStringCell(element);
									  });
}

std::vector<int32_t> ReadIntArrayCell(Wire::JsonView cell)
{
	// Elements follow the ReadIntCell rules: [1,"2",""] gives 1, 2, 0, and a null element throws
	// although a null cell gives an empty vector.
	return ReadArrayCell<int32_t>(cell, [](Wire::JsonView element) { return ReadIntCell(element); });
}

std::vector<float> ReadFloatArrayCell(Wire::JsonView cell)
{
	// Elements follow the ReadFloatCell rules, so a decimal comma works inside a string element:
	// ["1,5"] gives 1.5.
	return ReadArrayCell<float>(cell, [](Wire::JsonView element) { return ReadFloatCell(element); });
}

} // namespace TavrikLib::ServerShared
