#pragma once

#include "shared_logic/engine/ScheduledAction.h"
#include "shared_logic/engine/SharedCommandCallstack.h"
#include "shared_logic/engine/SharedLogicModule.h"
#include "shared_logic/engine/definitions/DefinitionEnums.h"
#include "shared_logic/modules/IItemTypeStorage.h"
#include "shared_logic/modules/ItemData.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Zarnok
{
class Definitions;
struct ItemDef;
} // namespace Zarnok

namespace TavrikLib::SharedLogic::Modules
{

/// Wire: [LastAllocatedId].
struct ItemsRoutingModuleState
{
	/// The last allocated id handed out; only grows.
	int32_t LastAllocatedId = 0;
};
ZARNOK_WIRE_RECORD(ItemsRoutingModuleState, ZARNOK_WIRE_KEY(0, LastAllocatedId));

/// Every gain, loss and count of an item goes through here to the storage module of the item's type. Storage
/// modules register themselves in their OnDependenciesResolved (RegisterStorage).
///
/// Failures (they abort the running command, before anything changed): an id without ItemDef ("ItemDef with id
/// <id> doesnt exist!"), a type without storage ("Handler of ItemType <Type> doesnt exist!"), a negative count.
class ItemsRoutingModule : public SharedLogicBase::SharedLogicModule<ItemsRoutingModuleState>
{
public:
	explicit ItemsRoutingModule(SharedLogicBase::ModuleContext& context);

	/// (item id, owned count after the change).
	SharedLogicBase::ScheduledAction<std::string, int32_t> OnItemChanged;
	SharedLogicBase::ScheduledAction<ItemAddResult> OnItemAdded;
	/// (item id, amount removed, owned count after the removal).
	SharedLogicBase::ScheduledAction<std::string, int32_t, int32_t> OnItemRemoved;

	/// Adds every start item, in list order, after the storages made their states.
	void MakeDefaultState() override;
	/// -100: after every storage module.
	int32_t MakeDefaultStatePriority() const override { return -100; }

	/// Makes `storage` the handler of its SupportedItemTypes. Throws DuplicateKeyError for a type that another
	/// storage already handles (the map is then unchanged).
	void RegisterStorage(IItemTypeStorage& storage);

	/// Command: AddItem, result dropped.
	void TryAddItem(const ItemData& itemData)
	{
		SharedLogicBase::SharedCommandCallstack::CheckInDevelopmentBuild();
		AddItem(itemData);
	}
	/// Command: AddItem for each element in order; a null array does nothing.
	void TryAddItems(const std::optional<std::vector<ItemData>>& itemsData);
	/// Development command: adds one of defId.
	void DebugAddItem(const std::optional<std::string>& defId);
	/// Development command: removes one of defId.
	void DebugRemoveItem(const std::optional<std::string>& defId);

	/// Adds through the item's storage when it accepts; on success schedules OnItemAdded and OnItemChanged.
	/// Throws for a negative count, an unknown id or a type without storage.
	ItemAddResult AddItem(const ItemData& itemData);
	/// Removes through the item's storage; false (nothing scheduled) when there is no storage or it refuses.
	/// Throws for a negative count or an unknown id.
	bool RemoveItem(const ItemData& itemData, const std::optional<std::string>& allocatedId);
	/// The owned count. Throws for an unknown id or a type without storage.
	int32_t GetItemCount(const std::optional<std::string>& itemId) const;
	/// False when no storage takes the type, else the storage's answer. Throws for an unknown id.
	bool ItemCanBeAdded(const ItemData& itemData) const;
	/// Whether an ItemDef has this id.
	bool ItemDefExist(const std::optional<std::string>& itemId) const;
	/// LastAllocatedId + 1, in decimal ("1", "2", ...).
	std::string GetAllocatedId();

	/// The routing map from item type to storage.
	const std::map<Zarnok::ItemType, IItemTypeStorage*>& HandlersMap() const { return handlers; }

private:
	const Zarnok::ItemDef& RequireItemDef(const std::optional<std::string>& itemId) const;
	IItemTypeStorage* FindStorage(Zarnok::ItemType type) const;
	IItemTypeStorage& RequireStorage(Zarnok::ItemType type) const;

	const Zarnok::Definitions& defs;
	std::map<Zarnok::ItemType, IItemTypeStorage*> handlers;
};

} // namespace TavrikLib::SharedLogic::Modules
