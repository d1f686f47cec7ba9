/*
 * Packs GUIDs into unpadded Base64 text and unpacks them again, with the text overloads parsing or
 * formatting around the Guid ones. Encoding hands unparsable text back unchanged, whereas decoding
 * throws.
 */
#include "libs/utils/GuidExtensions.h"

#include "platform/runtime/RuntimeErrors.h"
#include "platform/runtime/TextEncoding.h"

#include <optional>
#include <vector>

namespace Kuv::Utils::Extensions
{

std::string GuidExtensions::ToShortGuid(const platform::runtime::Guid& guid)
{
	std::string text = platform::runtime::ToBase64(guid.ToByteArray());
	text.resize(text.size() - 2); // 16 bytes always end in "=="
	return text;
}

std::string GuidExtensions::ToShortGuid(std::string_view text)
{
	const std::optional<platform::runtime::Guid> guid = platform::runtime::Guid::Parse(text);
	return guid ? ToShortGuid(*guid) : std::string(text);
}

platform::runtime::Guid GuidExtensions::FromShortGuid(std::string_view shortGuid)
{
	// Puts back the padding ToShortGuid cut off: 22 + 2 = 24 characters, a whole number of
	// four-character groups.
	const std::optional<std::vector<uint8_t>> bytes = platform::runtime::FromBase64(std::string(shortGuid) + "==");
	if (!bytes)
	{
		throw platform::runtime::FormatError("The short GUID is not valid Base64.");
	}
	const std::optional<platform::runtime::Guid> guid = platform::runtime::Guid::FromBytes(*bytes);
	// Valid Base64 can still have the wrong length: 18 characters plus the padding decode to 13
	// bytes.
	if (!guid)
	{
		throw platform::runtime::FormatError("The short GUID does not hold 16 bytes.");
	}
	return *guid;
}

std::string GuidExtensions::FromShortGuidToString(std::string_view shortGuid)
{
	return FromShortGuid(shortGuid).ToString();
}

} // namespace Kuv::Utils::Extensions
