/*
 * Writes a number, held as a digit string and a decimal scale, through a custom pattern. The
 * pattern is split into sections, one is chosen by sign and zero, and ReadSection turns it into
 * tokens and counts. The scale is then adjusted and the digits rounded to the section's fraction
 * placeholders, in that order, because percent signs and scaling commas move the place where
 * rounding happens. Rounding can leave zero and so change the section, which is why Render,
 * walking the tokens, comes last.
 */
#include "platform/runtime/internal/CustomNumberFormat.h"

#include <vector>

namespace platform::runtime::detail
{

namespace
{

// Several bytes long in UTF-8, so it is matched as a substring and not as one char.
constexpr std::string_view PerMille = "\xE2\x80\xB0";

enum class TokenKind
{
	IntegerDigit,
	FractionDigit,
	DecimalPoint,
	Literal,
};

// Text is filled only for literals; the digits of placeholders are worked out in Render.
struct Token
{
	TokenKind Kind;
	std::string Text;
};

// One section of a custom format, read into tokens and the counts the output needs.
struct Section
{
	std::vector<Token> Tokens;
	int IntegerPlaceholders = 0;
	int FractionPlaceholders = 0;
	// Zero-padding width, counted from the first '0' to the last integer placeholder: "#0##" gives
	// 3.
	int MinIntegerDigits = 0;
	// Fraction digits kept even when zero, up to the last '0': "0.0#0#" gives 3.
	int MinFractionDigits = 0;
	// Power of ten applied to the value before rounding: +2 for a percent sign, -3 for each
	// scaling comma.
	int ScaleAdjust = 0;
	bool Grouping = false;
};

// The sections are separated by unquoted ';': positive (and default), negative, zero.
std::vector<std::string_view> SplitSections(std::string_view format)
{
	std::vector<std::string_view> sections;
	std::size_t start = 0;
	for (std::size_t pos = 0; pos < format.size(); ++pos)
	{
		const char c = format[pos];
		if (c == '\\')
		{
			// Skips the escaped character, so "\;" does not end a section.
			++pos;
		}
		else if (c == '\'' || c == '"')
		{
			const std::size_t close = format.find(c, pos + 1);
			// An unclosed quote runs to the end of the format, hiding any ';' after it.
			pos = close == std::string_view::npos ? format.size() : close;
		}
		else if (c == ';')
		{
			sections.push_back(format.substr(start, pos - start));
			start = pos + 1;
		}
	}
	// Added even when empty, so there is at least one section and index 0 is valid.
	sections.push_back(format.substr(start));
	return sections;
}

void AddLiteral(Section& section, std::string_view text)
{
	if (!section.Tokens.empty() && section.Tokens.back().Kind == TokenKind::Literal)
	{
		section.Tokens.back().Text.append(text);
	}
	else
	{
		section.Tokens.push_back({TokenKind::Literal, std::string(text)});
	}
}

Section ReadSection(std::string_view format)
{
	Section section;
	bool afterPoint = false;
	int firstZero = -1;        // integer placeholder index of the first '0'
	int lastFractionZero = -1; // fraction placeholder index of the last '0'
	int commaRun = 0;          // commas directly after the latest integer placeholder
	int placeholdersAtComma = -1;
	for (std::size_t pos = 0; pos < format.size(); ++pos)
	{
		const char c = format[pos];
		if (c == '#' || c == '0')
		{
			if (commaRun > 0 && placeholdersAtComma == section.IntegerPlaceholders && !afterPoint)
			{
				// In "#,##0" the comma is only remembered when read; the next placeholder proves
				// it means grouping and not scaling.
				section.Grouping = true; // a comma between two integer placeholders
			}
			commaRun = 0;
			if (afterPoint)
			{
				if (c == '0')
				{
					lastFractionZero = section.FractionPlaceholders;
				}
				++section.FractionPlaceholders;
				section.Tokens.push_back({TokenKind::FractionDigit, {}});
			}
			else
			{
				if (c == '0' && firstZero < 0)
				{
					firstZero = section.IntegerPlaceholders;
				}
				++section.IntegerPlaceholders;
				section.Tokens.push_back({TokenKind::IntegerDigit, {}});
			}
		}
		else if (c == '.' && !afterPoint)
		{
			// Commas right before the point scale the value down by 1000 each.
			if (commaRun > 0 && placeholdersAtComma == section.IntegerPlaceholders)
			{
				// With "0,,.0" the two commas give -6, so 1234567 is written as 1.2.
				section.ScaleAdjust -= 3 * commaRun;
			}
			commaRun = 0;
			afterPoint = true;
			section.Tokens.push_back({TokenKind::DecimalPoint, {}});
		}
		else if (c == ',')
		{
			// A comma before the first integer placeholder or after the point has no effect and is
			// not printed.
			if (!afterPoint && section.IntegerPlaceholders > 0)
			{
				placeholdersAtComma = section.IntegerPlaceholders;
				++commaRun;
			}
		}
		else if (c == '%')
		{
			// Moves the point two places: 0.25 with "0%" becomes 25%.
			section.ScaleAdjust += 2;
			AddLiteral(section, "%");
		}
		else if (format.substr(pos, PerMille.size()) == PerMille)
		{
			section.ScaleAdjust += 3;
			AddLiteral(section, PerMille);
			// The loop's own increment steps over the last byte.
			pos += PerMille.size() - 1;
		}
		else if (c == '\\')
		{
			if (pos + 1 < format.size())
			{
				AddLiteral(section, format.substr(++pos, 1));
			}
		}
		else if (c == '\'' || c == '"')
		{
			const std::size_t close = format.find(c, pos + 1);
			const std::size_t end = close == std::string_view::npos ? format.size() : close;
			AddLiteral(section, format.substr(pos + 1, end - pos - 1));
			pos = end;
		}
		else
		{
			AddLiteral(section, format.substr(pos, 1));
		}
	}
	// Commas after the last integer placeholder with no point also scale.
	if (!afterPoint && commaRun > 0 && placeholdersAtComma == section.IntegerPlaceholders)
	{
		section.ScaleAdjust -= 3 * commaRun;
	}
	section.MinIntegerDigits = firstZero < 0 ? 0 : section.IntegerPlaceholders - firstZero;
	section.MinFractionDigits = lastFractionZero + 1;
	return section;
}

// Gives an empty string when the value is below 1 and no '0' asks for padding, so 0.5 with "#.##"
// prints as .5.
std::string IntegerText(const DecimalDigits& number, int minDigits)
{
	std::string text;
	if (number.Scale > 0)
	{
		const auto wholeDigits = static_cast<std::size_t>(number.Scale);
		text = number.Digits.substr(0, wholeDigits);
		// Restores whole-number zeros missing from Digits: "12" with Scale 4 becomes 1200.
		text.append(wholeDigits - text.size(), '0');
	}
	if (static_cast<int>(text.size()) < minDigits)
	{
		text.insert(0, static_cast<std::size_t>(minDigits) - text.size(), '0');
	}
	return text;
}

std::string FractionText(const DecimalDigits& number, int maxDigits, int minDigits)
{
	std::string text;
	for (int index = 0; index < maxDigits; ++index)
	{
		// Negative when zeros stand between the point and the first digit: 0.05 is "5" with Scale
		// -1, so index 0 gives '0' and index 1 gives '5'.
		const int pos = number.Scale + index;
		const bool inside = pos >= 0 && pos < static_cast<int>(number.Digits.size());
		text += inside ? number.Digits[static_cast<std::size_t>(pos)] : '0';
	}
	// Trailing zeros stay only as far as a '0' placeholder demands them.
	while (static_cast<int>(text.size()) > minDigits && text.back() == '0')
	{
		text.pop_back();
	}
	return text;
}

// Appends integer digits [from, to) of `digits`, with group separators when asked.
void AppendIntegerDigits(std::string& out, const std::string& digits, int from, int to, bool grouping)
{
	const int count = static_cast<int>(digits.size());
	for (int index = std::max(from, 0); index < to; ++index)
	{
		out += digits[static_cast<std::size_t>(index)];
		// A separator follows a digit when the digits left after it are a multiple of three: in
		// 1234567, after the 1 and the 4.
		if (grouping && index < count - 1 && (count - 1 - index) % 3 == 0)
		{
			out += ',';
		}
	}
}

std::string Render(const Section& section, const DecimalDigits& number, bool withMinus)
{
	const std::string integer = IntegerText(number, section.MinIntegerDigits);
	const std::string fraction = FractionText(number, section.FractionPlaceholders, section.MinFractionDigits);
	// Integer digits line up with the placeholders from the right; the first placeholder takes any extra digits.
	const int offset = static_cast<int>(integer.size()) - section.IntegerPlaceholders;
	std::string out = withMinus ? "-" : "";
	int integerIndex = 0;
	int fractionIndex = 0;
	bool integerWritten = false;
	for (const Token& token : section.Tokens)
	{
		switch (token.Kind)
		{
			case TokenKind::IntegerDigit:
			{
				// For 12345 with "#-##" the offset is 2: the first placeholder writes 123 and the
				// others one digit each, giving 123-45. With fewer digits than placeholders the
				// position is negative and nothing is written.
				const int pos = offset + integerIndex;
				AppendIntegerDigits(out, integer, integerIndex == 0 ? 0 : pos, pos + 1, section.Grouping);
				integerWritten = true;
				++integerIndex;
				break;
			}
			case TokenKind::DecimalPoint:
				// A pattern such as ".00" has no integer placeholder, so the whole part is written
				// here and 12.5 gives 12.50.
				if (!integerWritten)
				{
					AppendIntegerDigits(out, integer, 0, static_cast<int>(integer.size()), section.Grouping);
					integerWritten = true;
				}
				// The point goes too when all fraction digits were trimmed: 5 with "0.##" prints
				// as 5.
				if (!fraction.empty())
				{
					out += '.';
				}
				break;
			case TokenKind::FractionDigit:
				if (fractionIndex < static_cast<int>(fraction.size()))
				{
					out += fraction[static_cast<std::size_t>(fractionIndex)];
				}
				++fractionIndex;
				break;
			case TokenKind::Literal:
				out += token.Text;
				break;
		}
	}
	return out;
}

} // namespace

std::string FormatCustomNumber(DecimalDigits number, std::string_view format)
{
	const std::vector<std::string_view> sections = SplitSections(format);
	// A missing or empty section falls back to the first one.
	auto pick = [&sections](std::size_t wanted)
	{ return wanted < sections.size() && !sections[wanted].empty() ? wanted : std::size_t{0}; };
	std::size_t chosen = number.IsZero() ? pick(2) : (number.Negative ? pick(1) : 0);
	Section section = ReadSection(sections[chosen]);
	if (!number.IsZero())
	{
		number.Scale += section.ScaleAdjust;
		// Scale counts the digits before the point, so the sum is how many digits to keep: 12.345
		// with "0.00" keeps 2 + 2 and becomes 12.35.
		RoundDigits(number, number.Scale + section.FractionPlaceholders);
		// A value that rounds to zero takes the zero section when there is one.
		if (number.IsZero() && pick(2) != chosen)
		{
			// Without a zero section this is 0, so -0.04 with "0.0;(0.0)" leaves the negative
			// section and prints 0.0.
			chosen = pick(2);
			section = ReadSection(sections[chosen]);
		}
	}
	// An explicit negative section writes its own sign.
	return Render(section, number, number.Negative && chosen == 0);
}

} // namespace platform::runtime::detail
