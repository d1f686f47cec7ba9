/*
 * Sets up the raid model, rotates its spawn points and supplies the type-name helpers that the
 * header's entry templates use.
 */
#include "match/net/protocol/GameplayState.h"

#include "libs/utils/D.h"
#include "libs/utils/TypeNames.h"

#include <stdexcept>

namespace ZarnokProtocol
{

// Both optionals start engaged, so the reserve below has a list to work on and AllocateSpawnIndex
// has a map.
GameplayState::GameplayState() : players(std::vector<PlayerState>()), map(MapState())
{
	players->reserve(16);
}

int32_t GameplayState::AllocateSpawnIndex()
{
	D::Assert(map.has_value(), "GameplayState has no map");
	const uint8_t index = map->spawnIndexNext;
	// With spawnsCount 3 the results run 0, 1, 2, 0. A count of 0 skips the modulo, which would
	// divide by zero.
	map->spawnIndexNext =
		map->spawnsCount != 0 ? static_cast<uint8_t>((index + 1) % map->spawnsCount) : static_cast<uint8_t>(index + 1);
	return index;
}

void GameplayState::ThrowUnsupportedEntryType(platform::runtime::TypeId type)
{
	throw std::invalid_argument(
		"Unsupported entry type '" + TavrikLib::Utils::TypeNames::Full(type) + "'! Type must inherit either '" +
		TavrikLib::Utils::TypeNames::Full(platform::runtime::TypeId::Of<ComponentState>()) + "' or '" +
		TavrikLib::Utils::TypeNames::Full(platform::runtime::TypeId::Of<RelationState>()) + "'");
}

std::string GameplayState::ShortName(platform::runtime::TypeId type)
{
	return TavrikLib::Utils::TypeNames::Short(type);
}

} // namespace ZarnokProtocol
