/*
 * Plans a raid's mobs, sends their spawn requests and builds each mob when its spawn event comes
 * back. Initialize picks a config per placement, GenerateLoot puts rolled items into a storage per
 * planned mob, and SpawnMonsters sends the plan; they must run in that order. OnMonsterSpawnEvent
 * checks the event against the local definitions and storages before Build assembles the unit. The
 * planned mobs and the built ones are separate lists, linked only through the ids carried by the
 * event.
 */
#include "match/ai/behaviour/NPCManager.h"

#include "libs/utils/D.h"
#include "libs/utils/QueryLikeHelpers.h"
#include "match/ai/behaviour/AIManager.h"
#include "match/ai/behaviour/MobsAIsConfigsContainer.h"
#include "match/ai/behaviour/UnitAiBehaviour.h"
#include "match/ai/behaviour/UnitTrees.h"
#include "match/ai/noise/NoiseManager.h"
#include "match/combat/Weapon.h"
#include "match/combat/weapons/UnitMeleeController.h"
#include "match/combat/weapons/UnitWeaponController.h"
#include "match/net/MatchEventChannel.h"
#include "match/net/protocol/RaidRecords.h"
#include "match/world/GenrefGroup.h"
#include "match/world/LootContainersManager.h"
#include "match/world/MapManager.h"
#include "match/world/MonsterController.h"
#include "match/world/StorageController.h"
#include "match/world/StorageManager.h"
#include "match/world/UnitStorages.h"
#include "match/world/UnitsManager.h"
#include "match/world/VitalityComponent.h"
#include "match/world/VitalityManager.h"
#include "platform/core/EngineObject.h"
#include "platform/core/GlobalRandom.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/room/RoomClient.h"
#include "platform/runtime/Delegate.h"
#include "shared_logic/engine/definitions/Definitions.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Zarnok
{

using ZarnokProtocol::MonsterInfoEvent;
using ZarnokProtocol::MonsterSpawnEvent;

namespace
{

constexpr uint8_t RangeWeaponType = 1;
constexpr uint8_t MeleeWeaponType = 7;

// Zero is excluded, which is also the lootStorageId of a planned mob whose loot has not been
// generated.
bool IsClientStorageId(int32_t id)
{
	return id > 0 && id < StorageTable::MaxStorages;
}

// Each controller sits on its own child object of the unit, so one unit can carry several
// storages.
StorageController& Bind(Unit& unit, const char* name, StorageManager& storage, const Definitions& defs, int32_t id)
{
	auto& controller = platform::core::SceneObject::Create(name, &unit.Object()).AddComponent<StorageController>();
	controller.Initialize(storage, defs, id);
	return controller;
}

} // namespace

void NPCManager::Initialize(const Services& given)
{
	// Must come before services is replaced: it removes the handlers of an earlier Initialize from
	// the services they were added to. Otherwise a second call would leave the old subscriptions
	// in place.
	Deinitialize();
	D::Assert(given.Room != nullptr && given.Channel != nullptr && given.Units != nullptr &&
	              given.Storage != nullptr && given.Vitality != nullptr && given.Map != nullptr &&
	              given.LootContainers != nullptr && given.Defs != nullptr && given.Stats != nullptr,
	          "NPCManager: a service is missing");
	services = given;
	monstersToSpawn.clear();
	monsters.clear();
	monsterCount = 0;
	diedHandler = services.Vitality->OnEntityDied_Validated.AddCallable(
		[this](const DamageInfoValidated& info) { OnEntityDied(info); });
	services.Channel->Subscribe<MonsterSpawnEvent>(platform::runtime::BindMethod<&NPCManager::OnMonsterSpawnEvent>(this));
	initialized = true;
	// The picks depend on the order in which groups and placements are visited, so a change of
	// order here would make a client's plan differ from the others'.
	for (const platform::core::Handle<GenrefGroup>& group : services.Map->monsterGroups)
	{
		if (GenrefGroup* monstersGroup = group.Get())
		{
			monstersGroup->Generate<NPCGenref>(
				[this](NPCGenref& genref)
				{
					D::Assert(!genref.NpcGenConfigs.empty(),
					          "NPCManager: placement " + std::to_string(genref.id) + " has no generation configs");
					const NPCGenConfig& config = QueryLikeHelpers::SelectWeightedRandomElement(
						genref.NpcGenConfigs, [](const NPCGenConfig& candidate) { return candidate.Weight; });
					// Keeps a handle to the placement but a copy of the chosen config, so the mob
					// can still be requested if the placement is destroyed meanwhile.
					monstersToSpawn.push_back({genref, config});
				});
		}
	}
}

void NPCManager::GenerateLoot()
{
	D::Assert(initialized, "NPCManager: GenerateLoot before Initialize");
	for (MonsterSpawnData& data : monstersToSpawn)
	{
		// Drawn for every planned mob, and a storage id is allocated for each, even where the loot
		// chance then fails. Clients therefore stay in step on both the random sequence and the
		// ids.
		const float roll = platform::core::GlobalRandom::Value();
		data.lootStorageId = services.Storage->Storages().AllocateClientId();
		std::vector<int32_t> slots(LootSlots, StorageTable::EmptySlot);
		// The bound is inclusive: a lootChance of 0.25 accepts a roll of 0.25 and rejects 0.26.
		if (roll <= data.config.lootChance)
		{
			const LootableDef* const* def = services.Defs->LootableDefDict.Find(data.config.lootableDefId);
			D::Assert(def != nullptr, "NPCManager: no lootable definition '" + data.config.lootableDefId + "'");
			const RolledLoot loot = services.LootContainers->GenerateLootData(**def);
			size_t slot = 0;
			for (const std::string& itemId : loot.itemIds)
			{
				if (slot == slots.size())
				{
					platform::core::Log::Error("NPCManager: the loot of '" + data.config.lootableDefId +
					                           "' rolled more than " + std::to_string(LootSlots) +
					                           " items; the rest is left out");
					// Leaves only the item loop; the ammunition, aid kits and currency of the same
					// roll are still recorded below.
					break;
				}
				const ItemDef* const* item = services.Defs->ItemDefDict.Find(itemId);
				D::Assert(item != nullptr, "NPCManager: no item definition '" + itemId + "'");
				services.Storage->items.push_back(
					{itemId, static_cast<uint8_t>((*item)->ItemType), 0.0f, std::nullopt, std::nullopt, 0, 0});
				// A slot holds an index into the shared item list, not the item. If the list had
				// 40 items before the push, the slot gets 40. Removing or reordering items would
				// therefore break the slots already written.
				slots[slot++] = static_cast<int32_t>(services.Storage->items.size() - 1);
			}
			data.looseLoot = {loot.ammo, loot.aidKits, loot.currencyHard};
			data.hasAmmo = true;
		}
		// Created even when the loot chance failed, because OnMonsterSpawnEvent drops an event
		// whose loot storage does not exist locally.
		services.Storage->Storages().Create(data.lootStorageId, std::move(slots), -1);
	}
}

// Needs GenerateLoot first: without it the requests would carry storage id 0, which the check on
// the returning event rejects. Each call sends the whole plan again under new view ids.
void NPCManager::SpawnMonsters()
{
	D::Assert(initialized, "NPCManager: SpawnMonsters before Initialize");
	for (const MonsterSpawnData& data : monstersToSpawn)
	{
		SpawnMonster(data);
	}
}

void NPCManager::SpawnMonster(const MonsterSpawnData& data)
{
	const auto& defs = services.Defs->UnitDefs;
	const auto def = std::ranges::find_if(defs, [&data](const UnitDef& row) { return row.Id == data.config.UnitId; });
	D::Assert(def != defs.end(), "No unit config with id " + data.config.UnitId + "!");
	const NPCGenref* genref = data.genref.Get();
	const platform::core::Transform* place = genref != nullptr ? &genref->GetTransform() : nullptr;

	MonsterInfoEvent info;
	info.viewId = FirstMobViewId + monsterCount;
	// The kind travels as a position in UnitDefs, and Build uses it as an index into its own list,
	// so every client needs the same definitions in the same order.
	info.unitDefIndex = static_cast<int32_t>(def - defs.begin());
	info.position = place != nullptr ? place->Position() : platform::math::Vector3{};
	info.rotation = place != nullptr ? place->Rotation().EulerAngles() : platform::math::Vector3{};
	// A destroyed placement is sent as -1, with zero position and rotation.
	info.genrefId = genref != nullptr ? genref->id : -1;
	info.vitalityData = {0, def->Health, def->Health, 0, 0, 0.0f};
	// A copy, since data is const, declared outside the branch so that it is still alive when the
	// event is sent.
	std::array<int32_t, 3> ammo = data.looseLoot.ammo;
	info.lootData.storageId = data.lootStorageId;
	info.lootData.aidKits = data.looseLoot.aidKits;
	info.lootData.currencyHardCount = data.looseLoot.currencyHard;
	if (data.hasAmmo)
	{
		info.lootData.ammo = ZarnokProtocol::FrameArray<int32_t>::Of(ammo);
	}
	services.Channel->SendToServer(info);
	++monsterCount;
}

void NPCManager::Deinitialize()
{
	// The flag makes repeated calls do nothing and keeps the null service pointers from being used
	// before the first Initialize. The mobs already built stay.
	if (!initialized)
	{
		return;
	}
	initialized = false;
	services.Vitality->OnEntityDied_Validated.Remove(diedHandler);
	services.Channel->Unsubscribe<MonsterSpawnEvent>(
		platform::runtime::BindMethod<&NPCManager::OnMonsterSpawnEvent>(this));
}

void NPCManager::OnDestroy()
{
	Deinitialize();
}

// Independent of Initialize, which leaves these three values alone. The trees are held by a plain
// pointer, while the other two are handles that are looked up again at each use.
void NPCManager::SetAi(AIManager* manager, const MobsAIsConfigsContainer* mobTrees, NoiseManager* noises)
{
	ai = manager;
	trees = mobTrees;
	noise = noises;
}

std::vector<Unit*> NPCManager::Monsters() const
{
	std::vector<Unit*> units;
	for (const Mob& mob : monsters)
	{
		if (Unit* unit = mob.unit.Get())
		{
			units.push_back(unit);
		}
	}
	return units;
}

void NPCManager::OnMonsterSpawnEvent(const MonsterSpawnEvent& event)
{
	const auto& defs = services.Defs->UnitDefs;
	// Build indexes UnitDefs and binds both storages without further tests, so everything is
	// checked here. The loot storage must already exist from GenerateLoot; the equipment storage
	// only needs an id in the authority's range, as GiveStorages creates it.
	if (event.unitDefIndex < 0 || static_cast<size_t>(event.unitDefIndex) >= defs.size() ||
	    !IsClientStorageId(event.lootData.storageId) || services.Storage->Storages().Find(event.lootData.storageId) == nullptr ||
	    event.equipmentStorageId < StorageTable::FirstAuthorityId || event.equipmentStorageId >= StorageTable::MaxStorages)
	{
		platform::core::Log::Warning("NPCManager: the spawn of mob " + std::to_string(event.viewId) +
		                             " names an unknown unit or bad storages; dropped");
		return;
	}
	try
	{
		Build(event);
	}
	catch (const std::invalid_argument& error)
	{
		// One mob that can't be built costs a log line and does not stop the handling of later
		// events.
		platform::core::Log::Warning(std::string("NPCManager: mob ") + std::to_string(event.viewId) +
		                             " not built: " + error.what());
	}
}

void NPCManager::Build(const MonsterSpawnEvent& event)
{
	const UnitDef& def = services.Defs->UnitDefs[static_cast<size_t>(event.unitDefIndex)];
	Unit& unit =
		services.Units->Spawn(event.viewId, def.Id, event.position, platform::math::Quaternion::Euler(event.rotation));
	unit.Object().SetName(def.Id);
	unit.SetUnitType(Unit::UnitAssignmentType::Mob, *services.Defs);
	unit.factionTag = Unit::FactionTags::Mutants;
	// Recorded without a tree at first; the handle is filled in below through monsters.back(), so
	// nothing in between may add another mob.
	monsters.push_back({unit, nullptr});
	unit.Vitality()->Setup(event.vitalityData);
	Arm(unit);
	unit.Object().AddComponent<MonsterController>().Initialize(*services.Room);
	monsters.back().tree = GiveTree(unit);
	NPCGenref* placement = services.Map->TryGetGenref<NPCGenref>(event.genrefId);
	// Without a tree there is nothing to configure, and without a placement the tree keeps its own
	// idle, patrol and wandering values.
	if (UnitAiBehaviour* tree = monsters.back().tree.Get(); tree != nullptr && placement != nullptr)
	{
		tree->idleBehaviour = placement->idleBehaviour;
		tree->patrolCurrentPointIndex = placement->patrolStartingIndex;
		tree->patrolRoute = placement->patrolRoute;
		tree->wanderingBounds = placement->wanderingBounds;
	}
	GiveStorages(unit, event);
	const std::span<int32_t> ammo = event.lootData.ammo.Items.Span();
	// Copies only the types both sides have and turns negative counts into 0: received counts of
	// 30 and -5 become 30 and 0.
	for (size_t type = 0; type < std::min(ammo.size(), unit.looseLoot.ammo.size()); ++type)
	{
		unit.looseLoot.ammo[type] = std::max(ammo[type], 0);
	}
	unit.looseLoot.aidKits = std::max(event.lootData.aidKits, 0);
	unit.looseLoot.currencyHard = std::max(event.lootData.currencyHardCount, 0);
	// Raised last, so that listeners find the weapons, storages and loose loot in place.
	onMobSpawned.Raise(unit, placement);
}

void NPCManager::Arm(Unit& unit)
{
	const auto& rows = services.Defs->UnitWeaponDefaultDefs;
	const auto row =
		std::ranges::find_if(rows, [&unit](const UnitWeaponDefaultDef& weapons) { return weapons.UnitId == unit.def->Id; });
	// The message says that the unit id has no UnitWeaponDefaultDef row and asks for one in the
	// UnitsWeaponsDefault table.
	D::Assert(row != rows.end(), "Нет дефа оружия 'UnitWeaponDefaultDef' для юнита с id '" + unit.def->Id +
	                                 "'. Добавь в <b>UnitsWeaponsDefault</b> в табличке с дефами");
	const UnitWeaponController::Services weapons{services.Room,     services.Defs,    services.Stats,
	                                             services.Vitality, services.Storage, noise.Get(),
	                                             services.Equipment};
	try
	{
		// Melee and ranged weapons are independent: a unit without the matching component, or with
		// an empty ranged weapon id, simply goes without that one.
		if (UnitMeleeController* melee = unit.GetComponent<UnitMeleeController>())
		{
			melee->Initialize(weapons);
			melee->SetMeleeLocally({row->MeleeWeaponId, MeleeWeaponType, 1.0f, std::nullopt, std::nullopt, 0, 0});
		}
		UnitWeaponController* host = unit.GetComponent<UnitWeaponController>();
		if (host != nullptr && !row->RangedWeaponId.empty())
		{
			host->Initialize(weapons);
			host->SetWeaponLocally({row->RangedWeaponId, RangeWeaponType, 1.0f, std::nullopt, std::nullopt, 0, 0}, -1);
			// Must follow SetWeaponLocally, which provides the current weapon used here.
			host->CurrentWeapon()->InitStartingAmmoCount();
		}
	}
	catch (const std::out_of_range& error)
	{
		// The mob is kept and Build goes on. Both weapons share the try block, so a failure of the
		// melee weapon also skips the ranged one.
		platform::core::Log::Error("NPCManager: mob " + std::to_string(unit.ViewId()) + " is not fully armed: " +
		                           error.what());
	}
}

UnitAiBehaviour* NPCManager::GiveTree(Unit& unit)
{
	AIManager* manager = ai.Get();
	if (manager == nullptr || trees == nullptr)
	{
		return nullptr;
	}
	const std::string& path = trees->TreeOf(unit.def->Id);
	UnitAiBehaviour* tree =
		MakeUnitTree(unit, "Behaviour", path, {services.Units, services.Defs, noise.Get(), services.Channel});
	if (tree == nullptr)
	{
		platform::core::Log::Error("NPCManager: mob " + std::to_string(unit.ViewId()) + " stands still");
		return nullptr;
	}
	// Only a tree that loaded is handed to the AI; OnEntityDied takes it out again.
	manager->AddMob(*tree);
	return tree;
}

void NPCManager::GiveStorages(Unit& unit, const MonsterSpawnEvent& event)
{
	services.Storage->Storages().Create(event.equipmentStorageId, EquipmentSlots, EquipmentLoad);
	auto& storages = unit.Object().AddComponent<UnitStorages>();
	storages.Equipment = &Bind(unit, "Equipment", *services.Storage, *services.Defs, event.equipmentStorageId);
	// The backpack is the loot storage filled before the spawn, so the rolled items become what
	// the mob carries without being moved.
	storages.Backpack = &Bind(unit, "Backpack", *services.Storage, *services.Defs, event.lootData.storageId);
}

// Deaths of all entities arrive here, so the mob is found by comparing vitality components, and a
// death that matches none changes nothing. The tree leaves the AI before it is destroyed, so the
// manager isn't left holding it. The entry itself stays, which is why Monsters still lists the
// dead.
void NPCManager::OnEntityDied(const DamageInfoValidated& info)
{
	for (Mob& mob : monsters)
	{
		if (mob.unit.Get() == nullptr || info.Target == nullptr || mob.unit->Vitality() != info.Target)
		{
			continue;
		}
		if (UnitAiBehaviour* tree = mob.tree.Get())
		{
			if (AIManager* manager = ai.Get())
			{
				manager->RemoveMob(*tree);
			}
			platform::core::EngineObject::Destroy(tree->Object());
		}
		mob.tree = nullptr;
		return;
	}
}

} // namespace Zarnok
