#pragma once

#include "shared_logic/engine/definitions/DefinitionEnums.h"
#include "shared_logic/modules/ItemData.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace TavrikLib::SharedLogic::Modules
{

/// A module that stores the items of some item types. Only the items routing module calls these; it passes the
/// item's own type and has already checked that the id exists and the count is not negative.
class IItemTypeStorage
{
public:
	virtual ~IItemTypeStorage() = default;
	/// The types this module stores; fixed at construction.
	virtual std::span<const Zarnok::ItemType> SupportedItemTypes() const = 0;
	/// How many of the item the player owns (0 when none).
	virtual int32_t GetItemCount(Zarnok::ItemType type, const std::string& itemId) const = 0;
	/// Stores the amount; called only after ItemCanBeAdded held.
	virtual void AddItem(Zarnok::ItemType type, const ItemData& inventoryItemData) = 0;
	/// Removes the amount (or the single item allocatedItemId where the module keeps single items); false when
	/// nothing was removed, and then nothing changed.
	virtual bool RemoveItem(Zarnok::ItemType type, const ItemData& inventoryItemData,
	                        const std::optional<std::string>& allocatedItemId) = 0;
	/// Whether AddItem would be accepted.
	virtual bool ItemCanBeAdded(Zarnok::ItemType type, const ItemData& inventoryItemData) const = 0;
};

} // namespace TavrikLib::SharedLogic::Modules
