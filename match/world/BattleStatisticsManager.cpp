/*
 * Keeps one raid's tally for the local hero and reports it when the raid starts and ends. Event
 * handlers set up by Initialize feed it: validated hits add damage and fix the death cause,
 * validated deaths add kills, and finished inspections add stashes. OnMatchEnd then combines the
 * counters with the extracted and starting item lists of the match results to send the closing
 * events. Those lists hold indexes into the storage manager's items, with -1 for an empty slot.
 */
#include "match/world/BattleStatisticsManager.h"

#include "libs/utils/D.h"
#include "match/world/GameplaySceneController.h"
#include "match/world/Lootable.h"
#include "match/world/LootingManager.h"
#include "match/world/MatchResultsManager.h"
#include "match/world/PlayersManager.h"
#include "match/world/StorageManager.h"
#include "match/world/Unit.h"
#include "match/world/VitalityComponent.h"
#include "match/world/VitalityManager.h"
#include "platform/room/RoomClient.h"
#include "platform/room/RoomTypes.h"
#include "shared_logic/engine/core/SharedLogicCommand.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/modules/GameStatisticModule.h"
#include "shell/app_services/GameStatistics.h"
#include "shell/app_services/SessionFlags.h"

#include <algorithm>
#include <array>
#include <utility>

