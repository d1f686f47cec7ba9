#pragma once

#include "shared_logic/engine/UserProfile.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <vector>

namespace Zarnok::Tools
{

/// A profile that cannot be shown: missing, unreadable, failing its signature or not decoding. The message says
/// which, for a person.
class ProfileSourceError : public std::runtime_error
{
public:
	using std::runtime_error::runtime_error;
};

/// The verified profile bytes of the client's signed local store in `dataDirectory` ("database.sqlite", signed
/// with the key in "auth.key" beside it). Reads only: a corrupted profile is reported, never repaired or moved, and
/// no missing file is created. Throws ProfileSourceError.
std::vector<uint8_t> ReadStoredProfile(const std::filesystem::path& dataDirectory);

/// The bytes of a raw (unsigned) MessagePack profile file. Throws ProfileSourceError when it cannot be read.
std::vector<uint8_t> ReadProfileFile(const std::filesystem::path& file);

/// The profile encoded in `bytes`. Throws ProfileSourceError for bytes that are not exactly one encoded profile.
S::UserProfile DecodeProfile(std::span<const uint8_t> bytes);

} // namespace Zarnok::Tools
