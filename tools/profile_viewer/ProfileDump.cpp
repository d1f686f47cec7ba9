/*
 * Renders a profile as JSON text, from the object or from its encoded bytes. The byte overload
 * decodes, rejects failures and leftovers, then hands the object to the other overload, so both
 * give the same form.
 */
#include "tools/profile_viewer/ProfileDump.h"

#include "shared_logic/engine/Serializer.h"
#include "shared_logic/modules/records/WireCodec.h"

#include <stdexcept>

namespace Zarnok::Tools
{

std::string DumpProfileJson(const S::UserProfile& profile)
{
	const std::vector<uint8_t> text = TavrikLib::UniversalSerializer::TextJsonSerializer().Serialize(profile);
	return std::string(text.begin(), text.end()) + "\n";
}

std::string DumpProfileJson(std::span<const uint8_t> bytes)
{
	S::UserProfile profile;
	const Wire::DecodeResult result = Wire::Decode(bytes, profile);
	if (!result.Ok())
	{
		throw std::runtime_error("not a profile: " + result.Message());
	}
	// Decoding can succeed on a leading part: 90 bytes consumed out of 100 is reported as 10 bytes
	// after it.
	if (result.Consumed != bytes.size())
	{
		throw std::runtime_error("not a profile: " + std::to_string(bytes.size() - result.Consumed) +
		                         " bytes after it");
	}
	return DumpProfileJson(profile);
}

} // namespace Zarnok::Tools
