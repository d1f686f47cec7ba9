/*
 * Rolls stash contents from definitions and assembles the scene objects that represent loot
 * containers. GenerateLootableStash draws the loot, writes the items into the shared item table,
 * creates a storage whose slots index that table, and hands over to CreateLootable, which builds
 * the object and lists it. The lookups and RemoveLootable work on that same list. Initialize has
 * to come first, since the storage and definition pointers are null until then. The random draws
 * share one seeded sequence, so adding, dropping or reordering a draw changes the rolls that
 * follow it and has to happen on every client alike.
 */
#include "match/world/LootContainersManager.h"

#include "libs/utils/D.h"
#include "libs/utils/LayerInfo.h"
#include "libs/utils/QueryLikeHelpers.h"
#include "libs/utils/RandomUtils.h"
#include "match/world/LootableIndicator.h"
#include "match/world/StashAnimationController.h"
#include "match/world/StashGenref.h"
#include "match/world/StorageController.h"
#include "match/world/StorageManager.h"
#include "platform/core/GlobalRandom.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "shared_logic/engine/definitions/Definitions.h"

#include <algorithm>

namespace Zarnok
{

namespace
{

using OlvernLib::Utilities::RandomUtils;

} // namespace

void LootContainersManager::Initialize(StorageManager& storageManager, const Definitions& definitions)
{
	storage = &storageManager;
	defs = &definitions;
}

Lootable& LootContainersManager::CreateLootable(int32_t storageId, const Lootable::Ammo& ammo, int32_t aidKits,
                                                int32_t currencyHard, platform::core::SceneObject* visuals,
                                                platform::math::Vector3 position, platform::math::Quaternion rotation)
{
	D::Assert(storage != nullptr, "LootContainersManager: used before Initialize");
	platform::core::SceneObject& object =
		platform::core::SceneObject::Create("Lootable_" + std::to_string(storageId), &Object());
	// The looting sensor hears the container by this volume.
	object.SetLayer(LayerInfo::Interactables().index);
	// The trigger box is centred half a metre up, so a box 1 m high stands on the container's
	// origin instead of being sunk halfway into the ground.
	auto& bounds = object.AddComponent<platform::physics::BoxCollider>();
	bounds.SetIsTrigger(true);
	bounds.SetCenter({0.0f, 0.5f, 0.0f});
	auto& controller = object.AddComponent<StorageController>();
	// The controller gets its storage id before the lootable is given the controller, because
	// Lootable::StorageId reads the id through it and the listeners called below may ask for it.
	controller.Initialize(*storage, *defs, storageId);
	Lootable& lootable = object.AddComponent<Lootable>();
	lootable.SetStorage(controller);
	lootable.ammo = ammo;
	lootable.aidKits = aidKits;
	lootable.currencyHardCount = currencyHard;
	object.GetTransform().SetPosition(position);
	object.GetTransform().SetRotation(rotation);
	if (visuals != nullptr)
	{
		platform::core::Transform& look = visuals->GetTransform();
		// The look may come from anywhere in the scene with its own offset and scale. Parenting
		// without keeping the world pose and then resetting the local pose puts it exactly at the
		// container's pose, which was set just above.
		look.SetParent(&object.GetTransform(), false);
		look.SetLocalPositionAndRotation(platform::math::Vector3{}, platform::math::Quaternion::Identity());
		look.SetLocalScale({1.0f, 1.0f, 1.0f});
		// Activated before the indicator attaches, because the indicator checks whether its object
		// is active when it handles an inspected state.
		visuals->SetActive(true);
		if (LootableIndicator* indicator = visuals->GetComponent<LootableIndicator>())
		{
			indicator->Attach(lootable);
		}
		if (StashAnimationController* animation = visuals->GetComponent<StashAnimationController>())
		{
			animation->Attach(lootable);
		}
	}
	// Listed before the event is raised, so a listener can already find the container by its id.
	instances.push_back(&lootable);
	onLootContainerCreated.Raise(lootable);
	return lootable;
}

void LootContainersManager::RemoveLootable(Lootable& lootable)
{
	// A container that is not listed is ignored, so a second removal neither raises the event nor
	// destroys twice. It leaves the list before the event, and the object is destroyed after it,
	// so listeners can still use the reference they get but no longer find it through the lookups.
	const auto listed = std::ranges::find(instances, &lootable);
	if (listed == instances.end())
	{
		return;
	}
	instances.erase(listed);
	onLootContainerRemoved.Raise(lootable);
	platform::core::EngineObject::Destroy(lootable.Object());
}

Lootable* LootContainersManager::TryGetLootable(int32_t storageId) const
{
	const auto found = std::ranges::find_if(instances, [storageId](const Lootable* lootable) { return lootable->StorageId() == storageId; });
	return found != instances.end() ? *found : nullptr;
}

Lootable* LootContainersManager::TryGetLootableNearby(platform::math::Vector3 position) const
{
	// The comparison is strict: a container exactly 4 m away does not count as near.
	const auto found = std::ranges::find_if(
		instances, [position](const Lootable* lootable)
		{ return platform::math::Vector3::Distance(lootable->GetTransform().Position(), position) < SearchRange; });
	return found != instances.end() ? *found : nullptr;
}

RolledLoot LootContainersManager::GenerateLootData(const LootableDef& def) const
{
	RolledLoot loot;
	// Both chances are drawn here although their results are used at the end, which fixes their
	// place at the start of the random sequence.
	const bool aid = RandomUtils::Bool(def.AidkitChance);
	const bool hard = RandomUtils::Bool(def.CurrencyHardChance);
	std::vector<const LootableMappingDef*> pool;
	for (const LootableMappingDef& row : defs->LootableMappingDefs)
	{
		if (row.LootableId == def.Id)
		{
			pool.push_back(&row);
		}
	}
	const int32_t count = RandomUtils::RangeInclusive(def.ItemsMin, def.ItemsMax);
	// The count is an upper bound. With four rolled items and a pool of two non-persistent rows,
	// the loop stops after two.
	for (int32_t drawn = 0; drawn < count && !pool.empty(); ++drawn)
	{
		const LootableMappingDef* pick =
			QueryLikeHelpers::SelectWeightedRandomElement(pool, [](const LootableMappingDef* row) { return row->Weight; });
		loot.itemIds.push_back(pick->ItemId);
		if (!pick->PoolPersistent)
		{
			// Removing the row from the pool leaves pick valid, since it points into the
			// definitions and not into the pool.
			std::erase(pool, pick);
		}
		if (!pick->ExclusionTags.empty())
		{
			// The picked row is spared here: a persistent row that carries tags shuts out its
			// rivals but can itself be drawn again.
			std::erase_if(pool, [pick](const LootableMappingDef* row)
			              { return row != pick && row->ExclusionTagsIntersect(*pick); });
		}
	}
	for (const AmmoLootPresetDef& row : defs->AmmoLootPresetDefs)
	{
		if (row.Tag != def.AmmoPreset)
		{
			continue;
		}
		const auto type = static_cast<size_t>(row.AmmoType);
		D::Assert(type < loot.ammo.size(), "LootContainersManager: ammunition preset '" + row.Tag + "' of no type");
		// The result is assigned, not added, so a later row of the same preset and type replaces
		// an earlier one. The rounds are drawn only when the chance succeeds; a failed chance
		// leaves the type at 0.
		loot.ammo[type] = RandomUtils::Bool(row.AmmoChance) ? RandomUtils::RangeInclusive(row.AmmoMin, row.AmmoMax) : 0;
	}
	loot.aidKits = aid ? 1 : 0;
	loot.currencyHard = hard ? 1 : 0;
	return loot;
}

Lootable& LootContainersManager::GenerateLootableStash(int32_t storageId, const StashGenref& genref)
{
	const LootableDef& def = *defs->LootableDefDict.At(genref.lootableDefId);
	const RolledLoot loot = GenerateLootData(def);
	std::vector<int32_t> slots;
	for (const std::string& itemId : loot.itemIds)
	{
		const ItemDef& item = *defs->ItemDefDict.At(itemId);
		const int32_t armor = item.ItemType == ItemType::BodyArmor ? defs->BodyArmorDefDict.At(item.Id)->Armor : 0;
		// The magazine fill is a random draw made for range weapons alone, so the item types
		// rolled above decide how many numbers this loop takes from the sequence.
		const int32_t rounds = item.ItemType == ItemType::RangeWeapon
		                           ? platform::core::GlobalRandom::Range(0, defs->RangeWeaponDefDict.At(item.Id)->MagazineCount)
		                           : 0;
		storage->items.push_back({item.Id, static_cast<uint8_t>(item.ItemType), 1.0f, std::nullopt, std::nullopt, armor,
		                          rounds});
		// A slot holds the item's index in the shared table. If the table had 10 entries, the
		// first item of this stash gets slot value 10 and the next one 11.
		slots.push_back(static_cast<int32_t>(storage->items.size() - 1));
	}
	storage->Storages().Create(storageId, std::move(slots), -1);
	Lootable& lootable = CreateLootable(storageId, loot.ammo, loot.aidKits, loot.currencyHard, genref.visuals.Get(),
	                                    genref.GetTransform().Position(), genref.GetTransform().Rotation());
	// Set once CreateLootable has returned, so listeners of onLootContainerCreated still see the
	// defaults: not a stash, 3 seconds of inspection.
	lootable.isStash = true;
	lootable.inspectionTime = def.InspectionTime;
	return lootable;
}

} // namespace Zarnok
