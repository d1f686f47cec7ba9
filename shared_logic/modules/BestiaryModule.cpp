/*
 * Keeps counts of held monster parts and a list of news flags per monster, and answers bestiary
 * queries by joining those counts with the part rows in the definitions. Items arrive and leave
 * through the storage interface that the module registers with the items router. AddItem writes
 * both lists, RemoveItem touches only the counts, and SetItemSeen clears flags. AddItem does not
 * enforce the required count itself, so ItemCanBeAdded has to be asked first. Queries tolerate
 * null lists, while the changing methods create them on demand.
 */
#include "shared_logic/modules/BestiaryModule.h"

#include "libs/utils/D.h"
#include "platform/runtime/RuntimeErrors.h"
#include "shared_logic/engine/SharedCommandCallstack.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/modules/ItemsRoutingModule.h"
#include "shared_logic/modules/ModuleLookup.h"

#include <algorithm>
#include <limits>

namespace TavrikLib::SharedLogic::Modules
{

BestiaryModule::BestiaryModule(SharedLogicBase::ModuleContext& context)
	: SharedLogicModule(context)
	, OnItemSetSeen(context.ScheduledActionCaller)
	, OnItemAdded(context.ScheduledActionCaller)
	, OnItemRemoved(context.ScheduledActionCaller)
	, defs(RequireModule<Zarnok::Definitions>(context.SharedLogic))
{
}

void BestiaryModule::OnDependenciesResolved()
{
	RequireModule<ItemsRoutingModule>(SharedLogic()).RegisterStorage(*this);
}

void BestiaryModule::MakeDefaultState()
{
	// Both lists are set explicitly because a value-initialised state would hold null optionals
	// instead of empty lists.
	State =
		BestiaryModuleState{std::vector<std::optional<MonsterPartState>>{}, std::vector<std::optional<std::string>>{}};
}

void BestiaryModule::SetItemSeen(const std::optional<std::string>& monsterId)
{
	SharedLogicBase::SharedCommandCallstack::CheckInDevelopmentBuild();
	std::vector<std::optional<std::string>>& unseen = Unseen();
	if (monsterId)
	{
		// Only the first match is erased: with flags [A, B, A], a call for A leaves [B, A] and
		// IsNew(A) stays true.
		const auto flag = std::find(unseen.begin(), unseen.end(), *monsterId);
		if (flag != unseen.end())
		{
			unseen.erase(flag);
		}
	}
	OnItemSetSeen.Schedule();
}

int32_t BestiaryModule::GetPartsCount(const std::string& monsterId) const
{
	// Summed in 64 bits and capped on return, so two parts of 2,000,000,000 each give
	// 2,147,483,647 instead of overflowing.
	int64_t total = 0;
	for (const Zarnok::MonsterPartDef& part : defs.MonsterPartDefs)
	{
		if (part.MonsterUnitId == monsterId)
		{
			total += GetItemCount(Zarnok::ItemType::MonsterPart, part.Id);
		}
	}
	return static_cast<int32_t>(std::min<int64_t>(total, std::numeric_limits<int32_t>::max()));
}

bool BestiaryModule::MonsterIsExplored(const std::string& monsterId) const
{
	D::Assert(defs.UnitDefDict.Contains(monsterId));
	return std::any_of(defs.MonsterPartDefs.begin(), defs.MonsterPartDefs.end(),
	                   [&](const Zarnok::MonsterPartDef& part) {
						   return part.MonsterUnitId == monsterId &&
		                          GetItemCount(Zarnok::ItemType::MonsterPart, part.Id) > 0;
					   });
}

bool BestiaryModule::AllPartsCollected(const std::string& monsterId) const
{
	return std::all_of(defs.MonsterPartDefs.begin(), defs.MonsterPartDefs.end(),
	                   [&](const Zarnok::MonsterPartDef& part)
	                   {
						   // Rows of other monsters pass automatically. With required counts 3 and
						   // 1, holding 3 and 0 gives false.
						   return part.MonsterUnitId != monsterId ||
		                          GetItemCount(Zarnok::ItemType::MonsterPart, part.Id) >= part.PartsRequired;
					   });
}

std::vector<std::string> BestiaryModule::GetBestiaryMonsters() const
{
	std::vector<std::string> monsters;
	for (const Zarnok::UnitDef& unit : defs.UnitDefs)
	{
		if (unit.VisibleInBestiary)
		{
			monsters.push_back(unit.Id);
		}
	}
	return monsters;
}

std::vector<std::string> BestiaryModule::GetExploredMonsters() const
{
	std::vector<std::string> monsters = GetBestiaryMonsters();
	std::erase_if(monsters, [&](const std::string& id) { return !MonsterIsExplored(id); });
	return monsters;
}

bool BestiaryModule::IsNew(const std::string& monsterId) const
{
	// A null list means no flags, and a null entry never equals an id.
	return State.UnseenItems &&
	       std::find(State.UnseenItems->begin(), State.UnseenItems->end(), monsterId) != State.UnseenItems->end();
}

int32_t BestiaryModule::NewItemsCount() const
{
	return State.UnseenItems ? static_cast<int32_t>(State.UnseenItems->size()) : 0;
}

int32_t BestiaryModule::GetItemCount(Zarnok::ItemType, const std::string& itemId) const
{
	if (State.MonsterParts)
	{
		for (const std::optional<MonsterPartState>& part : *State.MonsterParts)
		{
			// AddItem keeps one entry per id, so the first match carries the whole count. Null
			// entries are skipped.
			if (part && part->ItemId == itemId)
			{
				return part->Count;
			}
		}
	}
	return 0;
}

void BestiaryModule::AddItem(Zarnok::ItemType, const ItemData& inventoryItemData)
{
	const Zarnok::MonsterPartDef& row = PartRow(inventoryItemData.ItemId);
	std::vector<std::optional<MonsterPartState>>& parts = Parts();
	auto entry =
		std::find_if(parts.begin(), parts.end(),
	                 [&](const std::optional<MonsterPartState>& part) { return part && part->ItemId == row.Id; });
	if (entry == parts.end())
	{
		// The insertion may reallocate the vector, so the iterator is taken anew from its result.
		// Starting at 0 lets new and existing entries share the addition below.
		entry = parts.insert(parts.end(), MonsterPartState{row.Id, 0});
		Unseen().push_back(row.MonsterUnitId);
	}
	(*entry)->Count += inventoryItemData.Count;
	// The IsNew check prevents a double flag when one gain both creates the entry and completes
	// it, as with a required count of 1. The test is for equality, so with 3 required, going from
	// 2 to 3 flags the monster but adding to an already full entry does not.
	if ((*entry)->Count == row.PartsRequired && !IsNew(row.MonsterUnitId))
	{
		Unseen().push_back(row.MonsterUnitId);
	}
	OnItemAdded.Schedule();
}

bool BestiaryModule::RemoveItem(Zarnok::ItemType, const ItemData& inventoryItemData, const std::optional<std::string>&)
{
	std::vector<std::optional<MonsterPartState>>& parts = Parts();
	// The extra ItemId test matters because two empty optionals compare equal; without it, a
	// request without an id would match a stored entry without one.
	const auto entry = std::find_if(parts.begin(), parts.end(),
	                                [&](const std::optional<MonsterPartState>& part)
	                                { return part && part->ItemId && part->ItemId == inventoryItemData.ItemId; });
	if (entry == parts.end() || (*entry)->Count < inventoryItemData.Count)
	{
		return false;
	}
	(*entry)->Count -= inventoryItemData.Count;
	// Once the entry is gone, the next gain of this part counts as a first one and flags the
	// monster again.
	if ((*entry)->Count == 0)
	{
		parts.erase(entry);
	}
	OnItemRemoved.Schedule();
	return true;
}

bool BestiaryModule::ItemCanBeAdded(Zarnok::ItemType, const ItemData& inventoryItemData) const
{
	const Zarnok::MonsterPartDef& row = PartRow(inventoryItemData.ItemId);
	// Widened before adding so the sum cannot overflow. With 2 held and 3 required, 1 more fits
	// and 2 more do not.
	const int64_t after =
		static_cast<int64_t>(GetItemCount(Zarnok::ItemType::MonsterPart, row.Id)) + inventoryItemData.Count;
	return after <= row.PartsRequired;
}

const Zarnok::MonsterPartDef& BestiaryModule::PartRow(const std::optional<std::string>& itemId) const
{
	const Zarnok::MonsterPartDef* const* row = defs.MonsterPartDefDict.Find(itemId.value_or(""));
	if (row == nullptr)
	{
		throw platform::runtime::KeyNotFoundError("MonsterPartDef with id " + itemId.value_or("") + " doesnt exist!");
	}
	// The dictionary yields a pointer to a row pointer, hence the double dereference; the result
	// refers to the definitions' own row, not a copy.
	return **row;
}

std::vector<std::optional<MonsterPartState>>& BestiaryModule::Parts()
{
	// Replaces a null list with an empty one, so even a RemoveItem call that returns false can
	// change the state from null to empty.
	return State.MonsterParts ? *State.MonsterParts : State.MonsterParts.emplace();
}

std::vector<std::optional<std::string>>& BestiaryModule::Unseen()
{
	return State.UnseenItems ? *State.UnseenItems : State.UnseenItems.emplace();
}

} // namespace TavrikLib::SharedLogic::Modules
