#pragma once

#include "libs/utils/Event.h"
#include "match/world/Lootable.h"
#include "platform/core/Component.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform::core
{
class SceneObject;
}

namespace Zarnok
{

class Definitions;
class StashGenref;
class StorageManager;
struct LootableDef;

/// What a container definition rolls: items (an item may come more than once) and the loose loot.
struct RolledLoot
{
	std::vector<std::string> itemIds;
	Lootable::Ammo ammo{};
	int32_t aidKits = 0;
	int32_t currencyHard = 0;
};

/// Creates, finds and removes the raid's loot containers (stashes and bags), and rolls the contents of stashes from
/// the definitions with the engine's generator seeded by the room, so that every client holds the same stashes,
/// item-table entries and storage ids without messages. Containers live under this manager's object. Main thread.
class LootContainersManager final : public platform::core::Component
{
public:
	/// Straight-line distance within which a container counts as near.
	static constexpr float SearchRange = 4.0f;

	/// Takes the storages and definitions; both must outlive the manager.
	void Initialize(StorageManager& storageManager, const Definitions& definitions);

	/// Makes a container over the storage storageId with the loose loot at the pose, on the Interactables layer with a
	/// 1 m trigger box the looting sensor hears; visuals, when given, move under it at its origin.
	Lootable& CreateLootable(int32_t storageId, const Lootable::Ammo& ammo, int32_t aidKits, int32_t currencyHard,
	                         platform::core::SceneObject* visuals, platform::math::Vector3 position,
	                         platform::math::Quaternion rotation);
	/// Raises onLootContainerRemoved, then destroys the container.
	void RemoveLootable(Lootable& lootable);
	/// The first container with the id, in creation order; nullptr when none.
	Lootable* TryGetLootable(int32_t id) const;
	/// The first container in creation order (not the nearest) closer than SearchRange; nullptr when none.
	Lootable* TryGetLootableNearby(platform::math::Vector3 position) const;
	const std::vector<Lootable*>& Lootables() const { return instances; }

	/// Rolls a stash from its placement's definition into a storage of storageId (one slot per rolled item,
	/// unlimited load) and makes its container. Throws std::out_of_range for an unknown container or item
	/// definition.
	Lootable& GenerateLootableStash(int32_t storageId, const StashGenref& genref);
	/// The draws, in order: the aid-kit chance, the hard-currency chance, the item count, one weighted pick per
	/// item (a non-persistent row leaves the pool, a tagged row takes every other row sharing a tag with it), then
	/// per ammunition row of the preset its chance and, on success, its rounds. Ends early when the pool is empty.
	RolledLoot GenerateLootData(const LootableDef& def) const;

	/// Raised with each new container, its look attached, as CreateLootable ends.
	Event<Lootable&> onLootContainerCreated;
	Event<Lootable&> onLootContainerRemoved;

private:
	StorageManager* storage = nullptr;
	const Definitions* defs = nullptr;
	std::vector<Lootable*> instances;
};

} // namespace Zarnok
