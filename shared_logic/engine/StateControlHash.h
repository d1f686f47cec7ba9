#pragma once

#include "shared_logic/engine/UserProfile.h"

#include <cstdint>
#include <vector>

namespace TavrikLib::UniversalSerializer
{
class ISerializer;
}

namespace TavrikLib::SharedLogicBase
{

/// The control hash of a profile, as the backend recomputes it over its own copy: the profile serialised with its
/// UserId set to 16 zero bytes (still written as c4 10 ...), CommandSerialNumber 0 and SharedLogicVersion 0, then
/// HashUtils::ComputeHash. Version, SerializationVersion and every module state, in map order, are covered.
class StateControlHash
{
public:
	/// Hashes `profile` whose module states the caller has already written into ModulesDict. The three fields are
	/// put back afterwards (the same UserId buffer), also when serialising throws. `scratch` holds the bytes and is
	/// reused between calls.
	static int32_t Compute(S::UserProfile& profile, const UniversalSerializer::ISerializer& serializer,
	                       std::vector<uint8_t>& scratch);
};

} // namespace TavrikLib::SharedLogicBase
