#pragma once

#include "libs/utils/Event.h"
#include "match/world/NPCGenref.h"
#include "match/world/IMobPopulation.h"
#include "match/world/Unit.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace ZarnokProtocol
{
struct MonsterSpawnEvent;
}

namespace Zarnok
{

class AIManager;
class MobsAIsConfigsContainer;
class NoiseManager;
class UnitAiBehaviour;
struct DamageInfoValidated;

/// Populates a raid with mobs. Every client draws the same placements and mob kinds of the map's monster groups
/// from the generator seeded with the room seed and rolls the same loot for each into a storage of its own, so all
/// hold the same storages without messages; the master client asks the authority to spawn each planned mob, and
/// every client builds a mob when its MonsterSpawnEvent arrives: unit, faction, weapons, vitality, storages and,
/// with an AI set, its behaviour tree, released when the mob dies. Main thread only.
class NPCManager final : public platform::core::Component, public IMobPopulation
{
public:
	/// The n-th spawn request names view 100 + n.
	static constexpr int32_t FirstMobViewId = 100;
	static constexpr int32_t LootSlots = 16;
	static constexpr int32_t EquipmentSlots = 4;
	/// Grams.
	static constexpr int32_t EquipmentLoad = 1000;

	/// A planned mob with its pre-rolled loot.
	struct MonsterSpawnData
	{
		platform::core::Handle<NPCGenref> genref;
		NPCGenConfig config;
		/// The storage its rolled items were put in.
		int32_t lootStorageId = 0;
		LooseLoot looseLoot;
		/// False when the loot chance failed: the storage is empty and no ammunition array is sent.
		bool hasAmmo = false;
	};

	void Initialize(const Services& services) override;
	void GenerateLoot() override;
	void SpawnMonsters() override;
	void Deinitialize() override;

	/// The AI that thinks for the mobs built from now on, the trees of the mob kinds and the raid's noises, which
	/// the mobs hear, scream into and shoot into; all must outlive the manager or the next call. Without the AI or
	/// the trees mobs are built without a tree and stand; without noises they hear nothing.
	void SetAi(AIManager* ai, const MobsAIsConfigsContainer* trees, NoiseManager* noise);

	/// Builds the mob the authority spawned; an event naming an unknown unit definition, a taken view id or bad
	/// storage ids is dropped with a log line.
	void OnMonsterSpawnEvent(const ZarnokProtocol::MonsterSpawnEvent& event);

	const std::vector<MonsterSpawnData>& MonstersToSpawn() const { return monstersToSpawn; }
	/// Every mob built on this client in spawn-event order; dead mobs stay.
	std::vector<Unit*> Monsters() const;
	/// The spawn requests sent so far.
	int32_t MonsterCount() const { return monsterCount; }

	/// A mob is fully built on this client, with its placement (nullptr when none of the map has its id).
	Event<Unit&, NPCGenref*> onMobSpawned;

protected:
	void OnDestroy() override;

private:
	struct Mob
	{
		platform::core::Handle<Unit> unit;
		platform::core::Handle<UnitAiBehaviour> tree;
	};

	void SpawnMonster(const MonsterSpawnData& data);
	void Build(const ZarnokProtocol::MonsterSpawnEvent& event);
	void Arm(Unit& unit);
	void GiveStorages(Unit& unit, const ZarnokProtocol::MonsterSpawnEvent& event);
	/// The tree of the mob kind under the unit, ticked by the AI; nullptr without an AI or a loadable tree.
	UnitAiBehaviour* GiveTree(Unit& unit);
	void OnEntityDied(const DamageInfoValidated& info);

	Services services;
	bool initialized = false;
	platform::core::Handle<AIManager> ai;
	const MobsAIsConfigsContainer* trees = nullptr;
	platform::core::Handle<NoiseManager> noise;
	std::vector<MonsterSpawnData> monstersToSpawn;
	std::vector<Mob> monsters;
	int32_t monsterCount = 0;
	Event<const DamageInfoValidated&>::Handler diedHandler;
};

} // namespace Zarnok
