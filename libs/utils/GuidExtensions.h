#pragma once

#include "platform/runtime/Guid.h"

#include <string>
#include <string_view>

namespace Kuv::Utils::Extensions
{

/// The 22-character short form of GUIDs: the standard Base64 of the 16 wire bytes without its "==" padding.
struct GuidExtensions
{
	/// The short form of guid; always 22 characters ("AAAAAAAAAAAAAAAAAAAAAA" for the empty id).
	static std::string ToShortGuid(const platform::runtime::Guid& guid);
	/// The short form of the GUID that text spells in any of the usual forms; text itself when it does not parse.
	static std::string ToShortGuid(std::string_view text);
	/// The GUID of a short form. Throws platform::runtime::FormatError for bad Base64 or a length that does not
	/// give 16 bytes.
	static platform::runtime::Guid FromShortGuid(std::string_view shortGuid);
	/// FromShortGuid as the dashed lower-case text (8-4-4-4-12 digits).
	static std::string FromShortGuidToString(std::string_view shortGuid);
};

} // namespace Kuv::Utils::Extensions
