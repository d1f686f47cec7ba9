/*
 * Keeps track of the raid's heroes and bots, from announcing them to the authority through
 * building their units to forgetting them on despawn. Announcements go out with a unit definition
 * index, a view id and vitality; the returning spawn event is checked, the unit is built with
 * armour read from the match item table, and listeners are then told. The local hero pointers set
 * there drive the death, danger zone and damage trail handlers, which ignore other units. Bot
 * equipment has to be in the item table before the bots' spawn events arrive, because spawning
 * reads it.
 */
#include "match/world/PlayersManager.h"

#include "libs/utils/D.h"
#include "libs/utils/QueryLikeHelpers.h"
#include "match/net/MatchEventChannel.h"
#include "match/net/protocol/RaidRecords.h"
#include "match/world/DamageTrail.h"
#include "match/world/MapManager.h"
#include "match/world/StorageManager.h"
#include "match/world/Unit.h"
#include "match/world/UnitsManager.h"
#include "match/world/VitalityComponent.h"
#include "match/world/VitalityManager.h"
#include "platform/core/GlobalRandom.h"
#include "platform/core/Handle.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/room/RoomClient.h"
#include "platform/runtime/Enum.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/modules/EquipmentExtensions.h"
#include "shared_logic/modules/EquipmentRecords.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace Zarnok
{

namespace
{

using ZarnokProtocol::PlayerInfoEvent;
using ZarnokProtocol::PlayerRespawnRequest;
using ZarnokProtocol::PlayerSpawnEvent;
using ZarnokProtocol::UnitAssignmentType;

// Index of the armour entry within an actor's equipment ids, used both to read the spawn armour
// and to write back its remaining value.
constexpr size_t ArmorSlot = static_cast<size_t>(TavrikLib::SharedLogic::Modules::SlotType::BodyArmor);

} // namespace

void PlayersManager::Initialize(Dependencies dependencies)
{
	// Map is absent from this check because it may be null; the zone subscriptions are then
	// skipped.
	D::Assert(dependencies.Room != nullptr && dependencies.Channel != nullptr && dependencies.Units != nullptr &&
	              dependencies.Vitality != nullptr && dependencies.Storage != nullptr && dependencies.Defs != nullptr &&
	              static_cast<bool>(dependencies.SpawnPointOf),
	          "PlayersManager: missing dependencies");
	// HeroDefIndex and GetVitalityData look this definition up without handling a miss, so its
	// presence has to be established here.
	D::Assert(dependencies.Defs->UnitDefDict.Contains(dependencies.HeroUnitId),
	          "PlayersManager: no hero definition " + dependencies.HeroUnitId);
	// Must come before services is replaced: the unsubscribing goes through the old services, and
	// the old handlers would otherwise stay registered there.
	Deinitialize();
	services = std::move(dependencies);
	services.Channel->Subscribe<PlayerSpawnEvent>(
		platform::runtime::BindMethod<&PlayersManager::OnPlayerSpawnEvent>(this));
	services.Channel->Subscribe<PlayerRespawnRequest>(
		platform::runtime::BindMethod<&PlayersManager::RespawnPlayer>(this));
	diedHandler = services.Vitality->OnEntityDied_Validated.AddCallable(
		[this](const DamageInfoValidated& info) { OnEntityDied(info); });
	despawnedHandler = services.Units->onUnitDespawned.AddCallable([this](Unit& unit) { OnUnitDespawned(unit); });
	localHeroIsInDangerZone = false;
	if (services.Map != nullptr)
	{
		// A handle is kept beside the raw pointer so that Deinitialize can tell whether the map
		// still exists.
		dangerZones = services.Map;
		dangerZoneEntered = services.Map->onUnitEntersDangerZone.AddCallable([this](DangerZone&, Unit& unit)
		                                                                     { OnDangerZoneCrossed(unit, true); });
		dangerZoneLeft = services.Map->onUnitExitsDangerZone.AddCallable([this](DangerZone&, Unit& unit)
		                                                                 { OnDangerZoneCrossed(unit, false); });
	}
	damagedHandler = services.Vitality->OnEntityDamaged_Local.AddCallable([this](const DamageInfoLocal& info)
	                                                                      { OnEntityDamagedLocal(info); });
	initialized = true;
}

void PlayersManager::Deinitialize()
{
	// Before the first Initialize the service pointers are null, so this guard also makes
	// destroying an unused manager harmless.
	if (!initialized)
	{
		return;
	}
	initialized = false;
	services.Channel->Unsubscribe<PlayerSpawnEvent>(
		platform::runtime::BindMethod<&PlayersManager::OnPlayerSpawnEvent>(this));
	services.Channel->Unsubscribe<PlayerRespawnRequest>(
		platform::runtime::BindMethod<&PlayersManager::RespawnPlayer>(this));
	services.Vitality->OnEntityDied_Validated.Remove(diedHandler);
	services.Units->onUnitDespawned.Remove(despawnedHandler);
	// A map destroyed earlier took its events with it, so only a living one is unsubscribed from.
	if (MapManager* map = dangerZones.Get())
	{
		map->onUnitEntersDangerZone.Remove(dangerZoneEntered);
		map->onUnitExitsDangerZone.Remove(dangerZoneLeft);
	}
	dangerZones = nullptr;
	services.Vitality->OnEntityDamaged_Local.Remove(damagedHandler);
	damageTrailsInstances.clear();
	// The units are only forgotten here, not despawned. Setting the reactive reference to null
	// last lets its followers find the local pointers already cleared.
	playersUnits.clear();
	localControlledUnit = nullptr;
	localObservedUnit = nullptr;
	controlledUnitReference.SetValue(nullptr);
}

void PlayersManager::OnDestroy()
{
	Deinitialize();
}

void PlayersManager::OnEntityDamagedLocal(const DamageInfoLocal& info)
{
	DamageTrailsPool* pool = damageTrailsPool.Get();
	// Trails need a pool, a hit with a source and the local hero as its target. Hits without a
	// source have no direction to point along.
	if (pool == nullptr || info.Source == nullptr || localControlledUnit == nullptr ||
	    info.Target != localControlledUnit->Vitality())
	{
		return;
	}
	platform::core::Transform& hero = localControlledUnit->GetTransform();
	const platform::math::Vector3 toSource = info.Source->GetTransform().Position() - hero.Position();
	// The comparison is strict: a hit from 3.9 m shows nothing, one from exactly 4 m shows a
	// trail.
	if (toSource.Magnitude() < ShowDmgTrailDist)
	{
		return;
	}
	DamageTrail& trail = pool->Allocate(&hero, false);
	// The trail is allocated under the hero's transform, so a zero local position centres it on
	// the hero and it moves along with it.
	trail.GetTransform().SetLocalPosition(platform::math::Vector3::Zero());
	trail.PointAlong(toSource);
	damageTrailsInstances.emplace_back(&trail);
}

// Ages the trails and returns the expired ones to the pool. Erasing yields the next iterator, so
// only the branch that keeps a trail advances by itself.
void PlayersManager::Update()
{
	DamageTrailsPool* pool = damageTrailsPool.Get();
	const float delta = platform::core::Time::DeltaTime();
	for (auto live = damageTrailsInstances.begin(); live != damageTrailsInstances.end();)
	{
		// A trail goes with the hero it was under when the hero is destroyed.
		DamageTrail* trail = live->Get();
		if (trail == nullptr)
		{
			live = damageTrailsInstances.erase(live);
			continue;
		}
		trail->lifetime += delta;
		// With a lifespan of 1.5 s, a trail aged 0.75 s evaluates the curve at 0.5. At exactly 1.5
		// s it is still shown, at 1.0; the first update beyond that removes it.
		if (trail->lifetime <= damageTrailLifespan)
		{
			trail->UpdateDisplay(damageTrailCurve.Evaluate(trail->lifetime / damageTrailLifespan));
			++live;
			continue;
		}
		// If the pool is already gone, the trail is merely dropped from the list.
		if (pool != nullptr)
		{
			pool->Deallocate(*trail);
		}
		live = damageTrailsInstances.erase(live);
	}
}

// The index travels in the announcement and comes back in the spawn event, where it selects from
// UnitDefs again. Clients therefore need that table in the same order.
int32_t PlayersManager::HeroDefIndex() const
{
	const auto& defs = services.Defs->UnitDefs;
	const auto found =
		std::ranges::find_if(defs, [this](const UnitDef& def) { return def.Id == services.HeroUnitId; });
	return static_cast<int32_t>(found - defs.begin());
}

ZarnokProtocol::VitalityData PlayersManager::GetVitalityData(const std::string& armorDefId) const
{
	// Dereferenced unchecked; Initialize has asserted that the definition exists.
	const UnitDef& hero = **services.Defs->UnitDefDict.Find(services.HeroUnitId);
	ZarnokProtocol::VitalityData data{0, hero.Health, hero.Health, 0, 0, 1.0f};
	// An empty id leaves armour and damage reduction at 0, whereas an id that is set but unknown
	// throws.
	if (!armorDefId.empty())
	{
		const BodyArmorDef* const* armor = services.Defs->BodyArmorDefDict.Find(armorDefId);
		if (armor == nullptr)
		{
			throw std::out_of_range("PlayersManager: no body armour '" + armorDefId + "'");
		}
		data.currentArmor = (*armor)->Armor;
		data.armorDamageReduction = (*armor)->DamageReduction;
	}
	return data;
}

bool PlayersManager::SendPlayerInfoToServer(const std::string& armorDefId)
{
	const int32_t viewId = services.Room->AllocateViewId();
	// View id 0 means none could be allocated, so nothing is sent.
	if (viewId == 0)
	{
		return false;
	}
	PlayerInfoEvent info;
	info.actorNumber = services.Room->LocalActorNumber();
	info.viewId = viewId;
	info.unitDefIndex = HeroDefIndex();
	info.type = UnitAssignmentType::UserPlayer;
	info.vitalityData = GetVitalityData(armorDefId);
	return services.Channel->SendToServer(info);
}

// Players with actor numbers 2 and 5 give a highest number of 5 and 7 - 2 = 5 bots, numbered 6 to
// 10. Starting above the highest number keeps bots from colliding with a present player even when
// the numbers have gaps.
std::vector<int32_t> PlayersManager::BotActorNumbers(std::span<const platform::room::Player> players)
{
	int32_t highest = 0;
	for (const platform::room::Player& player : players)
	{
		highest = std::max(highest, player.ActorNumber);
	}
	// Seven or more players make the loop bound zero or negative, and the list stays empty. An
	// empty room gives 1 to 7.
	std::vector<int32_t> bots;
	for (int32_t k = 1; k <= BotPlaces - static_cast<int32_t>(players.size()); ++k)
	{
		bots.push_back(highest + k);
	}
	return bots;
}

std::vector<int32_t> PlayersManager::DrawNicknameIndices(int32_t count, int32_t nicknameCount)
{
	D::Assert(nicknameCount >= 1, "PlayersManager: no nicknames to draw from");
	std::vector<int32_t> order(static_cast<size_t>(nicknameCount));
	std::iota(order.begin(), order.end(), 0);
	// Partial Fisher-Yates: only the places that are used are drawn.
	const int32_t drawn = std::min(count, nicknameCount);
	for (int32_t i = 0; i < drawn; ++i)
	{
		// Starting the range at i leaves the places already drawn untouched, which is what
		// prevents repeats.
		const int32_t j = platform::core::GlobalRandom::Range(i, nicknameCount);
		std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(j)]);
	}
	std::vector<int32_t> indices;
	for (int32_t k = 0; k < count; ++k)
	{
		// Five bots and three nicknames take places 0, 1, 2, 0, 1 of the shuffled order. With a
		// count of 0, drawn is 0 too, but the loop does not run and the modulo is never evaluated.
		indices.push_back(order[static_cast<size_t>(k % drawn)]);
	}
	return indices;
}

