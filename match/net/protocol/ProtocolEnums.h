#pragma once

#include <cstdint>

namespace ZarnokProtocol
{

/// What dealt a hit.
enum class DamageSourceType : int32_t
{
	None = 0,
	RangeWeapon = 1,
	MeleeWeapon = 2,
	Extermination = 3,
};

/// Faction of a unit: players and bots are Stalkers, monsters Mutants.
enum class FactionTags : uint8_t
{
	NONE = 0,
	Mutants = 1,
	Stalkers = 2,
};

/// Who controls a unit.
enum class UnitAssignmentType : uint8_t
{
	None = 0,
	UserPlayer = 1,
	BotPlayer = 2,
	Mob = 3,
};

/// A player's phase in the authority's model.
enum class PlayerPhase : int32_t
{
	Initial = 0,
	Deployed = 1,
	Extracted = 2,
	Eliminated = 3,
};

} // namespace ZarnokProtocol
