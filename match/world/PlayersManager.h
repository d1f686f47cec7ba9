#pragma once

#include "libs/utils/Event.h"
#include "libs/utils/ReactiveReference.h"
#include "match/net/protocol/SharedRecords.h"
#include "match/world/ILocalUnits.h"
#include "match/world/VitalityRecords.h"
#include "platform/core/AnimationCurve.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform::room
{
class RoomClient;
struct Player;
} // namespace platform::room
namespace Zarnok::Networking
{
class MatchEventChannel;
}
namespace ZarnokProtocol
{
struct PlayerRespawnRequest;
struct PlayerSpawnEvent;
} // namespace ZarnokProtocol

namespace Zarnok
{

class DamageTrail;
class DamageTrailsPool;
class DangerZone;
class Definitions;
class MapManager;
class StorageManager;
class Unit;
struct ItemDef;
class UnitsManager;
class VitalityManager;

/// The units that fight for loot: the people of the room and the bots that fill free places. Each client announces
/// its own hero to the authority, the master client announces the bots, and every client builds the units the
/// authority's spawn events name. Holds the local hero (controlled and observed) and the user players' units by
/// actor number, and reports the local hero's death once. A spawned unit's health and armour come from the hero
/// definition and the body armour of its equipment, whose remaining armour follows the unit's. Spawn events with an
/// out-of-range unit definition or nickname index, or an unknown body armour, are dropped with a log line. Main
/// thread only.
class PlayersManager final : public platform::core::Component, public ILocalUnits
{
public:
	/// Players and bots of one raid.
	static constexpr int32_t MaxParticipants = 6;
	/// Bot places announced: one more than a full raid leaves free, so that 7 - n bots come for n players.
	static constexpr int32_t BotPlaces = MaxParticipants + 1;

	/// A place for a spawned unit.
	struct SpawnPoint
	{
		platform::math::Vector3 Position;
		platform::math::Quaternion Rotation;
	};

	/// The unit definition of every hero and bot unless the dependencies name another.
	static constexpr const char* DefaultHeroUnitId = "Unit_Player";

	/// What the manager works with; every reference must outlive its Deinitialize.
	struct Dependencies
	{
		platform::room::RoomClient* Room = nullptr;
		Networking::MatchEventChannel* Channel = nullptr;
		UnitsManager* Units = nullptr;
		VitalityManager* Vitality = nullptr;
		/// The match item table: a spawned unit's armour comes from its equipment there, and goes back to it.
		StorageManager* Storage = nullptr;
		const Definitions* Defs = nullptr;
		/// The unit definition of every hero and bot.
		std::string HeroUnitId = DefaultHeroUnitId;
		/// The map's spawn point of an index.
		std::function<SpawnPoint(int32_t spawnPointId)> SpawnPointOf;
		/// Relays the map's danger zones; nullptr for a raid without a map scene.
		MapManager* Map = nullptr;
	};

	/// Subscribes to spawn events, despawns and deaths. Asserts that every dependency is set and that the hero
	/// definition exists.
	void Initialize(Dependencies dependencies);
	/// Undoes Initialize; a second call does nothing.
	void Deinitialize();

	/// Announces the local player's hero with the body armour armorDefId (empty: none). False when the room
	/// client has no view id left or cannot send.
	bool SendPlayerInfoToServer(const std::string& armorDefId);
	/// Every client, right after the players' equipment was imported and with the engine's generator seeded by the
	/// map: appends each bot's preset items (one weighted preset of the map per bot) to the item table and stores
	/// the bot's slots under its actor number, so that every client makes the same entries. Throws
	/// std::out_of_range for a map without presets or an unknown item, and the slot conversion's error for an item
	/// that has no equipment slot.
	void GenerateBotsEquipment(const std::string& mapId, StorageManager& storage) const;
	/// Master client only: announces the bots of a raid on mapId, each with a weighted preset of the map (its body
	/// armour) and a nickname no other bot has. Throws std::runtime_error ("Bots can't use item ...") for a preset
	/// item that is not a weapon, body armour or backpack, and std::out_of_range when the map has no presets or the
	/// nickname table is empty. Returns the bots announced.
	int32_t SendBotInfosToServer(const std::string& mapId);

	/// Actor numbers of the bots for these room players: m + 1 ... m + (7 - n), m the highest actor number, n the
	/// player count; none for seven players or more.
	static std::vector<int32_t> BotActorNumbers(std::span<const platform::room::Player> players);
	/// count nickname indices in [0, nicknameCount) drawn without replacement from the engine's generator; beyond
	/// nicknameCount bots the shuffled order repeats. [Limit: nicknameCount >= 1]
	static std::vector<int32_t> DrawNicknameIndices(int32_t count, int32_t nicknameCount);

	/// The hero's health with the armour of armorDefId (empty: no armour). Throws std::out_of_range naming an
	/// unknown armour.
	ZarnokProtocol::VitalityData GetVitalityData(const std::string& armorDefId) const;

