#pragma once

#include "libs/utils/Event.h"
#include "match/world/VitalityRecords.h"
#include "platform/core/Component.h"
#include "shared_logic/modules/records/MatchResultRecords.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace platform::room
{
class RoomClient;
}

namespace Zarnok
{

struct CommonSettings;
class PlayersManager;
class StorageManager;
class VitalityManager;

/// Records what the local hero did in the raid that the meta game rewards (shot, melee, hit, starting magazine and
/// armour used up) and, when the raid ends for this client, fills the match result and registers it with one
/// MatchResultsModule_RegisterResult command, once per raid. Keeps the end-of-match item lists (saved, pending,
/// droned) and counts every unit's kills of players. A component of the gameplay scene; main thread only.
class MatchResultsManager final : public platform::core::Component
{
public:
	using MatchResultData = TavrikLib::SharedLogic::Modules::MatchResultData;

	struct Dependencies
	{
		PlayersManager* Players = nullptr;
		VitalityManager* Vitality = nullptr;
		StorageManager* Storage = nullptr;
		platform::room::RoomClient* Room = nullptr;
		/// RankPointsOnExtract and RankPointsOnDeath.
		const CommonSettings* Settings = nullptr;
		/// SharedTime::Now in 100 ns ticks.
		std::function<int64_t()> NowTicks;
		/// The hero's backpack slots (item-table index per slot, -1 empty); empty while the hero has no backpack
		/// storage.
		std::function<std::vector<int32_t>()> HeroBackpackSlots;
	};

	/// Subscribes to the hero's damage and to deaths; asserts the dependencies.
	void Initialize(Dependencies dependencies);
	/// Undoes Initialize; a second call does nothing.
	void Deinitialize();

	/// The weapon host's seams: the hero fired one round; its magazine at spawn; it started a melee attack.
	void OnPlayerShot();
	void SetInitialAmmo(int32_t rounds) { initialAmmo = rounds; }
	void OnPlayerMelee() { data.usedMeleeWeapon = true; }

	/// Fills the result (the flags, rank points, item lists, the raid's item table and the start equipment) and
	/// sends it; after a death also the mercenary commands. Only the first call of a raid does anything: false
	/// for the others.
	bool RegisterResults(bool extracted);
	bool ResultsRegistered() const { return registered; }
	const MatchResultData& Data() const { return data; }

	const std::vector<int32_t>& PendingItems() const { return pendingItems; }
	const std::vector<int32_t>& DronedItems() const { return dronedItems; }
	const std::vector<int32_t>& SavedItems() const { return savedItems; }
	void AddPendingItem(int32_t index);
	/// Removes the first occurrence; the event only when something went.
	void RemovePendingItem(int32_t index);
	void AddDronedItem(int32_t index);
	void RemoveDronedItem(int32_t index);
	/// Appends every droned index not saved yet, so a second call saves nothing twice.
	void SaveDronedItems();

	Event<> onPendingItemsChanged;
	Event<> onDronedItemsChanged;
	Event<> onSavedItemsItemsChanged;

private:
	void OnEntityDamaged(const DamageInfoValidated& damage);
	void OnEntityDied(const DamageInfoValidated& damage);
	/// The local player's four equipment slots now, copied.
	std::vector<int32_t> LocalEquipmentSlots() const;

	Dependencies services;
	bool isInitialized = false;
	bool registered = false;
	MatchResultData data;
	std::vector<int32_t> pendingItems;
	std::vector<int32_t> dronedItems;
	std::vector<int32_t> savedItems;
	/// The local player's slots when the raid started.
	std::vector<int32_t> startEquipment;
	int32_t initialAmmo = 0;
	int32_t usedAmmo = 0;
	Event<const DamageInfoValidated&>::Handler damagedHandler;
	Event<const DamageInfoValidated&>::Handler diedHandler;
};

} // namespace Zarnok