const std::string& PlayersManager::DrawPresetId(const std::string& mapId) const
{
	// Pointers to the definition rows are collected, so the returned id refers into the
	// definitions and outlives this local list.
	std::vector<const BotEquipmentPresetMapDef*> presets;
	for (const BotEquipmentPresetMapDef& row : services.Defs->BotEquipmentPresetMapDefs)
	{
		if (row.MapId == mapId)
		{
			presets.push_back(&row);
		}
	}
	if (presets.empty())
	{
		throw std::out_of_range("PlayersManager: no bot presets for map '" + mapId + "'");
	}
	// Advances the engine's generator, so the number and order of calls matter wherever clients
	// must draw the same result.
	return QueryLikeHelpers::SelectWeightedRandomElement(presets, [](const BotEquipmentPresetMapDef* row)
	                                                     { return row->Weight; })
		->PresetId;
}

const ItemDef& PlayersManager::ItemOf(const std::string& itemId) const
{
	const ItemDef* const* def = services.Defs->ItemDefDict.Find(itemId);
	if (def == nullptr)
	{
		throw std::out_of_range("PlayersManager: no item '" + itemId + "'");
	}
	return **def;
}

void PlayersManager::GenerateBotsEquipment(const std::string& mapId, StorageManager& storage) const
{
	using TavrikLib::SharedLogic::Modules::EquipmentExtensions;
	// Bots are handled in ascending actor number with one preset draw each. Changing that order,
	// or drawing anything else in between, would give clients different item indexes for the same
	// seed.
	for (const int32_t bot : BotActorNumbers(services.Room->Players()))
	{
		const std::string& presetId = DrawPresetId(mapId);
		StorageManager::EquipmentIds slots{-1, -1, -1, -1};
		for (const BotEquipmentPresetItemDef& row : services.Defs->BotEquipmentPresetItemDefs)
		{
			if (row.PresetId != presetId)
			{
				continue;
			}
			const ItemDef& item = ItemOf(row.ItemId);
			// Both lookups that can throw come before the append, so a bad row adds no item
			// itself. Items of earlier rows stay in the table, while the current bot's slots are
			// not stored.
			const auto slot = static_cast<size_t>(EquipmentExtensions::ToSlotType(item.ItemType));
			storage.items.push_back({item.Id, static_cast<uint8_t>(item.ItemType), 1.0f,
			                         std::vector<TavrikLib::SharedLogic::Modules::RangeWeaponModuleData>{}, std::vector<int32_t>{},
			                         0, 0});
			// The slot holds the index of the item just appended: with 10 items in the table, the
			// next one gets index 10. If two rows fill the same slot, the later one wins and the
			// earlier item stays in the table unreferenced.
			slots[slot] = static_cast<int32_t>(storage.items.size() - 1);
		}
		storage.playerEquipmentIds[bot] = slots;
	}
}

