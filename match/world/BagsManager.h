#pragma once

#include "match/world/storage/LooseLoot.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Zarnok::Networking
{
class MatchEventChannel;
}
namespace ZarnokProtocol
{
struct CreateBagNotification;
}
namespace platform::room
{
class RoomClient;
}

namespace Zarnok
{

class LootContainersManager;
class Lootable;
class StorageController;
class StorageManager;
class VitalityManager;
struct DamageInfoValidated;

/// Bags: loot containers the authority places when a unit dies or a player throws an item away. The master client
/// asks, for each dead hero or bot, for one bag with its equipment and one with its backpack (none for an empty
/// one), and for each dead mob for one bag with its backpack's rolled items and its loose loot; a player asks for a bag for one dropped item when no container nearby can take it. The authority picks
/// the bag's storage id and moves the items in with its transfer notifications; every client shows the bag and
/// removes it once nothing is left in its slots or loose in it (checked each late update, from the
/// first time it held something). Main thread only.
class BagsManager final : public platform::core::Component
{
public:
	static constexpr int32_t BagSlots = 16;
	/// The shipped look of a bag.
	static constexpr const char* VisualsPath = "Prefabs/Loot/Bag";

	/// What the manager works with; every reference must outlive its Deinitialize.
	struct Dependencies
	{
		platform::room::RoomClient* Room = nullptr;
		Networking::MatchEventChannel* Channel = nullptr;
		StorageManager* Storage = nullptr;
		LootContainersManager* Containers = nullptr;
		VitalityManager* Vitality = nullptr;
		/// The bag's look; none: bags are shown without one.
		std::shared_ptr<const platform::core::ObjectTemplate> Visuals;
	};

	/// Subscribes to bag notifications and deaths. Asserts that every reference is set.
	void Initialize(Dependencies dependencies);
	void Deinitialize();

	/// Drops one slot's item: into the nearby container's lowest free slot when it takes the item, else into a new
	/// bag. An empty slot does nothing. Nothing changes here until the authority answers.
	void TryDropItemVoluntarily(StorageController& fromStorage, int32_t fromIndex);

	/// Drops the items of these slots (1 to BagSlots) together into one new bag where the storage is. Nothing
	/// changes here until the authority answers.
	void DropIntoBag(const StorageController& fromStorage, std::vector<uint8_t> slots);

	void OnCreateBagNotification(const ZarnokProtocol::CreateBagNotification& notification);

protected:
	void OnDestroy() override;

private:
	struct Bag
	{
		Lootable* lootable = nullptr;
		/// It has held an item or loose loot: only then does emptiness remove it (its items come after it).
		bool held = false;
	};

	void LateUpdate() override;
	void OnEntityDied(const DamageInfoValidated& info);
	/// Asks the authority for a bag of the slots of from, with loose loot beside them (a mob's only).
	void RequestBag(const StorageController& from, std::vector<uint8_t> slots, platform::math::Vector3 position,
	                LooseLoot loose);

	Dependencies services;
	/// Subscribed to; a scene's teardown may destroy it first.
	platform::core::Handle<VitalityManager> vitalityHandle;
	bool initialized = false;
	std::vector<Bag> bags;
};

} // namespace Zarnok
