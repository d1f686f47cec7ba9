#pragma once

#include "shared_logic/engine/ModulesMap.h"
#include "shared_logic/modules/records/RecordLayout.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace S
{

/// The player's whole persistent state.
///
/// Wire: 97 [nil, UserId, CommandSerialNumber, ModulesDict, Version, SerializationVersion, SharedLogicVersion].
/// A profile with 16 zero bytes of UserId, serial 0, the one module "CommonModule" -> 90 and all versions 0:
///   97 c0 c4 10 <16 x 00> 00 81 ac "CommonModule" c4 01 90 00 00 00
struct UserProfile
{
	/// The 16 bytes of the player's GUID in the wire layout (platform::runtime::Guid::ToByteArray).
	std::optional<std::vector<uint8_t>> UserId;
	/// Serial number of the last applied command.
	int32_t CommandSerialNumber = 0;
	/// Module name -> serialised state, in first-insertion order; a state read as nil stays null, and a module
	/// whose state is null gets its default state. Empty in a new profile; null after reading a profile without
	/// element 3 (or with nil there): call EnsureModulesDict before using it.
	std::optional<ModulesMap> ModulesDict = ModulesMap{};
	/// State version, set by the default-state factory.
	int32_t Version = 0;
	/// Serialisation version; the client never changes it.
	int32_t SerializationVersion = 0;
	/// Shared-logic version recorded in the state.
	uint32_t SharedLogicVersion = 0;
};
ZARNOK_WIRE_RECORD(UserProfile, ZARNOK_WIRE_KEY(1, UserId), ZARNOK_WIRE_KEY(2, CommandSerialNumber),
                   ZARNOK_WIRE_KEY(3, ModulesDict), ZARNOK_WIRE_KEY(4, Version),
                   ZARNOK_WIRE_KEY(5, SerializationVersion), ZARNOK_WIRE_KEY(6, SharedLogicVersion));

/// The profile's module map, made empty first when it is null (a profile read without one). Engines call this
/// before building their modules, so a stored profile without a module map loads as a new one instead of failing.
inline ModulesMap& EnsureModulesDict(UserProfile& profile)
{
	if (!profile.ModulesDict)
	{
		profile.ModulesDict.emplace();
	}
	return *profile.ModulesDict;
}

} // namespace S