// Makes its own preset draw, apart from the one in GenerateBotsEquipment. The result only feeds
// the announcement; a spawned bot's armour is read from the item table by SpawnVitality.
std::string PlayersManager::DrawBotArmor(const std::string& mapId) const
{
	const std::string& presetId = DrawPresetId(mapId);
	std::string armor;
	for (const BotEquipmentPresetItemDef& item : services.Defs->BotEquipmentPresetItemDefs)
	{
		// The scan goes through all rows of the preset even after finding armour, so an unusable
		// item is reported wherever it stands. With several armours the last row wins.
		if (item.PresetId != presetId)
		{
			continue;
		}
		const ItemType type = ItemOf(item.ItemId).ItemType;
		if (type == ItemType::BodyArmor)
		{
			armor = item.ItemId;
		}
		// Weapons and backpacks are the bot's equipment, not its vitality.
		else if (type != ItemType::RangeWeapon && type != ItemType::MeleeWeapon && type != ItemType::Backpack)
		{
			throw std::runtime_error("Bots can't use item '" + item.ItemId + "' of type 'ItemType." +
			                         platform::runtime::EnumToString(type) + "'!");
		}
	}
	return armor;
}

int32_t PlayersManager::SendBotInfosToServer(const std::string& mapId)
{
	const std::vector<int32_t> bots = BotActorNumbers(services.Room->Players());
	// Returning here first means a full room does not fail over an empty nickname table.
	if (bots.empty())
	{
		return 0;
	}
	const auto nicknameCount = static_cast<int32_t>(services.Defs->NicknameDefs.size());
	if (nicknameCount == 0)
	{
		throw std::out_of_range("PlayersManager: the nickname table is empty");
	}
	// Drawn for all bots at once, since separate draws could hand the same nickname to two of
	// them.
	const std::vector<int32_t> nicknames = DrawNicknameIndices(static_cast<int32_t>(bots.size()), nicknameCount);
	int32_t sent = 0;
	for (size_t k = 0; k < bots.size(); ++k)
	{
		PlayerInfoEvent info;
		info.actorNumber = bots[k];
		info.unitDefIndex = HeroDefIndex();
		info.type = UnitAssignmentType::BotPlayer;
		// Draws happen in a fixed sequence per bot, behaviour preset before armour. An exception
		// from either ends the loop, but bots announced before it remain announced.
		info.botPresetId = drawBotPreset ? drawBotPreset(mapId) : -1;
		info.vitalityData = GetVitalityData(DrawBotArmor(mapId));
		info.botNicknameIndex = nicknames[k];
		// Allocated after the steps that can throw, so a failed draw uses up no view id. A bot
		// without an id or whose send fails is skipped and the loop goes on with the next.
		info.viewId = services.Room->AllocateViewId();
		if (info.viewId != 0 && services.Channel->SendToServer(info))
		{
			++sent;
		}
	}
	return sent;
}

