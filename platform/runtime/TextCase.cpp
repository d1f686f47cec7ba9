/*
 * Changes the case of UTF-8 text by way of UTF-16: both public functions pass one of ICU's
 * single-code-point mappings to a shared loop that decodes, maps and re-encodes.
 */
#include "platform/runtime/TextCase.h"

#include "platform/runtime/TextEncoding.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

namespace platform::runtime
{

namespace
{

template <class Mapping>
std::string MapCodePoints(std::string_view utf8, Mapping map)
{
	const std::u16string source = Utf8ToUtf16(utf8);
	std::u16string mapped;
	mapped.reserve(source.size());
	const auto length = static_cast<int32_t>(source.size());
	int32_t index = 0;
	while (index < length)
	{
		UChar32 codePoint = 0;
		// Moves index past one or two units. Utf8ToUtf16 has already replaced ill-formed input, so
		// no unpaired surrogate reaches the mapping here.
		U16_NEXT(source.data(), index, length, codePoint);
		const UChar32 result = map(codePoint);
		if (U_IS_BMP(result))
		{
			mapped += static_cast<char16_t>(result);
		}
		else
		{
			mapped += static_cast<char16_t>(U16_LEAD(result));
			mapped += static_cast<char16_t>(U16_TRAIL(result));
		}
	}
	return Utf16ToUtf8(mapped);
}

} // namespace

std::string ToLowerInvariant(std::string_view utf8)
{
	return MapCodePoints(utf8, [](UChar32 codePoint) { return u_tolower(codePoint); });
}

std::string ToUpperInvariant(std::string_view utf8)
{
	return MapCodePoints(utf8, [](UChar32 codePoint) { return u_toupper(codePoint); });
}

} // namespace platform::runtime
