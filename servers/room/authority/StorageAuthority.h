#pragma once

#include "match/net/protocol/CombatRecords.h"
#include "match/net/protocol/RaidRecords.h"
#include "match/world/storage/LooseLoot.h"
#include "match/world/storage/StorageTable.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace servers::room::authority
{

/// The raid's storages as the authority keeps them; it is their only writer. Map storages (the master's report)
/// are open to every player; a unit's equipment and backpack belong to that unit: they are filled once from the
/// report of the client that controls the unit, and only that client moves items in or out while the unit lives.
/// A dead unit's storages are emptied only into bags the master client asks for. Bags get ids of the authority's
/// range, never reused; they carry no loose loot for heroes and bots, whose loose loot is always nothing. A mob's
/// loose loot is what the master announced at its spawn (the stand-in authority trusts the master's roll), given
/// into its backpack's bag once, never more.
/// Every check gives the refusal's reason, or an empty text when the request was applied.
class StorageAuthority
{
public:
	/// Whether the sender controls the unit of a view id, and whether that unit lives.
	using ControlCheck = std::function<bool(int32_t sender, int32_t viewId)>;
	using AliveCheck = std::function<bool(int32_t viewId)>;

	/// What an applied bag request announces: the bag with its loose loot, then the move of its items (none for a
	/// mob's bag of loose loot only).
	struct NewBag
	{
		int32_t storageId = 0;
		platform::math::Vector3 position;
		Zarnok::LooseLoot loose;
		int32_t fromStorageId = 0;
		std::vector<uint8_t> fromSlots;
		std::vector<uint8_t> toSlots;
	};

	StorageAuthority(ControlCheck controls, AliveCheck alive);

	Zarnok::StorageTable& Table() { return table; }
	const Zarnok::StorageTable& Table() const { return table; }

	/// The equipment and backpack ids of a spawning unit; none once the authority's ids are used up.
	std::optional<std::pair<int32_t, int32_t>> AllocateUnitStorages(int32_t viewId);
	/// The equipment id of a spawning mob (an empty storage of four slots); none once the authority's ids are used
	/// up. The mob's loot storage, a map storage of the master's report, becomes the mob's backpack holding loose;
	/// one that was never reported or is a unit's already stays as it is.
	std::optional<int32_t> AllocateMobStorages(int32_t viewId, int32_t lootStorageId, const Zarnok::LooseLoot& loose);
	/// The controlling client's slots of one of its unit's storages, once per storage: four for the equipment. A
	/// living unit's backpack may be reported again when the unit changes backpacks: the new slot count is taken
	/// when every item stays in its slot (slots cut off are empty, new slots are empty).
	std::string ApplyContentReport(int32_t sender, const ZarnokProtocol::UpdateStorageContentEvent& report);
	/// A transfer under the shared rules between storages the sender may touch.
	std::string ApplyTransfer(int32_t sender, const ZarnokProtocol::ItemsTransferRequest& request);
	/// A bag for occupied slots of a storage: the sender's own living unit's, or a dead unit's when the sender is
	/// the master client. Loose loot comes only from a dead mob's backpack, within what it still holds; such a bag
	/// may have no slots. On success bag holds what to announce.
	std::string ApplyBagRequest(int32_t sender, bool senderIsMaster, const ZarnokProtocol::CreateBagRequest& request,
	                            NewBag& bag);

private:
	struct UnitStorage
	{
		int32_t viewId = 0;
		bool equipment = false;
		bool reported = false;
		/// A mob backpack's loose loot not yet given into a bag.
		std::optional<Zarnok::LooseLoot> loose;
	};

	/// Empty when sender may move items of storage id; else why not.
	std::string CheckAccess(int32_t sender, int32_t id) const;
	std::optional<int32_t> AllocateId();
	std::string ApplyBackpackResize(int32_t viewId, int32_t id, const std::vector<int32_t>& slots);

	ControlCheck controls;
	AliveCheck alive;
	Zarnok::StorageTable table;
	std::map<int32_t, UnitStorage> unitStorages;
	int32_t nextId = Zarnok::StorageTable::FirstAuthorityId;
};

} // namespace servers::room::authority