void PlayersManager::OnPlayerSpawnEvent(const PlayerSpawnEvent& event)
{
	const auto& unitDefs = services.Defs->UnitDefs;
	const auto& nicknames = services.Defs->NicknameDefs;
	const bool isBot = event.type == UnitAssignmentType::BotPlayer;
	// The nickname index is checked for bots only, as other units do not use it. The sign test
	// must precede the cast, which would turn a negative index into a huge one.
	if (event.unitDefIndex < 0 || static_cast<size_t>(event.unitDefIndex) >= unitDefs.size() ||
	    (isBot && (event.botNicknameIndex < 0 || static_cast<size_t>(event.botNicknameIndex) >= nicknames.size())))
	{
		platform::core::Log::Warning("PlayersManager: spawn of view " + std::to_string(event.viewId) +
		                             " names a unit or nickname out of range; dropped");
		return;
	}
	// Resolved before spawning, so an unknown armour drops the event without leaving a unit
	// behind.
	const std::optional<ZarnokProtocol::VitalityData> vitality = SpawnVitality(event.actorNumber);
	if (!vitality)
	{
		return;
	}
	const SpawnPoint point = services.SpawnPointOf(event.spawnPointId);
	Unit& unit = services.Units->Spawn(event.viewId, unitDefs[static_cast<size_t>(event.unitDefIndex)].Id,
	                                   point.Position, point.Rotation);
	unit.SetUnitType(event.type, *services.Defs);
	unit.factionTag = Unit::FactionTags::Stalkers;
	unit.Vitality()->Setup(*vitality);
	// Following starts after Setup, so the callback hears only changes made after the starting
	// values were applied.
	FollowArmor(unit, event.actorNumber);
	if (isBot)
	{
		unit.NickName = nicknames[static_cast<size_t>(event.botNicknameIndex)].Nickname;
	}
	else if (event.type == UnitAssignmentType::UserPlayer)
	{
		// Bots are not entered here, so TryGetUnit finds none of them.
		playersUnits[event.actorNumber] = &unit;
		if (unit.IsMine())
		{
			localControlledUnit = &unit;
			localObservedUnit = &unit;
			localPlayerSpawnPointIndex = event.spawnPointId;
			OnLocalObservedUnitChanged.Raise(unit);
		}
		const platform::room::Player* viewOwner = services.Room->FindPlayer(unit.NetworkView().OwnerActor());
		// The owner may already have left the room, in which case the name is empty.
		unit.NickName = viewOwner != nullptr ? viewOwner->NickName : std::string();
	}
	onPlayerSpawned.Raise(unit, event);
	// Comes after the listeners so that followers of the reference see a fully equipped hero.
	// Comparing with the current pointer also skips the assignment if a listener caused the hero
	// to despawn.
	if (&unit == localControlledUnit)
	{
		controlledUnitReference.SetValue(&unit);
	}
}

