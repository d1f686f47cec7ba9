#pragma once

#include "platform/runtime/Guid.h"
#include "shared_logic/engine/UserProfile.h"

#include <cstdint>

namespace TavrikLib::SharedLogicBase
{

/// Makes the profile of a new player: the engine then gives every module its default state.
class DefaultStateFactory
{
public:
	virtual ~DefaultStateFactory() = default;

	/// The state version written into every new profile; 0 here.
	virtual int32_t StateVersion() const { return 0; }

	/// A new profile: UserId = the 16 bytes of userId in the wire layout, Version = StateVersion(), an empty module
	/// map, serial number and the other versions 0.
	virtual S::UserProfile MakeDefaultState(const platform::runtime::Guid& userId) const;
};

} // namespace TavrikLib::SharedLogicBase
