#pragma once

#include "match/world/Genref.h"
#include "match/world/MobIdlePlaces.h"
#include "platform/core/Handle.h"

#include <string>
#include <vector>

namespace Zarnok
{

/// One kind of mob a placement may hold, and what it carries.
struct NPCGenConfig
{
	/// The mob's unit definition.
	std::string UnitId;
	/// Relative chance among the configs of one placement.
	float Weight = 1.0f;
	/// Chance that the mob carries loot.
	float lootChance = 1.0f;
	/// The lootable definition the mob's loot is rolled from.
	std::string lootableDefId;
};

/// A place where a mob may appear; its group draws whether it is used, and then one of its configs by weight.
class NPCGenref final : public Genref
{
public:
	/// At least one.
	std::vector<NPCGenConfig> NpcGenConfigs;
	/// What the mob placed here does without a target, and where.
	MobIdleBehaviour idleBehaviour = MobIdleBehaviour::None;
	platform::core::Handle<PatrolRoute> patrolRoute;
	int32_t patrolStartingIndex = 0;
	std::vector<platform::core::Handle<WanderingBounds>> wanderingBounds;
};

} // namespace Zarnok