std::optional<ZarnokProtocol::VitalityData> PlayersManager::SpawnVitality(int32_t actorNumber) const
{
	const auto equipment = services.Storage->playerEquipmentIds.find(actorNumber);
	// An actor without equipment, an empty slot, an index beyond the table and an item without an
	// id all end in an empty armour id, meaning full health without armour.
	const int32_t armor = equipment != services.Storage->playerEquipmentIds.end() ? equipment->second[ArmorSlot] : -1;
	std::string armorId;
	if (armor >= 0 && static_cast<size_t>(armor) < services.Storage->items.size())
	{
		armorId = services.Storage->items[static_cast<size_t>(armor)].id.value_or(std::string());
	}
	try
	{
		return GetVitalityData(armorId);
	}
	catch (const std::out_of_range& error)
	{
		platform::core::Log::Warning(std::string(error.what()) + " in the equipment of actor " +
		                             std::to_string(actorNumber) + "; its spawn is dropped");
		return std::nullopt;
	}
}

void PlayersManager::FollowArmor(Unit& unit, int32_t actorNumber) const
{
	// The callback captures a handle and the actor number instead of a raw table pointer or item
	// index. It can therefore outlive the table, and it looks up the slot at each change, writing
	// to whichever item the slot names then.
	platform::core::Handle<StorageManager> storage(*services.Storage);
	unit.Vitality()->OnArmorChanged.AddCallable(
		[storage, actorNumber](int32_t armor)
		{
			StorageManager* table = storage.Get();
			if (table == nullptr)
			{
				return;
			}
			const auto equipment = table->playerEquipmentIds.find(actorNumber);
			if (equipment == table->playerEquipmentIds.end())
			{
				return;
			}
			const int32_t item = equipment->second[ArmorSlot];
			if (item >= 0 && static_cast<size_t>(item) < table->items.size())
			{
				table->items[static_cast<size_t>(item)].currentArmor = armor;
			}
		});
}

