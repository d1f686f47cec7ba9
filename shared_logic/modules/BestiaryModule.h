#pragma once

#include "shared_logic/engine/ScheduledAction.h"
#include "shared_logic/engine/SharedLogicModule.h"
#include "shared_logic/engine/definitions/DefinitionEnums.h"
#include "shared_logic/modules/IItemTypeStorage.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Zarnok
{
class Definitions;
struct MonsterPartDef;
} // namespace Zarnok

namespace TavrikLib::SharedLogic::Modules
{

class ItemsRoutingModule;

/// One held part. Wire: [ItemId, Count].
struct MonsterPartState
{
	std::optional<std::string> ItemId;
	/// Above 0 while the entry exists.
	int32_t Count = 0;
};
ZARNOK_WIRE_RECORD(MonsterPartState, ZARNOK_WIRE_KEY(0, ItemId), ZARNOK_WIRE_KEY(1, Count));

/// Wire: [MonsterParts, UnseenItems]; a new state is 92 90 90.
struct BestiaryModuleState
{
	/// The parts held, in order of first gain; a null entry (read from nil) holds nothing and is kept.
	std::optional<std::vector<std::optional<MonsterPartState>>> MonsterParts;
	/// Monster unit ids with news the player has not seen; an id may stand more than once (a second part that
	/// arrives before the page is opened flags the monster again, and each SetItemSeen clears one flag).
	std::optional<std::vector<std::optional<std::string>>> UnseenItems;
};
ZARNOK_WIRE_RECORD(BestiaryModuleState, ZARNOK_WIRE_KEY(0, MonsterParts), ZARNOK_WIRE_KEY(1, UnseenItems));

/// The storage of MonsterPart items and the bestiary's news flags. A monster is explored once any of its parts
/// is held and complete once every part reaches its required count; routing never adds past that count.
class BestiaryModule : public SharedLogicBase::SharedLogicModule<BestiaryModuleState>, public IItemTypeStorage
{
public:
	explicit BestiaryModule(SharedLogicBase::ModuleContext& context);

	SharedLogicBase::ScheduledAction<> OnItemSetSeen;
	SharedLogicBase::ScheduledAction<> OnItemAdded;
	SharedLogicBase::ScheduledAction<> OnItemRemoved;

	void OnDependenciesResolved() override;
	/// Both lists empty.
	void MakeDefaultState() override;

	/// Command: removes the first flag of the monster (none: nothing) and raises OnItemSetSeen either way.
	void SetItemSeen(const std::optional<std::string>& monsterId);

	/// The held count of all the monster's parts together; 0 for a monster without part rows.
	int32_t GetPartsCount(const std::string& monsterId) const;
	/// Whether some part of the monster is held. Throws AssertionFailedException when monsterId is no unit.
	bool MonsterIsExplored(const std::string& monsterId) const;
	/// Whether every part of the monster is held at its required count; true without part rows.
	bool AllPartsCollected(const std::string& monsterId) const;
	/// The unit ids visible in the bestiary, in definition order.
	std::vector<std::string> GetBestiaryMonsters() const;
	/// The visible unit ids that are explored, in definition order.
	std::vector<std::string> GetExploredMonsters() const;
	/// Whether the monster has a flag.
	bool IsNew(const std::string& monsterId) const;
	/// The flags, repeats included.
	int32_t NewItemsCount() const;

	std::span<const Zarnok::ItemType> SupportedItemTypes() const override { return supportedTypes; }
	/// The held count of the part; the type is not read.
	int32_t GetItemCount(Zarnok::ItemType type, const std::string& itemId) const override;
	/// Adds to the part's entry; a new entry flags its monster, and so does reaching the required count while
	/// the monster is not flagged. Throws KeyNotFoundError for an id without part row, before any change.
	void AddItem(Zarnok::ItemType type, const ItemData& inventoryItemData) override;
	/// False without an entry or with fewer held; an entry that reaches 0 is dropped.
	bool RemoveItem(Zarnok::ItemType type, const ItemData& inventoryItemData,
	                const std::optional<std::string>& allocatedItemId) override;
	/// Whether the held count plus the amount stays within the part's required count. Throws KeyNotFoundError
	/// for an id without part row.
	bool ItemCanBeAdded(Zarnok::ItemType type, const ItemData& inventoryItemData) const override;

private:
	/// The part row of the item id. Throws KeyNotFoundError naming the id when none.
	const Zarnok::MonsterPartDef& PartRow(const std::optional<std::string>& itemId) const;
	std::vector<std::optional<MonsterPartState>>& Parts();
	std::vector<std::optional<std::string>>& Unseen();

	static constexpr std::array<Zarnok::ItemType, 1> supportedTypes{Zarnok::ItemType::MonsterPart};
	const Zarnok::Definitions& defs;
};

} // namespace TavrikLib::SharedLogic::Modules
