/*
 * Turns deaths and thrown-away items into bag requests to the authority, and the authority's
 * answers into lootable containers in the scene. Requests leave through RequestBag and change
 * nothing locally; a bag comes into being when OnCreateBagNotification receives its id and creates
 * the storage, the look and the lootable. LateUpdate then watches the listed bags. The list holds
 * plain pointers, so an entry has to go before its lootable is removed.
 */
#include "match/world/BagsManager.h"

#include "libs/utils/D.h"
#include "match/net/MatchEventChannel.h"
#include "match/net/protocol/CombatRecords.h"
#include "match/world/LootContainersManager.h"
#include "match/world/Lootable.h"
#include "match/world/StorageController.h"
#include "match/world/StorageManager.h"
#include "match/world/Unit.h"
#include "match/world/UnitStorages.h"
#include "match/world/VitalityComponent.h"
#include "match/world/VitalityManager.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/room/RoomClient.h"
#include "platform/runtime/Delegate.h"

#include <algorithm>
#include <array>

namespace Zarnok
{

namespace
{

using ZarnokProtocol::CreateBagNotification;

} // namespace

void BagsManager::Initialize(Dependencies dependencies)
{
	D::Assert(dependencies.Room != nullptr && dependencies.Channel != nullptr && dependencies.Storage != nullptr &&
	              dependencies.Containers != nullptr && dependencies.Vitality != nullptr,
	          "BagsManager: missing dependencies");
	// Runs before services is overwritten, because it unsubscribes through the old channel; the
	// other way round the old subscriptions would stay behind. A repeated call therefore rebinds
	// instead of subscribing twice.
	Deinitialize();
	services = std::move(dependencies);
	services.Channel->Subscribe<CreateBagNotification>(
		platform::runtime::BindMethod<&BagsManager::OnCreateBagNotification>(this));
	services.Vitality->OnEntityDied_Validated.Add(platform::runtime::BindMethod<&BagsManager::OnEntityDied>(this));
	vitalityHandle = services.Vitality;
	initialized = true;
}

void BagsManager::Deinitialize()
{
	if (!initialized)
	{
		return;
	}
	services.Channel->Unsubscribe<CreateBagNotification>(
		platform::runtime::BindMethod<&BagsManager::OnCreateBagNotification>(this));
	// An empty handle means the vitality manager is already gone, and its subscriber list with it;
	// the plain pointer in services would dangle here, so it isn't used.
	if (VitalityManager* vitality = vitalityHandle.Get())
	{
		vitality->OnEntityDied_Validated.Remove(platform::runtime::BindMethod<&BagsManager::OnEntityDied>(this));
	}
	initialized = false;
}

void BagsManager::OnDestroy()
{
	Deinitialize();
}

void BagsManager::RequestBag(const StorageController& from, std::vector<uint8_t> slots,
                             platform::math::Vector3 position, LooseLoot loose)
{
	services.Channel->SendToServer(ZarnokProtocol::CreateBagRequest{
		position, from.StorageId(), ZarnokProtocol::MemorySlice<uint8_t>::Of(slots),
		ZarnokProtocol::FrameArray<int32_t>::Of(loose.ammo), loose.aidKits, loose.currencyHard});
}

void BagsManager::OnEntityDied(const DamageInfoValidated& info)
{
	// Restricting this to the master client keeps a death from being requested once per client:
	// with four clients in the room there would be four requests for the same loot.
	if (!services.Room->IsMasterClient() || info.Target == nullptr)
	{
		return;
	}
	Unit* unit = info.Target->Object().GetComponent<Unit>();
	const UnitStorages* storages = unit != nullptr ? unit->Object().GetComponent<UnitStorages>() : nullptr;
	if (storages == nullptr)
	{
		return;
	}
	const platform::math::Vector3 position = unit->GetTransform().Position();
	if (unit->UnitType() == Unit::UnitAssignmentType::Mob)
	{
		// A mob's loot: its backpack's rolled items with its loose loot, in one bag.
		const StorageController* backpack = storages->Backpack;
		if (backpack != nullptr && (backpack->HasAnyOccupiedSlot() || !unit->looseLoot.IsEmpty()))
		{
			RequestBag(*backpack, backpack->GetOcupiedIndexes(), position, unit->looseLoot);
		}
		return;
	}
	for (const StorageController* storage : {storages->Equipment, storages->Backpack})
	{
		if (storage != nullptr && storage->HasAnyOccupiedSlot())
		{
			RequestBag(*storage, storage->GetOcupiedIndexes(), position, {});
		}
	}
}

void BagsManager::TryDropItemVoluntarily(StorageController& fromStorage, int32_t fromIndex)
{
	const int32_t item = fromStorage.GetItem(fromIndex);
	if (item < 0)
	{
		return;
	}
	const platform::math::Vector3 position = fromStorage.GetTransform().Position();
	// The local check only picks the route. With no container near, no free slot or a refused
	// insert, control falls through to the bag request, and the text in error is not used.
	if (const Lootable* nearby = services.Containers->TryGetLootableNearby(position))
	{
		const std::optional<int32_t> free = nearby->Storage()->TryGetEmptyIndex();
		std::string error;
		if (free && nearby->Storage()->InsertValid(*free, item, error))
		{
			services.Storage->TransferItem(fromStorage.StorageId(), static_cast<uint8_t>(fromIndex),
			                               nearby->StorageId(), static_cast<uint8_t>(*free));
			return;
		}
	}
	RequestBag(fromStorage, {static_cast<uint8_t>(fromIndex)}, position, {});
}

void BagsManager::DropIntoBag(const StorageController& fromStorage, std::vector<uint8_t> slots)
{
	RequestBag(fromStorage, std::move(slots), fromStorage.GetTransform().Position(), {});
}

void BagsManager::OnCreateBagNotification(const CreateBagNotification& notification)
{
	const int32_t bagId = notification.storageId;
	const std::span<int32_t> loose = notification.ammo.Items.Span();
	// The three-entry limit keeps the copy into ammo below within bounds, and ids from
	// FirstAuthorityId up to but excluding MaxStorages are accepted. Ammo {30, 0, 5} passes, while
	// {30, -1} drops the whole notification before anything is changed.
	if (bagId < StorageTable::FirstAuthorityId || bagId >= StorageTable::MaxStorages || loose.size() > 3 ||
	    notification.aidKits < 0 || notification.currencyHard < 0 ||
	    std::ranges::any_of(loose, [](int32_t rounds) { return rounds < 0; }))
	{
		platform::core::Log::Warning("BagsManager: dropped a bag notification for storage " + std::to_string(bagId));
		return;
	}
	// A reused id replaces the earlier container. Its entry leaves bags first, or LateUpdate would
	// later follow a pointer to a removed lootable.
	if (Lootable* replaced = services.Containers->TryGetLootable(bagId))
	{
		std::erase_if(bags, [replaced](const Bag& bag) { return bag.lootable == replaced; });
		services.Containers->RemoveLootable(*replaced);
	}
	services.Storage->Storages().Create(bagId, BagSlots, -1);
	Lootable::Ammo ammo{};
	std::ranges::copy(loose, ammo.begin());
	platform::core::SceneObject* visuals = nullptr;
	if (services.Visuals != nullptr)
	{
		visuals = &platform::core::Instantiate(*services.Visuals);
	}
	Lootable& lootable = services.Containers->CreateLootable(bagId, ammo, notification.aidKits, notification.currencyHard,
	                                                         visuals, notification.position,
	                                                         platform::math::Quaternion::Identity());
	bags.push_back({&lootable, lootable.HasLooseLoot()});
}

void BagsManager::LateUpdate()
{
	for (size_t index = 0; index < bags.size();)
	{
		Bag& bag = bags[index];
		const bool holds = bag.lootable->Storage()->HasAnyOccupiedSlot() || bag.lootable->HasLooseLoot();
		// Until its items arrive, a new bag without loose loot has holds and held both false, and
		// stays. The first item sets held; when the last one leaves, holds is false with held true
		// and the bag falls through to removal.
		if (holds || !bag.held)
		{
			bag.held = bag.held || holds;
			++index;
			continue;
		}
		// The lootable is taken out first because erase invalidates bag. The index stays put, as
		// the next entry has moved into this position.
		Lootable& empty = *bag.lootable;
		bags.erase(bags.begin() + static_cast<std::ptrdiff_t>(index));
		services.Containers->RemoveLootable(empty);
	}
}

} // namespace Zarnok
