/*
 * Routes item gains, losses and counts by item type: an id is looked up in the item definitions,
 * its type picks a storage from the handlers map, and that storage does the work. Storages have to
 * register before items of their types are added or counted, since a type without one throws
 * there. After a successful change the storage is asked for its new count, which OnItemChanged
 * carries. The module's own state is just the counter behind the allocated ids; owned amounts stay
 * with the storages.
 */
#include "shared_logic/modules/ItemsRoutingModule.h"

#include "platform/runtime/Enum.h"
#include "platform/runtime/RuntimeErrors.h"
#include "shared_logic/engine/SharedCommandCallstack.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/modules/ModuleLookup.h"

namespace TavrikLib::SharedLogic::Modules
{

ItemsRoutingModule::ItemsRoutingModule(SharedLogicBase::ModuleContext& context)
	: SharedLogicModule(context)
	, OnItemChanged(context.ScheduledActionCaller)
	, OnItemAdded(context.ScheduledActionCaller)
	, OnItemRemoved(context.ScheduledActionCaller)
	, defs(RequireModule<Zarnok::Definitions>(context.SharedLogic))
{
}

void ItemsRoutingModule::MakeDefaultState()
{
	SharedLogicModule::MakeDefaultState();
	for (const Zarnok::StartItemDef& startItem : defs.StartItemDefs)
	{
		// A start item that its storage refuses is skipped, because the result is dropped; an
		// unknown id or a type without storage throws and ends the loop.
		AddItem(ItemData{startItem.Id, startItem.Count});
	}
}

void ItemsRoutingModule::RegisterStorage(IItemTypeStorage& storage)
{
	// All types are checked before the first one is inserted, so a conflict on a later type leaves
	// none of the earlier ones registered. Registering the same storage twice throws as well.
	for (Zarnok::ItemType type : storage.SupportedItemTypes())
	{
		if (handlers.contains(type))
		{
			throw platform::runtime::DuplicateKeyError("ItemType " + platform::runtime::EnumToString(type) +
			                                           " has two storages");
		}
	}
	for (Zarnok::ItemType type : storage.SupportedItemTypes())
	{
		handlers.emplace(type, &storage);
	}
}

void ItemsRoutingModule::TryAddItems(const std::optional<std::vector<ItemData>>& itemsData)
{
	SharedLogicBase::SharedCommandCallstack::CheckInDevelopmentBuild();
	if (!itemsData)
	{
		return;
	}
	for (const ItemData& itemData : *itemsData)
	{
		AddItem(itemData);
	}
}

void ItemsRoutingModule::DebugAddItem(const std::optional<std::string>& defId)
{
	SharedLogicBase::SharedCommandCallstack::CheckInDevelopmentBuild();
	AddItem(ItemData{defId, 1});
}

void ItemsRoutingModule::DebugRemoveItem(const std::optional<std::string>& defId)
{
	SharedLogicBase::SharedCommandCallstack::CheckInDevelopmentBuild();
	RemoveItem(ItemData{defId, 1}, std::nullopt);
}

ItemAddResult ItemsRoutingModule::AddItem(const ItemData& itemData)
{
	if (itemData.Count < 0)
	{
		throw platform::runtime::RuntimeError("ITEM ADD ERROR! Negative amount of " + itemData.ItemId.value_or("") +
		                                      " to add supplied (" + std::to_string(itemData.Count) +
		                                      "). Use RemoveItem instead.");
	}
	// Read before the storage changes anything, so result.Count is the old amount: owning 3 and
	// adding 2 gives Count 3, Delta 2. The call also throws for an unknown id or a type without
	// storage.
	const int32_t countBefore = GetItemCount(itemData.ItemId);
	const Zarnok::ItemType type = RequireItemDef(itemData.ItemId).ItemType;
	IItemTypeStorage& storage = RequireStorage(type);
	ItemAddResult result{itemData.ItemId, std::nullopt, countBefore, itemData.Count, false};
	if (storage.ItemCanBeAdded(type, itemData))
	{
		storage.AddItem(type, itemData);
		result.Success = true;
		OnItemAdded.Schedule(result);
		// The id can be dereferenced because RequireItemDef has thrown for null. The count is read
		// again, not computed as before plus added: loot that its storage sells at once reports 0.
		OnItemChanged.Schedule(*itemData.ItemId, storage.GetItemCount(type, *itemData.ItemId));
	}
	return result;
}

bool ItemsRoutingModule::RemoveItem(const ItemData& itemData, const std::optional<std::string>& allocatedId)
{
	if (itemData.Count < 0)
	{
		throw platform::runtime::RuntimeError("ITEM REMOVE ERROR! Negative amount of " + itemData.ItemId.value_or("") +
		                                      " to remove supplied (" + std::to_string(itemData.Count) +
		                                      "). Use AddItem instead.");
	}
	if (!ItemDefExist(itemData.ItemId))
	{
		throw platform::runtime::KeyNotFoundError();
	}
	const Zarnok::ItemType type = RequireItemDef(itemData.ItemId).ItemType;
	IItemTypeStorage* storage = FindStorage(type);
	// Unlike an add, a removal treats a type without storage as a plain refusal, so callers see
	// false instead of an exception.
	if (storage == nullptr || !storage->RemoveItem(type, itemData, allocatedId))
	{
		return false;
	}
	const int32_t countAfter = storage->GetItemCount(type, *itemData.ItemId);
	OnItemRemoved.Schedule(*itemData.ItemId, itemData.Count, countAfter);
	OnItemChanged.Schedule(*itemData.ItemId, countAfter);
	return true;
}

int32_t ItemsRoutingModule::GetItemCount(const std::optional<std::string>& itemId) const
{
	const Zarnok::ItemType type = RequireItemDef(itemId).ItemType;
	return RequireStorage(type).GetItemCount(type, *itemId);
}

bool ItemsRoutingModule::ItemCanBeAdded(const ItemData& itemData) const
{
	const Zarnok::ItemType type = RequireItemDef(itemData.ItemId).ItemType;
	IItemTypeStorage* storage = FindStorage(type);
	return storage != nullptr && storage->ItemCanBeAdded(type, itemData);
}

bool ItemsRoutingModule::ItemDefExist(const std::optional<std::string>& itemId) const
{
	return itemId && defs.ItemDefDict.Contains(*itemId);
}

std::string ItemsRoutingModule::GetAllocatedId()
{
	++State.LastAllocatedId;
	return std::to_string(State.LastAllocatedId);
}

const Zarnok::ItemDef& ItemsRoutingModule::RequireItemDef(const std::optional<std::string>& itemId) const
{
	// Find yields the address of the stored pointer, hence the double dereference below; a null id
	// takes the same failure path as an unknown one.
	const Zarnok::ItemDef* const* found = itemId ? defs.ItemDefDict.Find(*itemId) : nullptr;
	if (found == nullptr)
	{
		throw platform::runtime::KeyNotFoundError("ItemDef with id " + itemId.value_or("") + " doesnt exist!");
	}
	return **found;
}

IItemTypeStorage* ItemsRoutingModule::FindStorage(Zarnok::ItemType type) const
{
	const auto found = handlers.find(type);
	return found != handlers.end() ? found->second : nullptr;
}

IItemTypeStorage& ItemsRoutingModule::RequireStorage(Zarnok::ItemType type) const
{
	IItemTypeStorage* storage = FindStorage(type);
	if (storage == nullptr)
	{
		throw platform::runtime::KeyNotFoundError("Handler of ItemType " + platform::runtime::EnumToString(type) +
		                                          " doesnt exist!");
	}
	return *storage;
}

} // namespace TavrikLib::SharedLogic::Modules