	void OnPlayerSpawnEvent(const ZarnokProtocol::PlayerSpawnEvent& event);
	/// A player's respawn request, heard on the master client, whose channel takes it only from the actor it names.
	/// Respawning is not part of a raid: the request is logged and no one respawns; nothing is drawn from any
	/// generator.
	void RespawnPlayer(const ZarnokProtocol::PlayerRespawnRequest& request);
	/// The user player's unit of actorNumber; nullptr when none.
	Unit* TryGetUnit(int32_t actorNumber) const;
	/// The local hero suicides (leaving the raid): an unblockable, sourceless hit. Nothing when it is dead or
	/// absent.
	void SuicideLocalHero();

	Unit* LocalControlledUnit() const override { return localControlledUnit; }
	/// The local hero as the HUD follows it: assigned once its spawn was handled (weapons, storages and control
	/// made by the listeners of onPlayerSpawned), cleared when it despawns or the raid is torn down.
	OlvernLib::Utilities::ReactiveReference<Unit>& LocalControlledUnitReference() { return controlledUnitReference; }
	Unit* LocalObservedUnit() const override { return localObservedUnit; }
	int32_t LocalPlayerSpawnPointIndex() const { return localPlayerSpawnPointIndex; }
	/// The local controlled unit is inside one of the map's danger zones: set on entering any of them, cleared on
	/// leaving any of them.
	bool LocalHeroIsInDangerZone() const { return localHeroIsInDangerZone; }
	/// The hit that killed the local hero; none while it lives.
	const std::optional<DamageInfoValidated>& FatalLocalPlayerDamage() const { return fatalLocalPlayerDamage; }

	/// The behaviour preset of a bot announced on a map (the AI's bot trees); unset, every bot gets -1 (the default).
	std::function<int32_t(const std::string& mapId)> drawBotPreset;
	Event<Unit&, const ZarnokProtocol::PlayerSpawnEvent&> onPlayerSpawned;
	Event<Unit&> OnLocalObservedUnitChanged;
	/// (unit, equipment slot, item-table index) after a validated move put a weapon of the slot's type into the
	/// unit's equipment (raised by UnitEquipmentChanges): the weapon hosts re-arm the unit.
	Event<Unit&, int32_t, int32_t> onUnitEquipmentChanged;
	/// Raised once per raid, when the local hero's death is validated: the raid ends for this client.
	Event<const DamageInfoValidated&> onLocalHeroDied;
	/// Raised with the new value when LocalHeroIsInDangerZone changes.
	Event<bool> onLocalHeroDangerZoneFlagChanged;

	/// A hit on the local hero from at least this far (metres) shows a damage trail toward its source.
	static constexpr float ShowDmgTrailDist = 4.0f;
	/// The damage trails around the local hero: their pool, their opacity over the normalised lifetime and their
	/// lifespan in seconds; set on the scene object. No pool: no trails.
	platform::core::Handle<DamageTrailsPool> damageTrailsPool;
	platform::core::AnimationCurve damageTrailCurve;
	float damageTrailLifespan = 1.5f;
	/// The trails alive now, oldest first.
	const std::vector<platform::core::Handle<DamageTrail>>& DamageTrails() const { return damageTrailsInstances; }

protected:
	void Update() override;
	void OnDestroy() override;

private:
	void OnEntityDied(const DamageInfoValidated& info);
	void OnEntityDamagedLocal(const DamageInfoLocal& info);
	/// The hero's vitality with the body armour in the actor's equipment slot; none (logged) for an unknown armour.
	std::optional<ZarnokProtocol::VitalityData> SpawnVitality(int32_t actorNumber) const;
	/// Writes every armour change of unit into the item-table entry in the actor's armour slot.
	void FollowArmor(Unit& unit, int32_t actorNumber) const;
	void OnUnitDespawned(Unit& unit);
	/// A unit entered (true) or left one of the map's danger zones.
	void OnDangerZoneCrossed(const Unit& unit, bool entered);
	int32_t HeroDefIndex() const;
	/// One weighted draw among the presets of the map.
	const std::string& DrawPresetId(const std::string& mapId) const;
	/// The body armour of one weighted preset draw of the map; empty when it has none.
	std::string DrawBotArmor(const std::string& mapId) const;
	const ItemDef& ItemOf(const std::string& itemId) const;

	Dependencies services;
	bool initialized = false;
	Unit* localControlledUnit = nullptr;
	OlvernLib::Utilities::ReactiveReference<Unit> controlledUnitReference;
	Unit* localObservedUnit = nullptr;
	int32_t localPlayerSpawnPointIndex = -1;
	std::map<int32_t, Unit*> playersUnits;
	std::optional<DamageInfoValidated> fatalLocalPlayerDamage;
	bool localHeroIsInDangerZone = false;
	Event<const DamageInfoValidated&>::Handler diedHandler;
	Event<Unit&>::Handler despawnedHandler;
	platform::core::Handle<MapManager> dangerZones;
	Event<DangerZone&, Unit&>::Handler dangerZoneEntered;
	Event<DangerZone&, Unit&>::Handler dangerZoneLeft;
	Event<const DamageInfoLocal&>::Handler damagedHandler;
	std::vector<platform::core::Handle<DamageTrail>> damageTrailsInstances;
};

} // namespace Zarnok
