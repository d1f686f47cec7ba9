/*
 * Gathers what the local hero does during a raid and turns it into one match result at the end.
 * Initialize resets the state and subscribes to damage and deaths; the handlers and the weapon
 * host's calls then update flags and counters until RegisterResults adds the outcome and sends the
 * result. Extraction appends the backpack's items to the saved list, while death appends backpack
 * and equipment to the pending one. The item lists hold item-table indexes, with -1 for an empty
 * slot filtered out at registration.
 */
#include "match/world/MatchResultsManager.h"

#include "libs/utils/D.h"
#include "match/world/PlayersManager.h"
#include "match/world/StorageManager.h"
#include "match/world/Unit.h"
#include "match/world/VitalityComponent.h"
#include "match/world/VitalityManager.h"
#include "platform/room/RoomClient.h"
#include "shared_logic/engine/core/SharedLogicCommand.h"
#include "shared_logic/engine/definitions/CommonSettings.h"

#include <algorithm>
#include <utility>

namespace Zarnok
{

namespace
{

std::vector<int32_t> WithoutEmptySlots(std::vector<int32_t> slots)
{
	std::erase(slots, -1);
	return slots;
}

bool IsPlayerUnit(const Unit& unit)
{
	return unit.UnitType() == Unit::UnitAssignmentType::UserPlayer ||
	       unit.UnitType() == Unit::UnitAssignmentType::BotPlayer;
}

} // namespace

void MatchResultsManager::Initialize(Dependencies dependencies)
{
	// HeroBackpackSlots is not checked because it is optional: when unset, the backpack counts as
	// empty.
	D::Assert(dependencies.Players != nullptr && dependencies.Vitality != nullptr && dependencies.Storage != nullptr &&
	              dependencies.Room != nullptr && dependencies.Settings != nullptr && dependencies.NowTicks,
	          "MatchResultsManager: missing dependencies");
	// Has to run before services is replaced, since the old handlers must be removed from the
	// manager they were added to.
	Deinitialize();
	services = std::move(dependencies);
	data = {};
	registered = false;
	pendingItems.clear();
	dronedItems.clear();
	savedItems.clear();
	// SetInitialAmmo must therefore be called after Initialize, or its value is lost.
	initialAmmo = 0;
	usedAmmo = 0;
	// The equipment import ran before: the start equipment is the imported one.
	startEquipment = LocalEquipmentSlots();
	damagedHandler = services.Vitality->OnEntityDamaged_Validated.AddCallable(
		[this](const DamageInfoValidated& damage) { OnEntityDamaged(damage); });
	diedHandler = services.Vitality->OnEntityDied_Validated.AddCallable(
		[this](const DamageInfoValidated& damage) { OnEntityDied(damage); });
	isInitialized = true;
}

void MatchResultsManager::Deinitialize()
{
	if (!isInitialized)
	{
		return;
	}
	services.Vitality->OnEntityDamaged_Validated.Remove(damagedHandler);
	services.Vitality->OnEntityDied_Validated.Remove(diedHandler);
	// The result and the item lists stay readable until the next Initialize clears them.
	isInitialized = false;
}

void MatchResultsManager::OnPlayerShot()
{
	++usedAmmo;
	data.usedRangedWeapon = true;
}

void MatchResultsManager::OnEntityDamaged(const DamageInfoValidated& damage)
{
	const Unit* hero = services.Players->LocalControlledUnit();
	// Only the target is compared, so damage from any source counts, the hero's own included.
	if (hero != nullptr && damage.Target == hero->Vitality())
	{
		data.wasHit = true;
	}
}

void MatchResultsManager::OnEntityDied(const DamageInfoValidated& damage)
{
	const Unit* target = damage.Target != nullptr ? damage.Target->GetComponent<Unit>() : nullptr;
	// A source that is null or not a Unit casts to nullptr, and the death is credited to no one.
	// Bots count as players on both sides.
	auto* killer = dynamic_cast<Unit*>(damage.Source);
	if (target != nullptr && IsPlayerUnit(*target) && killer != nullptr &&
	    killer->UnitType() != Unit::UnitAssignmentType::Mob)
	{
		++killer->playersKilled;
	}
}

std::vector<int32_t> MatchResultsManager::LocalEquipmentSlots() const
{
	const auto found = services.Storage->playerEquipmentIds.find(services.Room->LocalActorNumber());
	if (found == services.Storage->playerEquipmentIds.end())
	{
		// A player without an entry gets four empty slots, not an empty list.
		return {-1, -1, -1, -1};
	}
	return std::vector<int32_t>(found->second.begin(), found->second.end());
}

bool MatchResultsManager::RegisterResults(bool extracted)
{
	if (!isInitialized || registered)
	{
		return false;
	}
	// Set before the events below are raised, so a listener that calls back in gets false instead
	// of registering twice.
	registered = true;
	const Unit* hero = services.Players->LocalControlledUnit();
	const std::vector<int32_t> backpack =
		services.HeroBackpackSlots ? services.HeroBackpackSlots() : std::vector<int32_t>{};
	const std::vector<int32_t> equipment = LocalEquipmentSlots();
	data.extracted = extracted;
	// A missing hero or vitality component counts as armour used up.
	data.usedAllArmor = hero == nullptr || hero->Vitality() == nullptr || hero->Vitality()->CurrentArmor() <= 0;
	// With a starting magazine of 30, the 30th shot makes this true, whatever was reloaded in
	// between. If no magazine was set, 0 >= 0 holds without a shot.
	data.usedAllStartingAmmo = usedAmmo >= initialAmmo;
	data.rankPointsGained = extracted ? services.Settings->RankPointsOnExtract : services.Settings->RankPointsOnDeath;
	if (extracted)
	{
		// Equipment is not added to the saved list; after an extraction it is reported only
		// through the result's own field.
		savedItems.insert(savedItems.end(), backpack.begin(), backpack.end());
		std::erase(savedItems, -1);
		onSavedItemsItemsChanged.Raise();
	}
	else
	{
		namespace Mercs = SharedLogicCommand::MercsModule;
		Mercs::AcknowledgeMercenaryDead();
		Mercs::RollAndAddMercOffer(MercOfferType::Premium, services.NowTicks());
		Mercs::RollAndAddMercOffer(MercOfferType::Free, services.NowTicks());
		// A backpack of {7, -1, 9} and equipment of {-1, 4, -1, -1} add 7, 9 and 4.
		pendingItems.insert(pendingItems.end(), backpack.begin(), backpack.end());
		pendingItems.insert(pendingItems.end(), equipment.begin(), equipment.end());
		std::erase(pendingItems, -1);
		onPendingItemsChanged.Raise();
	}
	// Filled after a death too, so it must be read together with the extracted flag. Empty slots
	// are dropped here, whereas the equipment list keeps its -1 entries and with them the slot
	// positions.
	data.extractedBackpackItemIds = WithoutEmptySlots(backpack);
	// A copy: the live slots go on changing until the scene unloads.
	data.extractedEquipmentItemIds = equipment;
	data.itemsInMatch = services.Storage->items;
	data.startEquipmentItemIds = startEquipment;
	// The command gets a copy, so Data() still returns the result afterwards.
	SharedLogicCommand::MatchResultsModule::RegisterResult(std::optional<MatchResultData>(data));
	return true;
}

void MatchResultsManager::AddPendingItem(int32_t index)
{
	pendingItems.push_back(index);
	onPendingItemsChanged.Raise();
}

void MatchResultsManager::RemovePendingItem(int32_t index)
{
	if (const auto found = std::ranges::find(pendingItems, index); found != pendingItems.end())
	{
		pendingItems.erase(found);
		onPendingItemsChanged.Raise();
	}
}

void MatchResultsManager::AddDronedItem(int32_t index)
{
	dronedItems.push_back(index);
	onDronedItemsChanged.Raise();
}

void MatchResultsManager::RemoveDronedItem(int32_t index)
{
	if (const auto found = std::ranges::find(dronedItems, index); found != dronedItems.end())
	{
		dronedItems.erase(found);
		onDronedItemsChanged.Raise();
	}
}

void MatchResultsManager::SaveDronedItems()
{
	for (const int32_t index : dronedItems)
	{
		// The search also covers what this loop has just appended, so droned items {5, 5} save 5
		// once.
		if (std::ranges::find(savedItems, index) == savedItems.end())
		{
			savedItems.push_back(index);
		}
	}
	// Raised even when nothing was added, so listeners can't take it as proof of a change.
	onSavedItemsItemsChanged.Raise();
}

} // namespace Zarnok
