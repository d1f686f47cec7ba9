/*
 * Rolls mercenary offers into a saved list and turns a bought one into created and equipped items.
 * RollAndAddMercOffer appends to the list through Offers(), TryBuyOffer removes from it, and the
 * getters read it through GetOffersStatesLazy without creating it. Both commands do their
 * definition lookups before they change offers or equipment, and announce changes through
 * scheduled actions. The sibling module pointers stay null until OnDependenciesResolved has run,
 * so no roll or purchase may come before it.
 */
#include "shared_logic/modules/MercsModule.h"

#include "platform/runtime/Enum.h"
#include "platform/runtime/RuntimeErrors.h"
#include "shared_logic/engine/SharedCommandCallstack.h"
#include "shared_logic/engine/SubtractiveRandom.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/modules/CurrencyModule.h"
#include "shared_logic/modules/EquipmentExtensions.h"
#include "shared_logic/modules/EquipmentModule.h"
#include "shared_logic/modules/ModuleLookup.h"
#include "shared_logic/modules/ProgressionModule.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace TavrikLib::SharedLogic::Modules
{

MercsModule::MercsModule(SharedLogicBase::ModuleContext& context)
	: SharedLogicModule(context)
	, onShopOffersChanged(context.ScheduledActionCaller)
	, onMercenaryHired(context.ScheduledActionCaller)
	, defs(RequireModule<Zarnok::Definitions>(context.SharedLogic))
{
}

void MercsModule::OnDependenciesResolved()
{
	equipment = &RequireModule<EquipmentModule>(SharedLogic());
	progression = &RequireModule<ProgressionModule>(SharedLogic());
	currency = &RequireModule<CurrencyModule>(SharedLogic());
}

void MercsModule::MakeDefaultState()
{
	SharedLogicModule::MakeDefaultState();
	// Creates an empty list rather than leaving the optional unset; the reserve changes capacity,
	// not content.
	State.offersStates.emplace().reserve(4);
	State.mercenaryIsHired = true;
}

// Filters the offer definitions by pool and rank points, then makes both random picks from one
// generator, so the result depends on the order of the draws as well as on the timestamp.
void MercsModule::RollAndAddMercOffer(Zarnok::MercOfferType type, int64_t timestamp)
{
	SharedLogicBase::SharedCommandCallstack::CheckInDevelopmentBuild();
	SharedLogicBase::SubtractiveRandom random = SharedLogicBase::SubtractiveRandom::FromTimestamp(timestamp);
	const int32_t points = progression->CurrentRankPoints();
	std::vector<const Zarnok::MercOfferDef*> pool;
	for (const Zarnok::MercOfferDef& def : defs.MercOfferDefs)
	{
		// Both bounds are inclusive: a range of 100 to 200 fits a player with exactly 100 or
		// exactly 200 points.
		if (def.PoolType == type && def.MinRankPoints <= points && points <= def.MaxRankPoints)
		{
			pool.push_back(&def);
		}
	}
	if (pool.empty())
	{
		throw platform::runtime::RuntimeError("There is not enough defs of type 'MercOfferDef' matching type '" +
		                                      platform::runtime::EnumToString(type) + "' and rank points '" +
		                                      std::to_string(points) + "'!");
	}
	if (defs.MercPersonalityDefs.empty())
	{
		throw platform::runtime::IndexOutOfRangeError("No mercenary personalities are defined");
	}
	// Taken after both checks above, so a roll rejected by them does not use up a number.
	const int32_t guid = AllocateGuid();
	const Zarnok::MercOfferDef& offer =
		*pool[getRandomBuffer.Choose(random, pool, [](const Zarnok::MercOfferDef* def) { return def->Weight; })];
	// Must stay after the offer draw, because both consume the same generator and swapping them
	// would change the results for a given timestamp. The size is known to be above zero here;
	// with 5 personalities the index runs from 0 to 4.
	const int32_t personalityIndex = random.NextBelow(static_cast<int32_t>(defs.MercPersonalityDefs.size()));
	const Zarnok::MercPersonalityDef& personality =
		defs.MercPersonalityDefs[static_cast<std::size_t>(personalityIndex)];
	// The new offer takes the place of the pool's open one, so rolls never pile up.
	std::vector<MercOfferState>& offers = Offers();
	// An open offer whose definition is gone matches no pool and therefore stays. With open offers
	// of pools A and B, a roll for A leaves B first and the new A last.
	std::erase_if(offers, [&](const MercOfferState& open) { return OfferDefInPool(open, type) != nullptr; });
	offers.push_back(MercOfferState{guid, offer.Id, personality.Id});
	onShopOffersChanged.Schedule();
}

// Works in two phases: find the offer, check the price and resolve the whole kit, then create
// items and change state. Keep new checks in the first phase, so that a refused purchase leaves no
// half-equipped kit.
void MercsModule::TryBuyOffer(int32_t guid)
{
	SharedLogicBase::SharedCommandCallstack::CheckInDevelopmentBuild();
	std::vector<MercOfferState>& offers = Offers();
	// This iterator is used again for the erase near the end, so nothing in between may add to or
	// remove from the offers list.
	const auto open =
		std::find_if(offers.begin(), offers.end(), [&](const MercOfferState& o) { return o.guid == guid; });
	if (open == offers.end())
	{
		return;
	}
	// The dictionary stores pointers, hence the double indirection. An offer without a defId takes
	// the same error path as one with an unknown id.
	const Zarnok::MercOfferDef* const* found = open->defId ? defs.MercOfferDefDict.Find(*open->defId) : nullptr;
	if (found == nullptr)
	{
		throw platform::runtime::KeyNotFoundError("MercOfferDef with id " + open->defId.value_or("") +
		                                          " doesnt exist!");
	}
	const Zarnok::MercOfferDef& offer = **found;
	// An offer with price 0 skips the affordability check, so it cannot be refused for lack of
	// currency.
	if (offer.PriceAmount > 0 && !currency->CheckCanSpend(offer.PriceType, offer.PriceAmount))
	{
		return;
	}
	// Item ids and slots are collected before anything is created, so an unknown item in the last
	// row throws while the player's equipment is still unchanged.
	std::vector<std::pair<std::string, SlotType>> kit;
	for (const Zarnok::MercOfferEquipmentDef& row : defs.MercOfferEquipmentDefs)
	{
		if (row.OfferId != offer.Id)
		{
			continue;
		}
		const Zarnok::ItemDef* const* item = defs.ItemDefDict.Find(row.ItemId);
		if (item == nullptr)
		{
			throw platform::runtime::KeyNotFoundError("ItemDef with id " + row.ItemId + " doesnt exist!");
		}
		kit.emplace_back(row.ItemId, EquipmentExtensions::ToSlotType((*item)->ItemType));
	}
	for (const auto& [itemId, slot] : kit)
	{
		std::unique_ptr<EquipmentState> state;
		// Each slot has its own create method. A slot kind added to SlotType needs a case here,
		// since state is dereferenced right after the switch.
		switch (slot)
		{
			case SlotType::RangeWeapon:
				state = equipment->CreateRangeWeapon(itemId);
				break;
			case SlotType::MeleeWeapon:
				state = equipment->CreateMeleeWeapon(itemId);
				break;
			case SlotType::BodyArmor:
				state = equipment->CreateBodyArmor(itemId);
				break;
			case SlotType::Backpack:
				state = equipment->CreateBackpack(itemId);
				break;
		}
		// Copied before the move, because state is empty once AddItemState has taken ownership and
		// the id is still needed to equip the item.
		const std::optional<std::string> allocatedId = state->AllocatedId;
		equipment->AddItemState(std::move(state), false);
		equipment->EquipItemInSlot(allocatedId, slot);
	}
	State.mercenaryIsHired = true;
	// Invalidates the iterator, but offer refers to the definition and not to the list entry, so
	// its price can still be read below.
	offers.erase(open);
	onShopOffersChanged.Schedule();
	onMercenaryHired.Schedule();
	currency->SpendCurrency(offer.PriceType, offer.PriceAmount);
}

// Clears just the flag: equipment and open offers stay as they are and no action is scheduled. The
// next completed purchase sets it again.
void MercsModule::AcknowledgeMercenaryDead()
{
	SharedLogicBase::SharedCommandCallstack::CheckInDevelopmentBuild();
	State.mercenaryIsHired = false;
}

void MercsModule::DebugSetMercenaryDead()
{
	SharedLogicBase::SharedCommandCallstack::CheckInDevelopmentBuild();
	State.mercenaryIsHired = false;
}

// A missing list reads as an empty span, so the const getters need no null check of their own.
std::span<const MercOfferState> MercsModule::GetOffersStatesLazy() const
{
	return State.offersStates ? std::span<const MercOfferState>(*State.offersStates)
	                          : std::span<const MercOfferState>();
}

MercOfferState MercsModule::GetOfferState(int32_t guid) const
{
	for (const MercOfferState& offer : GetOffersStatesLazy())
	{
		if (offer.guid == guid)
		{
			return offer;
		}
	}
	throw platform::runtime::ArgumentOutOfRangeError("No open mercenary offer " + std::to_string(guid));
}

bool MercsModule::TryGetOfferState(Zarnok::MercOfferType offerType, MercOfferState& result) const
{
	for (const MercOfferState& offer : GetOffersStatesLazy())
	{
		if (OfferDefInPool(offer, offerType) != nullptr)
		{
			result = offer;
			return true;
		}
	}
	// Overwrites whatever the caller passed in, so an earlier result cannot be mistaken for a
	// match.
	result = MercOfferState{};
	return false;
}

int32_t MercsModule::AllocateGuid()
{
	// The maximum is tested before adding because signed overflow is undefined. From the default 0
	// the first number is 1; after 2147483647 comes 1 again, skipping 0.
	State.lastAllocatedGuid =
		State.lastAllocatedGuid == std::numeric_limits<int32_t>::max() ? 1 : State.lastAllocatedGuid + 1;
	return State.lastAllocatedGuid;
}

const Zarnok::MercOfferDef* MercsModule::OfferDefInPool(const MercOfferState& offer, Zarnok::MercOfferType pool) const
{
	const Zarnok::MercOfferDef* const* found = offer.defId ? defs.MercOfferDefDict.Find(*offer.defId) : nullptr;
	return found != nullptr && (*found)->PoolType == pool ? *found : nullptr;
}

// Creates the list on first use when the state holds none. TryBuyOffer calls this before its
// search, so even an unknown number turns a missing list into an empty one.
std::vector<MercOfferState>& MercsModule::Offers()
{
	return State.offersStates ? *State.offersStates : State.offersStates.emplace();
}

} // namespace TavrikLib::SharedLogic::Modules
