#pragma once

#include "libs/utils/Event.h"
#include "match/world/Lootable.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Zarnok::Networking
{
class MatchEventChannel;
}
namespace ZarnokProtocol
{
struct LootContainerAidKitsTakenEvent;
struct LootContainerAmmoTakenEvent;
struct LootContainerCurrencyHardTakenEvent;
struct LootContainerEvent;
} // namespace ZarnokProtocol

namespace Zarnok
{

class LootContainersManager;
class LootSensor;
class PlayersManager;
class Unit;
class UnitsManager;
class VitalityManager;
struct DamageInfoValidated;

/// The local player's side of looting. A sensor sphere follows the local hero; a container within it that no
/// obstacle cuts off is sensed and inspected automatically while it stays sensed. A finished inspection hands the
/// container's loose rounds, aid kits (up to three owned) and hard currency to the hero and tells every client that
/// it was inspected and that its loose loot is gone. The items in its slots move only through storage transfers.
/// The hero's death or departure stops every inspection and forgets every container. Main thread only.
class LootingManager final : public platform::core::Component
{
public:
	static constexpr const char* AidKitItemId = "Supply_AidKit";
	static constexpr int32_t MaxOwnedAidKits = 3;

	/// What the manager works with; every reference must outlive its Deinitialize.
	struct Dependencies
	{
		Networking::MatchEventChannel* Channel = nullptr;
		PlayersManager* Players = nullptr;
		UnitsManager* Units = nullptr;
		VitalityManager* Vitality = nullptr;
		LootContainersManager* Containers = nullptr;
		/// The sphere that follows the hero.
		LootSensor* Sensor = nullptr;
		/// The collector gains the rounds per ammunition type (the weapons manager); unset: rounds stay loose.
		std::function<void(const Lootable::Ammo& ammo, Unit& collector)> PickUpAmmo;
		/// How many of an item the player's profile holds.
		std::function<int32_t(const std::string& itemId)> OwnedItemCount;
	};

	/// Subscribes to the hero's spawn, death and despawn, to removed containers and to the four loot events.
	/// Asserts that every reference is set.
	void Initialize(Dependencies dependencies);
	/// Undoes Initialize and clears the sensor; a second call does nothing.
	void Deinitialize();

	void BeginInspection(Lootable& lootable);
	/// Inspected; the loose loot goes to collector; every client hears of it.
	void FinishInspection(Lootable& lootable, Unit& collector);
	void CancelInspection(Lootable& lootable);
	void TryCollectAmmo(Lootable& lootable, Unit& collector);
	void TryCollectAidKits(Lootable& lootable, const Unit& collector);
	void TryCollectCurrencyHard(Lootable& lootable, const Unit& collector);

	/// The sensed containers, in the order they became sensed.
	std::vector<Lootable*> SensedLootables() const;

	Event<> onSensedLootablesChanged;
	Event<Lootable&> OnLocalPlayerInspectionFinished;

protected:
	void Update() override;
	void OnDestroy() override;

private:
	void PlaceSensor(Unit& hero);
	void ClearSensor();
	void OnLootableEntersSensorBounds(Lootable& lootable);
	void OnLootableExitsSensorBounds(Lootable& lootable);
	void Sense(Lootable& lootable);
	void OnEntityDied(const DamageInfoValidated& info);
	void OnUnitDespawned(Unit& unit);
	Lootable* Find(int32_t id) const;
	void OnLootContainerEvent(const ZarnokProtocol::LootContainerEvent& event);
	void OnAmmoTaken(const ZarnokProtocol::LootContainerAmmoTakenEvent& event);
	void OnAidKitsTaken(const ZarnokProtocol::LootContainerAidKitsTakenEvent& event);
	void OnCurrencyHardTaken(const ZarnokProtocol::LootContainerCurrencyHardTakenEvent& event);

	Dependencies services;
	/// The components subscribed to, which a scene's teardown may destroy first.
	platform::core::Handle<PlayersManager> playersHandle;
	platform::core::Handle<UnitsManager> unitsHandle;
	platform::core::Handle<VitalityManager> vitalityHandle;
	platform::core::Handle<LootContainersManager> containersHandle;
	platform::core::Handle<LootSensor> sensorHandle;
	bool initialized = false;
	Unit* hero = nullptr;
	/// Handles: a scene's teardown may destroy the containers without notice.
	std::vector<platform::core::Handle<Lootable>> sensedLootables;
	std::vector<platform::core::Handle<Lootable>> obscuredLootables;
	Event<Unit&>::Handler heroHandler;
	Event<const DamageInfoValidated&>::Handler diedHandler;
	Event<Unit&>::Handler despawnedHandler;
	Event<Lootable&>::Handler removedHandler;
	Event<Lootable&>::Handler entersHandler;
	Event<Lootable&>::Handler exitsHandler;
};

} // namespace Zarnok