namespace Zarnok
{

namespace
{

// Indexed by the numeric value of DeathCause, so the order here must follow the enum.
constexpr std::array<const char*, 5> DeathCauseNames = {"Self", "Player", "Bot", "Mob", "Extraction"};

const Unit* UnitOf(const VitalityComponent* vitality)
{
	return vitality != nullptr ? vitality->GetComponent<Unit>() : nullptr;
}

/// What dealt a hit to the local hero: Self without a source unit, else the source unit's kind.
DeathCause CauseOf(const DamageInfoValidated& damage)
{
	using Type = Unit::UnitAssignmentType;
	const auto* source = dynamic_cast<const Unit*>(damage.Source);
	// A unit of type None ends in the last branch too and is reported as Mob.
	return source == nullptr                        ? DeathCause::Self
	       : source->UnitType() == Type::UserPlayer ? DeathCause::Player
	       : source->UnitType() == Type::BotPlayer  ? DeathCause::Bot
	                                                : DeathCause::Mob;
}

} // namespace

void BattleStatisticsManager::Initialize(Dependencies dependencies)
{
	D::Assert(dependencies.Scene != nullptr && dependencies.Vitality != nullptr && dependencies.Players != nullptr &&
	              dependencies.Storage != nullptr && dependencies.Results != nullptr && dependencies.Room != nullptr &&
	              dependencies.Defs != nullptr && dependencies.Statistics != nullptr && dependencies.Analytics != nullptr,
	          "BattleStatisticsManager: missing dependencies");
	// Must come before services is replaced, because the handlers are removed from the old scene
	// and vitality manager.
	Deinitialize();
	services = std::move(dependencies);
	startHandler = services.Scene->OnMatchStart.AddCallable([this] { OnMatchStart(); });
	endHandler = services.Scene->OnMatchEnd.AddCallable([this](bool extracted) { OnMatchEnd(extracted); });
	damagedHandler = services.Vitality->OnEntityDamaged_Validated.AddCallable(
		[this](const DamageInfoValidated& damage) { OnEntityDamaged(damage); });
	diedHandler = services.Vitality->OnEntityDied_Validated.AddCallable(
		[this](const DamageInfoValidated& damage) { OnEntityDied(damage); });
	isInitialized = true;
}

void BattleStatisticsManager::Deinitialize()
{
	if (!isInitialized)
	{
		return;
	}
	services.Scene->OnMatchStart.Remove(startHandler);
	services.Scene->OnMatchEnd.Remove(endHandler);
	services.Vitality->OnEntityDamaged_Validated.Remove(damagedHandler);
	services.Vitality->OnEntityDied_Validated.Remove(diedHandler);
	WatchLooting(nullptr);
	isInitialized = false;
}

// The old subscription is removed before the new one is made, so passing the same manager twice
// leaves one handler. The handle yields null if the watched manager was destroyed, and then there
// is nothing to remove.
void BattleStatisticsManager::WatchLooting(LootingManager* manager)
{
	if (LootingManager* watched = looting.Get())
	{
		watched->OnLocalPlayerInspectionFinished.Remove(inspectionHandler);
	}
	looting = manager;
	if (manager != nullptr)
	{
		inspectionHandler = manager->OnLocalPlayerInspectionFinished.AddCallable([this](Lootable& lootable)
		                                                                         { OnInspectionFinished(lootable); });
	}
}

void BattleStatisticsManager::OnInspectionFinished(const Lootable& lootable)
{
	if (lootable.isStash && std::ranges::find(openedChests, lootable.StorageId()) == openedChests.end())
	{
		openedChests.push_back(lootable.StorageId());
	}
}

int32_t BattleStatisticsManager::MatchNumber() const
{
	return services.Statistics->TotalMatches();
}

std::vector<std::string> BattleStatisticsManager::StartEquipmentIds() const
{
	std::vector<std::string> ids(4);
	const auto found = services.Storage->playerEquipmentIds.find(services.Room->LocalActorNumber());
	const std::optional<std::vector<int32_t>>& start = services.Results->Data().startEquipmentItemIds;
	for (size_t slot = 0; slot < ids.size(); ++slot)
	{
		int32_t index = -1;
		// The list in the match results wins for each slot it covers, even when it says -1; the
		// storage manager's record fills only slots beyond its end. With a list of {12, -1}, slot
		// 0 is item 12, slot 1 stays empty, and slots 2 and 3 come from the record.
		if (start && slot < start->size())
		{
			index = (*start)[slot];
		}
		else if (found != services.Storage->playerEquipmentIds.end())
		{
			index = found->second[slot];
		}
		// An index outside items leaves an empty string, so the result keeps its four entries and
		// callers can index it directly.
		if (index >= 0 && static_cast<size_t>(index) < services.Storage->items.size())
		{
			ids[slot] = services.Storage->items[static_cast<size_t>(index)].id.value_or(std::string());
		}
	}
	return ids;
}

void BattleStatisticsManager::OnMatchStart()
{
	// The start is recorded before MatchNumber is read for the event; swapping the two could
	// change the number sent.
	SharedLogicCommand::GameStatisticModule::AddStartedGames();
	const std::vector<std::string> equipment = StartEquipmentIds();
	services.Analytics->RaidStart(MatchNumber(), services.Scene->MapId(),
	                              static_cast<int>(services.Room->Players().size()), equipment[0], equipment[1],
	                              equipment[2], equipment[3]);
	DroneRecharged = false;
	DroneUsed = false;
}

void BattleStatisticsManager::OnEntityDamaged(const DamageInfoValidated& damage)
{
	const Unit* target = UnitOf(damage.Target);
	const Unit* hero = services.Players->LocalControlledUnit();
	if (target == nullptr || hero == nullptr)
	{
		return;
	}
	// The hero as target is tested first, so damage the hero does to itself counts as received and
	// not as dealt. A hit of 20 health and 10 armour adds 30.
	if (target == hero)
	{
		damageReceived += damage.HealthDelta + damage.ArmorDelta;
		// The fatal hit's damage event comes before its death event, whose handlers end the raid.
		if (damage.Target->IsDead())
		{
			deathCause = CauseOf(damage);
		}
	}
	else if (damage.Source == hero)
	{
		damageDealt += damage.HealthDelta + damage.ArmorDelta;
	}
}

void BattleStatisticsManager::OnEntityDied(const DamageInfoValidated& damage)
{
	const Unit* target = UnitOf(damage.Target);
	const Unit* hero = services.Players->LocalControlledUnit();
	// The hero's own death was counted with its fatal hit.
	if (target == nullptr || hero == nullptr || target == hero || damage.Source != hero)
	{
		return;
	}
	using Type = Unit::UnitAssignmentType;
	switch (target->UnitType())
	{
		case Type::UserPlayer:
			++userPlayersKilled;
			break;
		case Type::BotPlayer:
			++botPlayersKilled;
			break;
		case Type::Mob:
			++monstersKilled;
			break;
		case Type::None:
			break;
	}
}

void BattleStatisticsManager::OnMatchEnd(bool extracted)
{
	// Dividing by 1000 drops the part of a second: a difference of 90999 gives 90.
	raidTimeInSeconds =
		platform::room::TimestampDifference(services.Room->ServerTimestamp(), services.Scene->MatchStartTime()) / 1000;
	const auto& data = services.Results->Data();
	const auto& items = services.Storage->items;
	const auto itemAt = [&items](int32_t index)
	{ return index >= 0 && static_cast<size_t>(index) < items.size() ? &items[static_cast<size_t>(index)] : nullptr; };
	const auto isSellable = [](const auto* item) { return item != nullptr && item->type == static_cast<uint8_t>(ItemType::SellableLoot); };

	int32_t lootValue = 0;
	for (const int32_t index : data.extractedBackpackItemIds.value_or(std::vector<int32_t>{}))
	{
		const auto* item = itemAt(index);
		// The sum covers the backpack only, and takes price and type from the definition. An empty
		// slot, an item without an id or an id without a definition adds nothing.
		const ItemDef* const* def = item != nullptr && item->id ? services.Defs->ItemDefDict.Find(*item->id) : nullptr;
		if (def != nullptr && (*def)->ItemType == ItemType::SellableLoot)
		{
			lootValue += (*def)->SellPrice;
		}
	}
	// Unlike the loot value, this count takes in the equipment too, then leaves out empty slots
	// and sellable loot.
	std::vector<int32_t> looted = data.extractedBackpackItemIds.value_or(std::vector<int32_t>{});
	const std::vector<int32_t> equipment = data.extractedEquipmentItemIds.value_or(std::vector<int32_t>{});
	looted.insert(looted.end(), equipment.begin(), equipment.end());
	std::erase_if(looted, [&](int32_t index) { return index == -1 || isSellable(itemAt(index)); });
	// Each starting item cancels at most one equal index, so extra copies still count as looted.
	// With looted {7, 7, 9} and a start of {7, -1}, one 7 goes and the count is 2.
	for (const int32_t start : data.startEquipmentItemIds.value_or(std::vector<int32_t>{}))
	{
		if (const auto found = std::ranges::find(looted, start); start != -1 && found != looted.end())
		{
			looted.erase(found);
		}
	}
	const int itemsLooted = static_cast<int>(looted.size());
	const int players = static_cast<int>(services.Room->Players().size());
	const std::string& mapId = services.Scene->MapId();
	if (extracted)
	{
		SharedLogicCommand::GameStatisticModule::AddExtraction();
		SessionFlags::ExtractedThisSession = true;
		const std::vector<std::string> start = StartEquipmentIds();
		services.Analytics->RaidEvac(MatchNumber(), mapId, static_cast<float>(raidTimeInSeconds), players, start[0],
		                             start[1], start[2], start[3], static_cast<float>(lootValue), itemsLooted);
	}
	else
	{
		// The cause is still Self here if no fatal hit on the hero was recorded. Loot value and
		// item count come from the same extracted lists as for an evacuation.
		services.Analytics->PlayerDeath(MatchNumber(), mapId, static_cast<float>(raidTimeInSeconds),
		                                DeathCauseNames[static_cast<size_t>(deathCause)],
		                                static_cast<float>(lootValue), itemsLooted);
	}
	services.Analytics->KillCount(MatchNumber(), mapId, players, !extracted, monstersKilled, botPlayersKilled,
	                              userPlayersKilled);
}

} // namespace Zarnok
