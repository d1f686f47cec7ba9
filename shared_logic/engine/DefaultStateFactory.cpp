/*
 * Starts a player's profile from the id's bytes and a version read through the virtual
 * StateVersion, which a subclass can override.
 */
#include "shared_logic/engine/DefaultStateFactory.h"

namespace TavrikLib::SharedLogicBase
{

S::UserProfile DefaultStateFactory::MakeDefaultState(const platform::runtime::Guid& userId) const
{
	S::UserProfile profile;
	const auto& bytes = userId.ToByteArray();
	profile.UserId = std::vector<uint8_t>(bytes.begin(), bytes.end());
	profile.Version = StateVersion();
	return profile;
}

} // namespace TavrikLib::SharedLogicBase
