#include "servers/room/authority/RaidAuthorityPlugin.h"

#include "match/net/protocol/Arena.h"
#include "match/net/protocol/DamageProcessor.h"
#include "match/net/protocol/IndexChecks.h"
#include "match/net/protocol/NetworkEvents.h"
#include "platform/core/Log.h"
#include "servers/room/RoomServer.h"
#include "servers/room/authority/EquipmentCheck.h"
#include "shared_logic/modules/records/WireCodec.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <variant>

namespace servers::room::authority
{

namespace
{

using namespace ZarnokProtocol;

template <class T>
uint8_t CodeOf()
{
	return *NetworkEvents::TypesToCodes().CodeOf<T>();
}

/// Decodes payload into out; false (and the reader's message in error) when it is not a T.
template <class T>
bool TryDecode(std::span<const uint8_t> payload, T& out, std::string& error)
{
	const Wire::DecodeResult result = Wire::Decode(payload, out);
	if (!result.Ok())
	{
		error = result.Message();
	}
	return result.Ok();
}

constexpr int32_t ViewIdsPerActor = 1000;

/// Empty when the announced vitality fits the unit's definition; else why not.
std::string CheckVitality(const PlayerInfoEvent& info, const RaidLimits& limits)
{
	const VitalityData& vitality = info.vitalityData;
	const std::optional<int32_t> health = limits.HealthOf(info.unitDefIndex);
	if (!health || *health <= 0)
	{
		return "no unit definition " + std::to_string(info.unitDefIndex);
	}
	if (vitality.maxHealth != *health || vitality.currentHealth <= 0 || vitality.currentHealth > *health)
	{
		return "health is not the unit definition's " + std::to_string(*health);
	}
	if (!limits.IsKnownArmor(vitality.currentArmor, vitality.armorDamageReduction))
	{
		return "armour matches no body armour";
	}
	return {};
}

} // namespace

RaidAuthorityPlugin::RaidAuthorityPlugin(IRoomPluginHost& roomHost, RaidLimits raidLimits)
	: host(roomHost)
	, limits(std::move(raidLimits))
	, storages([this](int32_t sender, int32_t viewId) { return Controls(sender, viewId); },
	           [this](int32_t viewId)
	           {
		           const auto unit = state.TryGet<UnitVitalityState>(viewId);
		           return unit != nullptr && unit->Health > 0;
	           })
{
	state.map = MapState{};
	state.players = std::vector<PlayerState>{};
}

RaidAuthorityPlugin::~RaidAuthorityPlugin()
{
	platform::core::Log::Info("raid authority: the room closes with the item table " + storages.Table().Digest());
}

void RaidAuthorityPlugin::OnPlayerJoined(const platform::room::Player& /*player*/) {}

void RaidAuthorityPlugin::OnPlayerLeft(int32_t actorNumber)
{
	platform::core::Log::Info("raid authority: actor " + std::to_string(actorNumber) +
	                          " left the raid with the item table " + storages.Table().Digest());
	reported.erase(actorNumber);
}

void RaidAuthorityPlugin::OnEvent(int32_t senderActor, uint8_t code, std::span<const uint8_t> payload)
{
	if (NetworkEvents::IsAuthorityOnly(code))
	{
		Drop(senderActor, code, "only the authority sends it");
		return;
	}
	if (code == CodeOf<MapLoadedReport>())
	{
		OnMapLoaded(senderActor, payload);
	}
	else if (code == CodeOf<LevelInfoEvent>())
	{
		OnLevelInfo(senderActor, payload);
	}
	else if (code == CodeOf<PlayerInfoEvent>())
	{
		OnPlayerInfo(senderActor, payload);
	}
	else if (code == CodeOf<DamageRequest>())
	{
		OnDamageRequest(senderActor, payload);
	}
	else if (code == CodeOf<HealRequest>())
	{
		OnHealRequest(senderActor, payload);
	}
	else if (code == CodeOf<MapStorageInfoEvent>())
	{
		OnMapStorageInfo(senderActor, payload);
	}
	else if (code == CodeOf<ItemsTransferRequest>())
	{
		OnItemsTransferRequest(senderActor, payload);
	}
	else if (code == CodeOf<MonsterInfoEvent>())
	{
		OnMonsterInfo(senderActor, payload);
	}
	else if (code == CodeOf<UpdateStorageContentEvent>())
	{
		OnUpdateStorageContent(senderActor, payload);
	}
	else if (code == CodeOf<CreateBagRequest>())
	{
		OnCreateBagRequest(senderActor, payload);
	}
}

void RaidAuthorityPlugin::OnUpdate()
{
	// Decoded slices live for one event call only.
	ArenaAllocatorResetter::ResetArenas();
	if (!started && AllReported())
	{
		StartMatch();
	}
}

bool RaidAuthorityPlugin::AcceptRoomPropertyChange(int32_t setterActor, const platform::room::Properties& changes,
                                                   std::string& reason)
{
	for (const auto& [key, value] : changes)
	{
		// The server has checked that the key names the setter; removing one's own equipment is allowed.
		if (!key.starts_with(EquipmentKeyPrefix) || std::holds_alternative<std::monostate>(value))
		{
			continue;
		}
		const auto* bytes = std::get_if<std::vector<uint8_t>>(&value);
		if (bytes == nullptr)
		{
			reason = key + " must hold bytes";
		}
		if (bytes == nullptr || !CheckEquipment(*bytes, limits, reason))
		{
			platform::core::Log::Warning("raid authority: refused " + key + " from actor " +
			                             std::to_string(setterActor) + ": " + reason);
			return false;
		}
	}
	return true;
}

void RaidAuthorityPlugin::OnMapLoaded(int32_t sender, std::span<const uint8_t> payload)
{
	MapLoadedReport report;
	std::string error;
	if (!TryDecode(payload, report, error))
	{
		Drop(sender, CodeOf<MapLoadedReport>(), error);
		return;
	}
	if (report.actorNumber != sender)
	{
		Drop(sender, CodeOf<MapLoadedReport>(), "report names actor " + std::to_string(report.actorNumber));
		return;
	}
	reported.insert(sender);
}

void RaidAuthorityPlugin::OnLevelInfo(int32_t sender, std::span<const uint8_t> payload)
{
	LevelInfoEvent info;
	std::string error;
	if (sender != host.MasterClientActor())
	{
		Drop(sender, CodeOf<LevelInfoEvent>(), "sender is not the master client");
		return;
	}
	if (!TryDecode(payload, info, error) || info.spawnPointsCount < 0 || info.spawnPointsCount > 255 ||
	    info.maxPlayers < 0)
	{
		Drop(sender, CodeOf<LevelInfoEvent>(), error.empty() ? "spawn point or player count out of range" : error);
		return;
	}
	state.map->spawnsCount = static_cast<uint8_t>(info.spawnPointsCount);
	spawnPlaces.Reset(info.spawnPointsCount, RoomSeed());
	fillWithBots = info.fillWithBots;
	maxParticipants = info.maxPlayers;
}

int32_t RaidAuthorityPlugin::RoomSeed() const
{
	const platform::room::Properties& properties = host.RoomProperties();
	const auto found = properties.find(SeedKey);
	const int32_t* seed = found != properties.end() ? std::get_if<int32_t>(&found->second) : nullptr;
	return seed != nullptr ? *seed : 0;
}

void RaidAuthorityPlugin::OnPlayerInfo(int32_t sender, std::span<const uint8_t> payload)
{
	const uint8_t code = CodeOf<PlayerInfoEvent>();
	PlayerInfoEvent info;
	std::string error;
	if (!TryDecode(payload, info, error))
	{
		Drop(sender, code, error);
		return;
	}
	// A player announces its own unit; the master announces bots under actor numbers no player has.
	const bool ownUnit = info.actorNumber == sender;
	const bool masterBot = sender == host.MasterClientActor() && !IsPlayer(info.actorNumber) && info.actorNumber > 0;
	if (!ownUnit && !masterBot)
	{
		Drop(sender, code, "may not announce actor " + std::to_string(info.actorNumber));
		return;
	}
	// Views of the sender's own range; scene views (below 1000) belong to the master.
	const int32_t viewOwner = info.viewId / ViewIdsPerActor;
	const bool ownView = info.viewId > 0 && info.viewId % ViewIdsPerActor != 0 &&
	                     (viewOwner == sender || (viewOwner == 0 && sender == host.MasterClientActor()));
	if (!ownView)
	{
		Drop(sender, code, "may not announce view " + std::to_string(info.viewId));
		return;
	}
	if (const std::string fault = CheckVitality(info, limits); !fault.empty())
	{
		Drop(sender, code, fault);
		return;
	}
	if (state.TryGet<UnitVitalityState>(info.viewId) != nullptr || unitViewByActor.contains(info.actorNumber))
	{
		Drop(sender, code, "actor or view id already announced");
		return;
	}
	auto unit = std::make_shared<UnitVitalityState>();
	unit->id = info.viewId;
	unit->Info = info;
	unit->Health = info.vitalityData.currentHealth;
	unit->Armor = info.vitalityData.currentArmor;
	(void)state.TryAdd(unit);
	unitViewByActor.emplace(info.actorNumber, info.viewId);
	if (started)
	{
		Spawn(*unit);
	}
}

template <class Request>
std::optional<Request> RaidAuthorityPlugin::AcceptPlayerRequest(int32_t sender, std::span<const uint8_t> payload) const
{
	const uint8_t code = CodeOf<Request>();
	if (!started || !IsPlayer(sender))
	{
		Drop(sender, code, "match not started or sender not a player");
		return std::nullopt;
	}
	Request request;
	std::string error;
	if (!TryDecode(payload, request, error))
	{
		Drop(sender, code, error);
		return std::nullopt;
	}
	return request;
}

void RaidAuthorityPlugin::OnDamageRequest(int32_t sender, std::span<const uint8_t> payload)
{
	const uint8_t code = CodeOf<DamageRequest>();
	std::optional<DamageRequest> accepted = AcceptPlayerRequest<DamageRequest>(sender, payload);
	if (!accepted)
	{
		return;
	}
	const DamageRequest& request = *accepted;
	const std::shared_ptr<UnitVitalityState> target = state.TryGet<UnitVitalityState>(request.targetPVID);
	if (target == nullptr || target->Health <= 0 || request.damageAmount <= 0)
	{
		Drop(sender, code, "unknown or dead target, or no damage");
		return;
	}
	if (const std::string fault = CheckDamage(sender, request); !fault.empty())
	{
		Drop(sender, code, fault);
		return;
	}
	const DamageResult result =
		DamageProcessor::CalculateDamage(target->Health, target->Armor, target->Info.vitalityData.armorDamageReduction,
	                                     request.damageAmount, request.armorPenetration);
	target->Health = result.newHealth;
	target->Armor = result.newArmor;
	Send(DamageOrder{request.targetPVID, request.sourcePVID, result.newHealth, result.newArmor, request.dmgIsCritical,
	                 request.sourceType});
}

void RaidAuthorityPlugin::OnHealRequest(int32_t sender, std::span<const uint8_t> payload)
{
	const uint8_t code = CodeOf<HealRequest>();
	std::optional<HealRequest> accepted = AcceptPlayerRequest<HealRequest>(sender, payload);
	if (!accepted)
	{
		return;
	}
	const HealRequest& request = *accepted;
	const std::shared_ptr<UnitVitalityState> target = state.TryGet<UnitVitalityState>(request.targetPVID);
	if (target == nullptr || target->Health <= 0 || request.healAmount <= 0)
	{
		Drop(sender, code, "unknown or dead target, or no heal");
		return;
	}
	const int64_t healed =
		std::min<int64_t>(int64_t{target->Health} + request.healAmount, target->Info.vitalityData.maxHealth);
	target->Health = static_cast<int32_t>(healed);
	Send(HealOrder{request.targetPVID, target->Health});
}

void RaidAuthorityPlugin::OnMapStorageInfo(int32_t sender, std::span<const uint8_t> payload)
{
	const uint8_t code = CodeOf<MapStorageInfoEvent>();
	MapStorageInfoEvent report;
	std::string error;
	if (sender != host.MasterClientActor() || started || storagesReported)
	{
		Drop(sender, code, "only the master reports storages, once, before the start");
		return;
	}
	if (!TryDecode(payload, report, error))
	{
		Drop(sender, code, error);
		return;
	}
	std::vector<StorageInfo> infos = std::move(report.storageInfos).value_or(std::vector<StorageInfo>{});
	std::set<int32_t> ids;
	for (const StorageInfo& info : infos)
	{
		const size_t slots = info.items.has_value() ? info.items->size() : 0;
		const bool slotsValid =
			info.items.has_value() &&
			std::ranges::all_of(*info.items, [](int32_t item) { return item >= Zarnok::StorageTable::EmptySlot; });
		if (!IndexChecks::InRange(info.id, Zarnok::StorageTable::FirstAuthorityId) || !ids.insert(info.id).second ||
		    slots > Zarnok::StorageTable::MaxSlots || !slotsValid)
		{
			Drop(sender, code, "storage " + std::to_string(info.id) + " has a bad id or bad slots");
			return;
		}
	}
	for (StorageInfo& info : infos)
	{
		// Map storages have unlimited load; the authority checks places, the clients' drag and drop the weights.
		storages.Table().Create(info.id, std::move(*info.items), -1);
	}
	storagesReported = true;
}

void RaidAuthorityPlugin::OnItemsTransferRequest(int32_t sender, std::span<const uint8_t> payload)
{
	const uint8_t code = CodeOf<ItemsTransferRequest>();
	std::optional<ItemsTransferRequest> accepted = AcceptPlayerRequest<ItemsTransferRequest>(sender, payload);
	if (!accepted)
	{
		return;
	}
	const ItemsTransferRequest& request = *accepted;
	if (const std::string refused = storages.ApplyTransfer(sender, request); !refused.empty())
	{
		Drop(sender, code, refused);
		return;
	}
	Send(ItemsTransferNotification{request.fromStorageID, request.fromIndexes, request.toStorageID, request.toIndexes});
}

void RaidAuthorityPlugin::OnUpdateStorageContent(int32_t sender, std::span<const uint8_t> payload)
{
	std::optional<UpdateStorageContentEvent> report = AcceptPlayerRequest<UpdateStorageContentEvent>(sender, payload);
	if (!report)
	{
		return;
	}
	if (const std::string refused = storages.ApplyContentReport(sender, *report); !refused.empty())
	{
		Drop(sender, CodeOf<UpdateStorageContentEvent>(), refused);
	}
}

void RaidAuthorityPlugin::OnCreateBagRequest(int32_t sender, std::span<const uint8_t> payload)
{
	std::optional<CreateBagRequest> request = AcceptPlayerRequest<CreateBagRequest>(sender, payload);
	if (!request)
	{
		return;
	}
	StorageAuthority::NewBag bag;
	if (const std::string refused = storages.ApplyBagRequest(sender, sender == host.MasterClientActor(), *request, bag);
	    !refused.empty())
	{
		Drop(sender, CodeOf<CreateBagRequest>(), refused);
		return;
	}
	Send(CreateBagNotification{bag.storageId, bag.position, FrameArray<int32_t>::Of(bag.loose.ammo), bag.loose.aidKits,
	                           bag.loose.currencyHard});
	if (!bag.fromSlots.empty())
	{
		Send(ItemsTransferNotification{bag.fromStorageId, MemorySlice<uint8_t>::Of(bag.fromSlots), bag.storageId,
		                               MemorySlice<uint8_t>::Of(bag.toSlots)});
	}
}

bool RaidAuthorityPlugin::IsPlayer(int32_t actor) const
{
	const std::vector<platform::room::Player> players = host.Players();
	return std::ranges::any_of(players,
	                           [actor](const platform::room::Player& player) { return player.ActorNumber == actor; });
}

bool RaidAuthorityPlugin::Controls(int32_t sender, int32_t viewId) const
{
	if (viewId <= 0)
	{
		return false;
	}
	const int32_t owner = viewId / ViewIdsPerActor;
	return owner > 0 && IsPlayer(owner) ? owner == sender : sender == host.MasterClientActor();
}

std::string RaidAuthorityPlugin::CheckDamage(int32_t sender, const DamageRequest& request) const
{
	if (request.armorPenetration < 0 || request.armorPenetration > 100)
	{
		return "armour penetration out of 0..100";
	}
	switch (request.sourceType)
	{
		case DamageSourceType::None:
		case DamageSourceType::Extermination:
			// The extermination, the leave-match suicide and scripted lethal hits: one's own units only.
			return Controls(sender, request.targetPVID) ? std::string() : "a hit without a source on a foreign unit";
		case DamageSourceType::RangeWeapon:
		case DamageSourceType::MeleeWeapon:
			if (!Controls(sender, request.sourcePVID))
			{
				return "source " + std::to_string(request.sourcePVID) + " is not the sender's";
			}
			if (request.damageAmount > limits.MaxHitDamage)
			{
				return "damage above the largest weapon hit " + std::to_string(limits.MaxHitDamage);
			}
			return {};
	}
	return "unknown damage source type";
}

bool RaidAuthorityPlugin::AllReported() const
{
	const std::vector<platform::room::Player> players = host.Players();
	return !players.empty() && std::ranges::all_of(players, [this](const platform::room::Player& player)
	                                               { return reported.contains(player.ActorNumber); });
}

void RaidAuthorityPlugin::OnMonsterInfo(int32_t sender, std::span<const uint8_t> payload)
{
	const uint8_t code = CodeOf<MonsterInfoEvent>();
	MonsterInfoEvent monster;
	std::string error;
	if (!started || sender != host.MasterClientActor())
	{
		Drop(sender, code, "match not started or sender is not the master client");
		return;
	}
	if (!TryDecode(payload, monster, error))
	{
		Drop(sender, code, error);
		return;
	}
	// Mobs are scene views, which the master controls.
	if (monster.viewId <= 0 || monster.viewId >= ViewIdsPerActor || state.TryGet<UnitVitalityState>(monster.viewId))
	{
		Drop(sender, code, "view " + std::to_string(monster.viewId) + " is no free scene view");
		return;
	}
	PlayerInfoEvent info;
	info.viewId = monster.viewId;
	info.unitDefIndex = monster.unitDefIndex;
	info.type = UnitAssignmentType::Mob;
	info.vitalityData = monster.vitalityData;
	if (const std::string fault = CheckVitality(info, limits); !fault.empty())
	{
		Drop(sender, code, fault);
		return;
	}
	if (info.vitalityData.currentArmor != 0 || info.vitalityData.armorDamageReduction != 0)
	{
		Drop(sender, code, "a mob wears no armour");
		return;
	}
	const std::span<const int32_t> ammo = monster.lootData.ammo.Items.Span();
	Zarnok::LooseLoot loose{{}, monster.lootData.aidKits, monster.lootData.currencyHardCount};
	if (ammo.size() > loose.ammo.size() || !Zarnok::LooseLoot{}.FitsIn(loose) ||
	    std::ranges::any_of(ammo, [](int32_t rounds) { return rounds < 0; }))
	{
		Drop(sender, code, "bad loose loot");
		return;
	}
	std::ranges::copy(ammo, loose.ammo.begin());
	const std::optional<int32_t> equipment =
		storages.AllocateMobStorages(monster.viewId, monster.lootData.storageId, loose);
	if (!equipment)
	{
		Drop(sender, code, "no storage ids left");
		return;
	}
	auto unit = std::make_shared<UnitVitalityState>();
	unit->id = monster.viewId;
	unit->Info = info;
	unit->Health = info.vitalityData.currentHealth;
	(void)state.TryAdd(unit);

	MonsterSpawnEvent spawn;
	spawn.equipmentStorageId = *equipment;
	spawn.lootStorageId = monster.lootData.storageId;
	spawn.viewId = monster.viewId;
	spawn.unitDefIndex = monster.unitDefIndex;
	spawn.position = monster.position;
	spawn.rotation = monster.rotation;
	spawn.genrefId = monster.genrefId;
	spawn.vitalityData = monster.vitalityData;
	spawn.lootData = std::move(monster.lootData);
	Send(spawn);
}

void RaidAuthorityPlugin::StartMatch()
{
	started = true;
	Send(StartMatchEvent{host.ServerTimestamp()});
	for (const auto& [actor, viewId] : unitViewByActor)
	{
		Spawn(*state.TryGet<UnitVitalityState>(viewId));
	}
}

void RaidAuthorityPlugin::Spawn(const UnitVitalityState& unit)
{
	const PlayerInfoEvent& info = unit.Info;
	if (info.type == UnitAssignmentType::BotPlayer && (!fillWithBots || participants >= maxParticipants))
	{
		return;
	}
	++participants;
	PlayerSpawnEvent spawn;
	spawn.actorNumber = info.actorNumber;
	spawn.viewId = info.viewId;
	spawn.unitDefIndex = info.unitDefIndex;
	spawn.type = info.type;
	spawn.spawnPointId =
		info.type == UnitAssignmentType::BotPlayer ? spawnPlaces.TakeForBot() : spawnPlaces.TakeForPlayer();
	spawn.genrefId = state.AllocateGenericId();
	if (const auto ids = storages.AllocateUnitStorages(info.viewId))
	{
		spawn.equipmentStorageId = ids->first;
		spawn.backpackStorageId = ids->second;
	}
	spawn.botPresetId = info.botPresetId;
	spawn.vitalityData = info.vitalityData;
	spawn.botNicknameIndex = info.botNicknameIndex;
	Send(spawn);
}

void RaidAuthorityPlugin::Drop(int32_t sender, uint8_t code, const std::string& reason) const
{
	platform::core::Log::Warning("raid authority: dropped event " + std::to_string(code) + " from actor " +
	                             std::to_string(sender) + ": " + reason);
}

template <class T>
void RaidAuthorityPlugin::Send(const T& record)
{
	const std::vector<uint8_t> payload = Wire::Encode(record);
	host.RaiseEvent(CodeOf<T>(), payload, {}, true);
}

void RegisterRaidAuthority(RoomServer& server, const RaidLimits& limits)
{
	server.RegisterPlugin(RaidAuthorityPluginName, [limits](IRoomPluginHost& host)
	                      { return std::make_unique<RaidAuthorityPlugin>(host, limits); });
}

std::vector<uint8_t> AuthorityOnlyEventCodes()
{
	std::vector<uint8_t> codes;
	for (int code = 0; code <= 255; ++code)
	{
		if (NetworkEvents::IsAuthorityOnly(static_cast<uint8_t>(code)))
		{
			codes.push_back(static_cast<uint8_t>(code));
		}
	}
	return codes;
}

} // namespace servers::room::authority
