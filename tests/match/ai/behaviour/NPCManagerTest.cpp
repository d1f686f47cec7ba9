/*
 * Checks how mobs are planned, spawned, driven and looted when two loopback peers share a match
 * with an authority. Plan builds a separate copy of the map for each peer and reseeds the
 * generator before each one, so both peers reach the same plan without exchanging it.
 * StartAndSpawn then has peer 0, the master, report its storages and ask for the mobs, which both
 * peers must end up holding. KillMob comes last, because it needs a mob that already exists on
 * both sides. The populations run parallel to the room's peers, so one index picks both.
 */
#include "match/ai/behaviour/NPCManager.h"

#include "match/ai/behaviour/AIManager.h"
#include "match/ai/behaviour/AiTaskTypes.h"
#include "match/ai/behaviour/MobsAIsConfigsContainer.h"
#include "match/ai/behaviour/UnitAiBehaviour.h"
#include "match/combat/weapons/UnitMeleeController.h"
#include "match/combat/weapons/UnitWeaponController.h"
#include "match/net/protocol/RaidRecords.h"
#include "match/world/BagsManager.h"
#include "match/world/GenrefGroup.h"
#include "match/world/LootContainersManager.h"
#include "match/world/Lootable.h"
#include "match/world/MapManager.h"
#include "match/world/MobIdlePlaces.h"
#include "match/world/NPCGenref.h"
#include "match/world/PlayersManager.h"
#include "match/world/StorageController.h"
#include "match/world/StorageManager.h"
#include "match/world/UnitStorages.h"
#include "match/world/UnitsManager.h"
#include "match/world/VitalityComponent.h"
#include "match/world/VitalityManager.h"
#include "platform/core/ConfigAssets.h"
#include "platform/core/GlobalRandom.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "tests/match/ai/behaviour/FlatFloorRoom.h"
#include "tests/match/combat/weapons/TestEquipment.h"
#include "tests/match/world/WorldTestRoom.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Zarnok
{
namespace
{

using platform::math::Vector3;

constexpr int32_t Seed = 4242;
// Also the threshold for having been struck: a hero below this value has taken damage since it
// spawned.
constexpr int32_t HeroHealth = 100;

/// A placement of the test map: where, and the mob kinds it may hold.
struct Placement
{
	int32_t id;
	Vector3 position;
	std::vector<NPCGenConfig> configs;
	/// A patrol route over these points, starting at the second; none without points.
	std::vector<Vector3> patrol;
};

/// One peer's map and population: a monster group over the placements, the loot containers and the NPC manager,
/// with the peer's AI (which thinks only on the master client).
struct PeerPopulation
{
	// These pointers own nothing. The components belong to the scene objects Plan creates, so
	// dropping a population forgets them without destroying them.
	MapManager* map = nullptr;
	LootContainersManager* containers = nullptr;
	BagsManager* bags = nullptr;
	NPCManager* npc = nullptr;
	AIManager* ai = nullptr;
};

/// Two peers on the loopback room with the authority, on a flat 60 m floor with the shipped definitions and trees.
class NPCManagerTest : public testing::Test
{
protected:
	// A fatal failure here skips the test body but still runs TearDown. The resource root and the
	// type registrations come before the load that depends on them.
	void SetUp() override
	{
		mesh = AiTest::ActivateFlatFloor();
		ASSERT_NE(mesh, nullptr);
		platform::core::Resources::SetRoot(ZARNOK_TEST_DATA_DIR);
		RegisterAiTaskTypes();
		MobsAIsConfigsContainer::RegisterTypes();
		trees = platform::core::ConfigAssets::Load<MobsAIsConfigsContainer>(MobsAIsConfigsContainer::Path);
		ASSERT_NE(trees, nullptr);
		ASSERT_TRUE(room.AddPeer());
		ASSERT_TRUE(room.AddPeer());
	}
	// The fixture owns the mesh and destroys it after TearDown, so the active mesh is cleared
	// first to leave no pointer to a dead object.
	void TearDown() override { platform::nav::NavMesh::SetActive(nullptr); }

	/// Builds every peer's map and plans its mobs with the generator seeded by seed, as each client's load does.
	void Plan(const std::vector<Placement>& placements, int minCount, int maxCount, int32_t seed = Seed)
	{
		for (size_t index = 0; index < room.PeerCount(); ++index)
		{
			WorldTest::Peer& peer = room.PeerAt(index);
			peer.Activate();
			PeerPopulation population;
			population.map = &platform::core::SceneObject::Create("Map").AddComponent<MapManager>();
			auto& groupObject = platform::core::SceneObject::Create("Monsters");
			GenrefGroup& group = groupObject.AddComponent<GenrefGroup>();
			// Equal bounds fix the number of mobs: 3 and 3 over four placements plan three mobs
			// and leave one placement empty.
			group.range = {minCount, maxCount};
			for (const Placement& placement : placements)
			{
				auto& placed = platform::core::SceneObject::Create("Monster", &groupObject);
				placed.GetTransform().SetPosition(placement.position);
				NPCGenref& genref = placed.AddComponent<NPCGenref>();
				genref.id = placement.id;
				genref.NpcGenConfigs = placement.configs;
				if (!placement.patrol.empty())
				{
					PatrolRoute& route = platform::core::SceneObject::Create("Route", &placed).AddComponent<PatrolRoute>();
					for (const Vector3 at : placement.patrol)
					{
						auto& point = platform::core::SceneObject::Create("Point", &route.Object());
						// These are world coordinates although the point hangs under its
						// placement. The patrol test depends on it: its mob ends near {20, 0, 20},
						// with no offset added for a placement at the same spot.
						point.GetTransform().SetPosition(at);
						route.points.emplace_back(point);
					}
					genref.idleBehaviour = MobIdleBehaviour::Patrolling;
					genref.patrolRoute = route;
					// Index 1 names a point only if the route has at least two, so a placement's
					// patrol must be empty or hold two or more.
					genref.patrolStartingIndex = 1;
				}
				group.genrefs.emplace_back(&genref);
			}
			population.map->monsterGroups.emplace_back(&group);
			population.containers =
				&platform::core::SceneObject::Create("Loot").AddComponent<LootContainersManager>();
			population.containers->Initialize(*peer.Storage, room.Definitions());
			population.bags = &platform::core::SceneObject::Create("Bags").AddComponent<BagsManager>();
			population.bags->Initialize(
				{&peer.Client, &peer.Manager.Channel(), peer.Storage, population.containers, peer.Vitality, nullptr});
			population.ai = &platform::core::SceneObject::Create("AI").AddComponent<AIManager>();
			// Mastership is passed as a question, not a value, so the answer follows the client's
			// role at the moment the AI asks.
			population.ai->Initialize([&peer] { return peer.Client.IsMasterClient(); });
			population.npc = &platform::core::SceneObject::Create("NPC").AddComponent<NPCManager>();
			population.npc->SetAi(population.ai, trees.get(), nullptr);
			// The generator is shared by the whole process and the peers are built one after the
			// other. Seeding once before the loop would let the second peer continue where the
			// first stopped and plan other mobs. From here to the end of GenerateLoot, every draw
			// must happen in the same order on each peer.
			platform::core::GlobalRandom::InitState(seed);
			population.npc->Initialize({&peer.Client, &peer.Manager.Channel(), peer.Units, peer.Storage, peer.Vitality,
			                            population.map, population.containers, &room.Definitions(), &equipment.Stats(),
			                            &equipment.Equipment()});
			population.npc->GenerateLoot();
			// Appended in peer order, which is what makes populations[i] belong to PeerAt(i). A
			// second call to Plan adds to the list, so a test that plans again has to clear it
			// first.
			populations.push_back(population);
		}
	}

	/// The master reports the map's storages, the heroes spawn, and the master asks for the planned mobs; true once
	/// every peer built count mobs.
	bool StartAndSpawn(size_t count)
	{
		// Sent after Plan has allocated the mobs' loot storages, so the report can include them,
		// and before any mob that refers to one is requested.
		room.PeerAt(0).Activate();
		room.PeerAt(0).Storage->SendStoragesStateToServer();
		if (!room.StartWithHeroes(HeroHealth, 0, 0))
		{
			return false;
		}
		// Activated again so that the request does not depend on which peer was left active by the
		// start of the match.
		room.PeerAt(0).Activate();
		// Only the master asks. Peer 1 makes no call of its own and must get its mobs through the
		// room.
		populations[0].npc->SpawnMonsters();
		return room.Pump(
			[this, count]
			{
				return populations[0].npc->Monsters().size() == count && populations[1].npc->Monsters().size() == count;
			});
	}

	// The lookup gives null for an unknown view id and the result is dereferenced at once, so call
	// this only after the mob has spawned on that peer.
	Unit& MobOn(size_t peer, int32_t viewId) { return *room.PeerAt(peer).Units->TryGetUnit(viewId); }

	/// The master kills the mob; true once it is dead on both peers.
	bool KillMob(int32_t viewId)
	{
		room.PeerAt(0).Activate();
		CastDamageInfo kill;
		kill.Target = MobOn(0, viewId).Vitality();
		// The largest 32-bit value, so one hit is enough whatever health the unit's definition
		// gives.
		kill.DamageAmount = 2147483647;
		kill.ArmorPenetration = 100;
		// A refused cast returns false at once without running any frames. Otherwise frames run
		// until the death has reached the second peer too.
		return room.PeerAt(0).Vitality->TryCastDamage(kill) &&
		       room.Pump([this, viewId]
		                 { return MobOn(0, viewId).Vitality()->IsDead() && MobOn(1, viewId).Vitality()->IsDead(); });
	}

	// The default loot chance of 1 is for tests that need items to be rolled. A chance of 0 still
	// gives the mob a storage, but with every slot empty.
	static NPCGenConfig Config(const char* unitId, float weight, float lootChance = 1.0f,
	                           const char* lootable = "Lootable_MilitaryCrate")
	{
		return {unitId, weight, lootChance, lootable};
	}

	std::unique_ptr<platform::nav::NavMesh> mesh;
	// Each NPCManager receives only a raw pointer to this container, so the fixture has to hold it
	// for as long as the managers may use it.
	std::shared_ptr<const MobsAIsConfigsContainer> trees;
	WorldTest::WorldTestRoom room;
	// Built from the room's definitions, so it must stay declared after the room: members are
	// initialised in declaration order.
	WeaponsTest::TestEquipment equipment{room.Definitions()};
	std::vector<PeerPopulation> populations;
};

// The corners of a 20 m square, each open to both kinds. With fewer than four mobs wanted, both
// the placements used and the kind at each are left to the draw.
std::vector<Placement> FourPlacements()
{
	const std::vector<NPCGenConfig> kinds = {{"Unit_Zombie", 2.0f, 1.0f, "Lootable_MilitaryCrate"},
	                                         {"Unit_Bandit", 1.0f, 0.5f, "Lootable_Box"}};
	return {{50, {10, 0, 10}, kinds}, {51, {-10, 0, 10}, kinds}, {52, {10, 0, -10}, kinds}, {53, {-10, 0, -10}, kinds}};
}

TEST_F(NPCManagerTest, TwoClientsSeededAlikePlanTheSameMobsWithTheSameLootStorages)
{
	Plan(FourPlacements(), 3, 3);
	const auto& first = populations[0].npc->MonstersToSpawn();
	const auto& second = populations[1].npc->MonstersToSpawn();
	// Fatal, because the loop below indexes both plans by the size of the first.
	ASSERT_EQ(first.size(), 3u);
	ASSERT_EQ(second.size(), 3u);
	const StorageManager& storageA = *room.PeerAt(0).Storage;
	const StorageManager& storageB = *room.PeerAt(1).Storage;
	for (size_t index = 0; index < first.size(); ++index)
	{
		SCOPED_TRACE(index);
		EXPECT_EQ(first[index].genref->id, second[index].genref->id);
		EXPECT_EQ(first[index].config.UnitId, second[index].config.UnitId);
		EXPECT_EQ(first[index].lootStorageId, second[index].lootStorageId);
		EXPECT_EQ(first[index].looseLoot.ammo, second[index].looseLoot.ammo);
		EXPECT_EQ(first[index].looseLoot.aidKits, second[index].looseLoot.aidKits);
		EXPECT_EQ(first[index].hasAmmo, second[index].hasAmmo);
		const Storage* lootA = storageA.Storages().Find(first[index].lootStorageId);
		const Storage* lootB = storageB.Storages().Find(second[index].lootStorageId);
		ASSERT_NE(lootA, nullptr);
		ASSERT_NE(lootB, nullptr);
		EXPECT_EQ(lootA->itemIndexes.size(), static_cast<size_t>(NPCManager::LootSlots));
		EXPECT_EQ(lootA->itemIndexes, lootB->itemIndexes);
		EXPECT_EQ(lootA->loadCapacity, -1);
	}
	EXPECT_EQ(first[1].lootStorageId, first[0].lootStorageId + 1) << "one allocated storage per planned mob";
	// Equal slot indexes prove little if the item tables behind them differ, so those are compared
	// entry by entry as well. The fatal size check keeps the loop within both tables.
	ASSERT_EQ(storageA.items.size(), storageB.items.size());
	for (size_t item = 0; item < storageA.items.size(); ++item)
	{
		EXPECT_EQ(storageA.items[item].id, storageB.items[item].id);
		EXPECT_EQ(storageA.items[item].type, storageB.items[item].type);
	}
}

TEST_F(NPCManagerTest, TheSeedDecidesThePlan)
{
	// Over a handful of seeds the drawn placements and kinds cannot all agree unless the seed is ignored.
	std::vector<std::string> plans;
	for (int32_t seed = 1; seed <= 6; ++seed)
	{
		// Without this, populations[0] would remain the plan of the first seed, and all six
		// strings would be equal.
		populations.clear();
		Plan(FourPlacements(), 1, 3, seed);
		std::string plan;
		for (const NPCManager::MonsterSpawnData& data : populations[0].npc->MonstersToSpawn())
		{
			// Gives text such as 50Unit_Zombie;52Unit_Bandit; for two mobs. Loot storage ids are
			// left out because all six plans use the same storage managers, so the ids could
			// differ whatever the seed did.
			plan += std::to_string(data.genref->id) + data.config.UnitId + ";";
		}
		plans.push_back(plan);
	}
	// The count equals the number of plans only when all of them match the first. One different
	// plan is enough to pass: five alike and one other give 5 against 6.
	EXPECT_NE(std::ranges::count(plans, plans.front()), static_cast<std::ptrdiff_t>(plans.size()));
}

TEST_F(NPCManagerTest, AMobWithoutLuckKeepsAnEmptyStorageAndNoLooseLoot)
{
	Plan({{50, {10, 0, 10}, {Config("Unit_Zombie", 1.0f, 0.0f)}}, {51, {-10, 0, 10}, {Config("Unit_Zombie", 1.0f, 0.0f)}}},
	     2, 2);
	for (const NPCManager::MonsterSpawnData& data : populations[0].npc->MonstersToSpawn())
	{
		const Storage* loot = room.PeerAt(0).Storage->Storages().Find(data.lootStorageId);
		ASSERT_NE(loot, nullptr);
		// The storage is allocated and has its full number of slots even when nothing is rolled,
		// so a mob's backpack always has a storage to refer to.
		EXPECT_EQ(loot->itemIndexes, std::vector<int32_t>(NPCManager::LootSlots, StorageTable::EmptySlot));
		EXPECT_TRUE(data.looseLoot.IsEmpty());
		EXPECT_FALSE(data.hasAmmo);
	}
	// No item was created at all, as opposed to items being created and then left out of the
	// slots.
	EXPECT_TRUE(room.PeerAt(0).Storage->items.empty());
}

TEST_F(NPCManagerTest, ThePlannedMobsSpawnOnBothPeersFromTheAuthoritysEvents)
{
	Plan({{50, {10, 0, 10}, {Config("Unit_Zombie", 1.0f)}}, {51, {-10, 0, 10}, {Config("Unit_Bandit", 1.0f)}}}, 2, 2);
	ASSERT_TRUE(StartAndSpawn(2));
	EXPECT_EQ(populations[0].npc->MonsterCount(), 2);
	// The master's plan is the expected value for both peers, so the second pass also compares
	// peer 1 with peer 0.
	const auto& plan = populations[0].npc->MonstersToSpawn();
	for (size_t peer = 0; peer < 2; ++peer)
	{
		SCOPED_TRACE(peer);
		const std::vector<Unit*> mobs = populations[peer].npc->Monsters();
		for (size_t index = 0; index < mobs.size(); ++index)
		{
			const Unit& mob = *mobs[index];
			// View ids run upwards in plan order, which is why the same index can be used for the
			// mob and its planned entry.
			EXPECT_EQ(mob.ViewId(), NPCManager::FirstMobViewId + static_cast<int32_t>(index));
			EXPECT_EQ(mob.def->Id, plan[index].config.UnitId);
			EXPECT_EQ(mob.UnitType(), Unit::UnitAssignmentType::Mob);
			EXPECT_EQ(mob.factionTag, Unit::FactionTags::Mutants);
			EXPECT_EQ(mob.Vitality()->CurrentHealth(), mob.def->Health);
			EXPECT_LT((mob.GetTransform().Position() - plan[index].genref->GetTransform().Position()).Magnitude(), 0.5f);
			const UnitStorages* storages = mob.Object().GetComponent<UnitStorages>();
			ASSERT_NE(storages, nullptr);
			EXPECT_EQ(storages->Backpack->StorageId(), plan[index].lootStorageId);
			// The backpack uses the storage the clients allocated while planning, whereas the
			// equipment storage takes its id from the authority's own range, which starts at this
			// value.
			EXPECT_GE(storages->Equipment->StorageId(), StorageTable::FirstAuthorityId);
			// The tree object is expected on both peers, although the AI thinks only on the
			// master.
			EXPECT_NE(mob.Object().GetComponentInChildren<UnitAiBehaviour>(), nullptr);
			EXPECT_NE(mob.GetComponent<UnitMeleeController>()->CurrentWeapon(), nullptr);
			// Only the bandit's default weapons name a ranged weapon.
			const bool armed = mob.GetComponent<UnitWeaponController>()->CurrentWeapon() != nullptr;
			EXPECT_EQ(armed, mob.def->Id == "Unit_Bandit") << mob.def->Id;
		}
	}
	EXPECT_EQ(populations[0].ai->MobCount(), 2u);
}

TEST_F(NPCManagerTest, ASpawnedMobChasesTheNearestHeroAndStrikesIt)
{
	Plan({{50, {0, 0, 8}, {Config("Unit_Zombie", 1.0f)}}}, 1, 1);
	ASSERT_TRUE(StartAndSpawn(1));
	Unit& hero = *room.PeerAt(0).Controlled;
	// Each peer has its own Unit object for the same hero, so the hero is looked up by id on both
	// sides.
	const int32_t heroId = hero.ViewId();
	const Vector3 start = MobOn(0, NPCManager::FirstMobViewId).GetTransform().Position();
	// Allows up to 900 frames of 0.02 s, or 18 s of match time, for the walk, the strike and the
	// damage to reach both peers.
	ASSERT_TRUE(room.Pump(
		[&]
		{
			return room.PeerAt(0).Units->TryGetUnit(heroId)->Vitality()->CurrentHealth() < HeroHealth &&
			       room.PeerAt(1).Units->TryGetUnit(heroId)->Vitality()->CurrentHealth() < HeroHealth;
		},
		0.02f, 900));
	const Vector3 end = MobOn(0, NPCManager::FirstMobViewId).GetTransform().Position();
	EXPECT_GT((end - start).Magnitude(), 3.0f) << "the mob walked up to the hero";
	EXPECT_LT((MobOn(1, NPCManager::FirstMobViewId).GetTransform().Position() - end).Magnitude(), 1.0f)
		<< "the other peer sees the mob where the master moved it";
}

TEST_F(NPCManagerTest, AMobTakesItsPlacementsPatrolRouteAndWalksItFromTheStartingPoint)
{
	// The mob is placed on the first point but starts with index 1, so its first walk is the 4 m
	// to {24, 0, 20}.
	const std::vector<Vector3> route = {{20, 0, 20}, {24, 0, 20}};
	Plan({{50, {20, 0, 20}, {Config("Unit_Zombie", 1.0f)}, route}}, 1, 1);
	ASSERT_TRUE(StartAndSpawn(1));
	room.PeerAt(0).Activate();
	const UnitAiBehaviour* tree = MobOn(0, NPCManager::FirstMobViewId).Object().GetComponentInChildren<UnitAiBehaviour>();
	ASSERT_NE(tree, nullptr);
	EXPECT_EQ(tree->idleBehaviour, MobIdleBehaviour::Patrolling);
	ASSERT_NE(tree->patrolRoute.Get(), nullptr);
	EXPECT_EQ(tree->patrolRoute->points.size(), 2u);
	std::vector<int> reached;
	ASSERT_TRUE(room.Pump(
		[&]
		{
			const int next = tree->patrolCurrentPointIndex;
			// The index stays the same for many frames while the mob walks, so only changes are
			// recorded. The third entry appears when the mob arrives back at the first point and
			// turns to the second again, which is why its position is then compared with route[0].
			if (reached.empty() || reached.back() != next)
			{
				reached.push_back(next);
			}
			return reached.size() >= 3;
		},
		0.05f, 900));
	EXPECT_EQ(reached, (std::vector<int>{1, 0, 1})) << "the second point first, then the first, and round again";
	EXPECT_LT(Vector3::Distance(MobOn(0, NPCManager::FirstMobViewId).GetTransform().Position(), route[0]), 0.5f);
}

TEST_F(NPCManagerTest, ADeadMobLeavesTheAiButStaysAmongTheMonsters)
{
	Plan({{50, {10, 0, 10}, {Config("Unit_Zombie", 1.0f)}}}, 1, 1);
	ASSERT_TRUE(StartAndSpawn(1));
	ASSERT_TRUE(KillMob(NPCManager::FirstMobViewId));
	// KillMob returns as soon as both peers see the death, so one more frame runs before the AI's
	// cleanup is checked.
	room.RunFrame(0.02f);
	EXPECT_EQ(populations[0].ai->MobCount(), 0u);
	for (size_t peer = 0; peer < 2; ++peer)
	{
		// Monsters() therefore counts the mobs that were spawned, not those still alive.
		EXPECT_EQ(populations[peer].npc->Monsters().size(), 1u);
		EXPECT_EQ(MobOn(peer, NPCManager::FirstMobViewId).Object().GetComponentInChildren<UnitAiBehaviour>(), nullptr);
	}
}

TEST_F(NPCManagerTest, ADeadMobsRolledItemsAndLooseLootLieInOneBagOnEveryPeer)
{
	Plan({{50, {10, 0, 10}, {Config("Unit_Zombie", 1.0f)}}}, 1, 1);
	// Both the planned entry and the slots below are copied now, because the mob's death empties
	// the storage they describe.
	const NPCManager::MonsterSpawnData planned = populations[0].npc->MonstersToSpawn()[0];
	const std::vector<int32_t> rolled = room.PeerAt(0).Storage->Storages().Find(planned.lootStorageId)->itemIndexes;
	// Occupied slots hold an item index of zero or more, so this counts the items and skips the
	// empty slots.
	const auto items = std::ranges::count_if(rolled, [](int32_t item) { return item >= 0; });
	ASSERT_GT(items, 0) << "the military crate rolls two to four items";
	ASSERT_TRUE(StartAndSpawn(1));
	ASSERT_TRUE(KillMob(NPCManager::FirstMobViewId));
	ASSERT_TRUE(room.Pump(
		[this, items]
		{
			for (const PeerPopulation& population : populations)
			{
				const auto& bags = population.containers->Lootables();
				// The map has no other containers, so the only lootable that can appear is the
				// bag. The size is tested first because the later conditions read bags[0]. Waiting
				// for the exact item count avoids looking at a bag that is only partly filled.
				if (bags.size() != 1 || !bags[0]->Storage()->HasAnyOccupiedSlot() ||
				    std::ranges::count_if(bags[0]->Storage()->Items(), [](int32_t item) { return item >= 0; }) != items)
				{
					return false;
				}
			}
			return true;
		}));
	for (size_t peer = 0; peer < 2; ++peer)
	{
		SCOPED_TRACE(peer);
		const Lootable& bag = *populations[peer].containers->Lootables()[0];
		EXPECT_EQ(bag.ammo, planned.looseLoot.ammo);
		EXPECT_EQ(bag.aidKits, planned.looseLoot.aidKits);
		EXPECT_EQ(bag.currencyHardCount, planned.looseLoot.currencyHard);
		EXPECT_LT((bag.GetTransform().Position() - MobOn(peer, NPCManager::FirstMobViewId).GetTransform().Position())
		              .Magnitude(),
		          0.5f);
		// Checks that the items were moved and not copied: the bag holds them and every backpack
		// slot is empty again.
		const Storage* backpack = room.PeerAt(peer).Storage->Storages().Find(planned.lootStorageId);
		EXPECT_EQ(backpack->itemIndexes, std::vector<int32_t>(NPCManager::LootSlots, StorageTable::EmptySlot))
			<< "everything moved into the bag";
	}
}

TEST_F(NPCManagerTest, ASpawnEventNamingNoUnitOrBadStoragesBuildsNothing)
{
	Plan({{50, {10, 0, 10}, {Config("Unit_Zombie", 1.0f)}}}, 1, 1);
	room.PeerAt(1).Activate();
	const int32_t lootStorage = populations[1].npc->MonstersToSpawn()[0].lootStorageId;
	// A valid event used as the pattern. Each bad copy changes one field, so a refusal can have
	// only one cause.
	ZarnokProtocol::MonsterSpawnEvent good;
	good.viewId = NPCManager::FirstMobViewId;
	good.vitalityData = {0, 60, 60, 0, 0, 0.0f};
	good.lootData.storageId = lootStorage;
	good.equipmentStorageId = StorageTable::FirstAuthorityId;
	const int32_t units = static_cast<int32_t>(room.Definitions().UnitDefs.size());
	std::vector<ZarnokProtocol::MonsterSpawnEvent> bad(5, good);
	// The number of definitions is the first index past the end, and -1 lies just below the start,
	// so both edges of the range are covered.
	bad[0].unitDefIndex = units;
	bad[1].unitDefIndex = -1;
	bad[2].lootData.storageId = lootStorage + 7; // never made
	bad[3].equipmentStorageId = 3;                // a client id
	bad[4].equipmentStorageId = StorageTable::MaxStorages;
	platform::core::LogCapture capture;
	for (const ZarnokProtocol::MonsterSpawnEvent& event : bad)
	{
		// Handed straight to peer 1's manager without passing through the authority, which would
		// have no reason to send such events.
		populations[1].npc->OnMonsterSpawnEvent(event);
	}
	EXPECT_TRUE(populations[1].npc->Monsters().empty());
	EXPECT_EQ(room.PeerAt(1).Units->TryGetUnit(NPCManager::FirstMobViewId), nullptr);
	// Exactly one warning for each refused event, five in all.
	EXPECT_EQ(capture.Count(platform::core::LogLevel::Warning), bad.size());
}

} // namespace
} // namespace Zarnok
