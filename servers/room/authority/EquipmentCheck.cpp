#include "servers/room/authority/EquipmentCheck.h"

#include "match/net/protocol/SharedRecords.h"
#include "shared_logic/modules/records/WireCodec.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace servers::room::authority
{
namespace
{

using ZarnokProtocol::StorageItemData;

constexpr std::size_t SlotCount = 4;
constexpr std::size_t MaxIdBytes = 64;
constexpr std::size_t MaxModules = 8;
constexpr std::size_t MaxBuffs = 16;
constexpr int32_t MaxArmorOrAmmo = 10000;

/// The item type each slot holds and whether the slot may be the empty record.
struct SlotRule
{
	uint8_t Type = 0;
	bool MayBeEmpty = false;
	const char* Name = "";
};

constexpr std::array<SlotRule, SlotCount> SlotRules = {{
	{1, false, "ranged weapon"},
	{7, false, "melee weapon"},
	{6, true, "body armour"},
	{8, true, "backpack"},
}};

bool IsValidId(const std::string& id)
{
	return !id.empty() && id.size() <= MaxIdBytes &&
	       std::ranges::all_of(id, [](char character) { return character > 0x20 && character < 0x7F; });
}

bool IsValidBuffList(const std::optional<std::vector<int32_t>>& buffs)
{
	return !buffs ||
	       (buffs->size() <= MaxBuffs && std::ranges::all_of(*buffs, [](int32_t index) { return index >= 0; }));
}

/// Empty when the record fits its slot; otherwise why not.
std::string SlotFault(const StorageItemData& item, const SlotRule& rule, const RaidLimits& limits)
{
	if (!item.id)
	{
		return rule.MayBeEmpty && item == StorageItemData{} ? std::string() : std::string("needs an item");
	}
	if (item.type != rule.Type)
	{
		return "holds item type " + std::to_string(item.type);
	}
	if (!IsValidId(*item.id))
	{
		return "has an id that is empty, too long or not printable";
	}
	if (const std::optional<uint8_t> definitionType = limits.ItemTypeOf(*item.id); definitionType != rule.Type)
	{
		return definitionType ? "holds " + *item.id + " of item type " + std::to_string(*definitionType)
		                      : "holds " + *item.id + ", which no item definition has";
	}
	if (!std::isfinite(item.durabilityPercent) || item.durabilityPercent < 0.0f || item.durabilityPercent > 1.0f)
	{
		return "has a durability outside 0..1";
	}
	if (item.currentArmor < 0 || item.currentArmor > MaxArmorOrAmmo || item.currentAmmo < 0 ||
	    item.currentAmmo > MaxArmorOrAmmo)
	{
		return "has armour or ammunition outside 0..10000";
	}
	if (!IsValidBuffList(item.passiveBuffsDefsIndexes))
	{
		return "has a bad buff list";
	}
	if (!item.weaponModules)
	{
		return {};
	}
	const bool modulesFit =
		rule.Type == SlotRules[0].Type && item.weaponModules->size() <= MaxModules &&
		std::ranges::all_of(*item.weaponModules, [](const ZarnokProtocol::RangeWeaponModuleData& module)
	                        { return module.defIndex >= 0 && IsValidBuffList(module.passiveBuffsDefsIndexes); });
	return modulesFit ? std::string() : std::string("has bad weapon modules");
}

} // namespace

bool CheckEquipment(std::span<const uint8_t> bytes, const RaidLimits& limits, std::string& reason)
{
	if (bytes.size() > MaxEquipmentBytes)
	{
		reason = "equipment above " + std::to_string(MaxEquipmentBytes) + " bytes";
		return false;
	}
	std::vector<StorageItemData> items;
	const Wire::DecodeResult result = Wire::Decode(bytes, items);
	if (!result.Ok() || result.Consumed != bytes.size())
	{
		reason = result.Ok() ? std::string("bytes after the equipment array") : "equipment: " + result.Message();
		return false;
	}
	if (items.size() != SlotCount)
	{
		reason = "equipment has " + std::to_string(items.size()) + " records, not 4";
		return false;
	}
	for (std::size_t slot = 0; slot < SlotCount; ++slot)
	{
		if (const std::string fault = SlotFault(items[slot], SlotRules[slot], limits); !fault.empty())
		{
			reason = std::string("equipment slot ") + SlotRules[slot].Name + " " + fault;
			return false;
		}
	}
	return true;
}

} // namespace servers::room::authority
