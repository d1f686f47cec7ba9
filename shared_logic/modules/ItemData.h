#pragma once

#include "shared_logic/modules/records/RecordLayout.h"

#include <cstdint>
#include <optional>
#include <string>

namespace TavrikLib::SharedLogic::Modules
{

/// An item id with an amount. Wire: a value record [ItemId, Count]; nil in its place fails the read.
/// Example {"Currency_Soft", 5}: 92 ad "Currency_Soft" 05.
struct ItemData
{
	std::optional<std::string> ItemId;
	int32_t Count = 0;

	friend bool operator==(const ItemData&, const ItemData&) = default;
};
ZARNOK_WIRE_RECORD(ItemData, ZARNOK_WIRE_KEY(0, ItemId), ZARNOK_WIRE_KEY(1, Count));
ZARNOK_WIRE_VALUE_RECORD(ItemData);

/// The result of an add through the items routing module; never serialised.
struct ItemAddResult
{
	std::optional<std::string> ItemId;
	/// Always empty from the router (the spelling is the system's).
	std::optional<std::string> AllocadedId;
	/// The owned count before the add.
	int32_t Count = 0;
	/// The amount asked for.
	int32_t Delta = 0;
	/// Whether a storage accepted the add.
	bool Success = false;

	friend bool operator==(const ItemAddResult&, const ItemAddResult&) = default;
};

} // namespace TavrikLib::SharedLogic::Modules
