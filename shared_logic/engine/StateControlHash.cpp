/*
 * Computes the control hash by blanking three fields of the live profile, serialising it into the
 * caller's buffer and hashing those bytes. The profile is altered during the call, so nothing else
 * may read or write it meanwhile.
 */
#include "shared_logic/engine/StateControlHash.h"

#include "shared_logic/engine/HashUtils.h"
#include "shared_logic/engine/Serializer.h"

#include <optional>
#include <utility>

namespace TavrikLib::SharedLogicBase
{
namespace
{

/// Neutralises the fields the hash leaves out and restores them when it goes out of scope.
class NeutralisedProfile
{
public:
	// The zero vector is built before any field changes, so a failed allocation leaves the profile
	// as it was.
	explicit NeutralisedProfile(S::UserProfile& target)
		: profile(target)
		, userId(std::exchange(target.UserId, std::vector<uint8_t>(16, 0)))
		, serialNumber(std::exchange(target.CommandSerialNumber, 0))
		, sharedLogicVersion(std::exchange(target.SharedLogicVersion, 0u))
	{
	}

	~NeutralisedProfile()
	{
		profile.UserId = std::move(userId);
		profile.CommandSerialNumber = serialNumber;
		profile.SharedLogicVersion = sharedLogicVersion;
	}

	NeutralisedProfile(const NeutralisedProfile&) = delete;
	NeutralisedProfile& operator=(const NeutralisedProfile&) = delete;

private:
	S::UserProfile& profile;
	std::optional<std::vector<uint8_t>> userId;
	int32_t serialNumber;
	uint32_t sharedLogicVersion;
};

} // namespace

int32_t StateControlHash::Compute(S::UserProfile& profile, const UniversalSerializer::ISerializer& serializer,
                                  std::vector<uint8_t>& scratch)
{
	// Must stay a named local: a temporary would put the fields back before SerializeInto reads
	// them.
	const NeutralisedProfile neutralised(profile);
	serializer.SerializeInto(scratch, profile);
	return HashUtils::ComputeHash(scratch);
}

} // namespace TavrikLib::SharedLogicBase