Unit* PlayersManager::TryGetUnit(int32_t actorNumber) const
{
	const auto found = playersUnits.find(actorNumber);
	return found == playersUnits.end() ? nullptr : found->second;
}

void PlayersManager::SuicideLocalHero()
{
	// Skipping a dead hero avoids casting a second fatal hit after a real one.
	if (localControlledUnit == nullptr || localControlledUnit->Vitality()->IsDead())
	{
		return;
	}
	CastDamageInfo info;
	info.Target = localControlledUnit->Vitality();
	// The largest 32-bit signed value; adding anything to it in that type would overflow.
	info.DamageAmount = 2147483647;
	info.ArmorPenetration = 100;
	info.SourceType = DamageSourceType::None;
	services.Vitality->TryCastDamage(info);
}

void PlayersManager::OnEntityDied(const DamageInfoValidated& info)
{
	// The stored hit doubles as the once-only flag: while it is set, later deaths are ignored.
	if (localControlledUnit == nullptr || info.Target != localControlledUnit->Vitality() ||
	    fatalLocalPlayerDamage.has_value())
	{
		return;
	}
	// Stored before raising, so listeners can already read it through FatalLocalPlayerDamage.
	fatalLocalPlayerDamage = info;
	onLocalHeroDied.Raise(info);
}

void PlayersManager::RespawnPlayer(const PlayerRespawnRequest& request)
{
	if (!services.Room->IsMasterClient())
	{
		return;
	}
	const std::vector<platform::room::Player>& roomPlayers = services.Room->Players();
	// Membership changes only the wording of the log line.
	const bool inRoom = std::ranges::any_of(roomPlayers, [&request](const platform::room::Player& player)
	                                        { return player.ActorNumber == request.playerActorNumber; });
	platform::core::Log::Info(
		"PlayersManager: actor " + std::to_string(request.playerActorNumber) +
		(inRoom ? " asks for a respawn; raids have none" : " asks for a respawn from outside the room"));
}

void PlayersManager::OnDangerZoneCrossed(const Unit& unit, bool entered)
{
	// Reports for other units and repeats of the current state are ignored, so entering a second
	// zone while inside one raises nothing.
	if (&unit != localControlledUnit || localHeroIsInDangerZone == entered)
	{
		return;
	}
	localHeroIsInDangerZone = entered;
	onLocalHeroDangerZoneFlagChanged.Raise(entered);
}

void PlayersManager::OnUnitDespawned(Unit& unit)
{
	const auto found = playersUnits.find(unit.NetworkView().OwnerActor());
	// The lookup relies on a player's view being owned by the actor number from its spawn event.
	// Comparing the pointer keeps the entry when the despawned unit is a different one with the
	// same owner.
	if (found != playersUnits.end() && found->second == &unit)
	{
		playersUnits.erase(found);
	}
	// Both raw pointers are cleared before the reference changes, so followers reacting to null
	// cannot reach the departing unit through this manager.
	if (localControlledUnit == &unit)
	{
		localControlledUnit = nullptr;
		localObservedUnit = nullptr;
		controlledUnitReference.SetValue(nullptr);
	}
}

} // namespace Zarnok
