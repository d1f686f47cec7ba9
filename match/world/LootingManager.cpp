/*
 * Lets the local hero inspect the loot containers around it and collect their loose loot, keeping
 * other clients informed. The sensor is parented to the controlled unit and reports containers
 * entering and leaving; those behind a wall wait in the obscured list, the others become sensed.
 * Update moves containers from obscured to sensed and advances the inspection of the sensed ones,
 * which ends in collecting the loot and sending messages. Messages from the channel are matched to
 * containers by storage id and change just the shared state and the remaining loot. Death or
 * despawn of the hero, and Deinitialize, reset all local tracking through ClearSensor.
 */
#include "match/world/LootingManager.h"

#include "libs/utils/D.h"
#include "libs/utils/LayerInfo.h"
#include "match/net/MatchEventChannel.h"
#include "match/net/protocol/RaidRecords.h"
#include "match/world/LootContainersManager.h"
#include "match/world/LootSensor.h"
#include "match/world/PlayersManager.h"
#include "match/world/Unit.h"
#include "match/world/UnitsManager.h"
#include "match/world/VitalityComponent.h"
#include "match/world/VitalityManager.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/Physics.h"
#include "platform/runtime/Delegate.h"
#include "shared_logic/engine/core/SharedLogicCommand.h"

#include <algorithm>
#include <string>

namespace Zarnok
{

namespace
{

using ZarnokProtocol::LootContainerAidKitsTakenEvent;
using ZarnokProtocol::LootContainerAmmoTakenEvent;
using ZarnokProtocol::LootContainerCurrencyHardTakenEvent;
using ZarnokProtocol::LootContainerEvent;
using State = Lootable::InspectionState;
using Handle = platform::core::Handle<Lootable>;

/// The walls that block looting: a navigation-mesh walk from the sensor to the container stops short.
bool NavigationBlocked(platform::math::Vector3 from, platform::math::Vector3 to)
{
	// Without an active navigation mesh nothing counts as blocked.
	const platform::nav::NavMesh* mesh = platform::nav::NavMesh::Active();
	return mesh != nullptr && mesh->Raycast(from, to, platform::nav::AllAreas).hit;
}

bool RayToward(platform::math::Vector3 from, platform::math::Vector3 to)
{
	// The ray has a fixed length of 1 m, equal to the sensor's radius. Triggers are ignored,
	// otherwise the containers' own trigger boxes could stop it.
	const platform::math::Vector3 direction = (to - from).Normalized();
	return platform::physics::Physics::Raycast(from, direction, 1.0f,
	                                           LayerInfo::Default().mask | LayerInfo::Terrain().mask,
	                                           platform::physics::QueryTriggerInteraction::Ignore)
		.has_value();
}

} // namespace

void LootingManager::Initialize(Dependencies dependencies)
{
	// PickUpAmmo is not required here, because TryCollectAmmo copes with its absence.
	D::Assert(dependencies.Channel != nullptr && dependencies.Players != nullptr && dependencies.Units != nullptr &&
	              dependencies.Vitality != nullptr && dependencies.Containers != nullptr &&
	              dependencies.Sensor != nullptr && dependencies.OwnedItemCount != nullptr,
	          "LootingManager: missing dependencies");
	// Must run before the services are replaced: it unsubscribes from the channel stored in the
	// old ones.
	Deinitialize();
	services = std::move(dependencies);
	// Handles are kept beside the raw pointers because these components may be destroyed before
	// this one, and Deinitialize must be able to tell. The channel has no such handle and must
	// therefore outlive Deinitialize.
	playersHandle = services.Players;
	unitsHandle = services.Units;
	vitalityHandle = services.Vitality;
	containersHandle = services.Containers;
	sensorHandle = services.Sensor;
	services.Sensor->SetRadius(LootSensor::SenseRadius);
	// The sensor stays off until there is a hero to attach it to.
	services.Sensor->Object().SetActive(false);
	heroHandler = services.Players->OnLocalObservedUnitChanged.AddCallable(
		[this](Unit& unit)
		{
			// The camera can also follow another unit, for example after the hero's death. Looting
			// stays tied to the unit the player controls.
			if (&unit == services.Players->LocalControlledUnit())
			{
				PlaceSensor(unit);
			}
		});
	diedHandler = services.Vitality->OnEntityDied_Validated.AddCallable([this](const DamageInfoValidated& info)
	                                                                     { OnEntityDied(info); });
	despawnedHandler = services.Units->onUnitDespawned.AddCallable([this](Unit& unit) { OnUnitDespawned(unit); });
	// The removal of a container is treated as if it had left the sensor, which takes it out of
	// both lists before its object is destroyed.
	removedHandler = services.Containers->onLootContainerRemoved.AddCallable(
		[this](Lootable& lootable) { OnLootableExitsSensorBounds(lootable); });
	Networking::MatchEventChannel& channel = *services.Channel;
	channel.Subscribe<LootContainerEvent>(platform::runtime::BindMethod<&LootingManager::OnLootContainerEvent>(this));
	channel.Subscribe<LootContainerAmmoTakenEvent>(platform::runtime::BindMethod<&LootingManager::OnAmmoTaken>(this));
	channel.Subscribe<LootContainerAidKitsTakenEvent>(
		platform::runtime::BindMethod<&LootingManager::OnAidKitsTaken>(this));
	channel.Subscribe<LootContainerCurrencyHardTakenEvent>(
		platform::runtime::BindMethod<&LootingManager::OnCurrencyHardTaken>(this));
	initialized = true;
}

void LootingManager::Deinitialize()
{
	// Makes repeated calls harmless, including the one at the start of the first Initialize, when
	// there is no channel yet.
	if (!initialized)
	{
		return;
	}
	ClearSensor();
	if (PlayersManager* players = playersHandle.Get())
	{
		players->OnLocalObservedUnitChanged.Remove(heroHandler);
	}
	if (VitalityManager* vitality = vitalityHandle.Get())
	{
		vitality->OnEntityDied_Validated.Remove(diedHandler);
	}
	if (UnitsManager* units = unitsHandle.Get())
	{
		units->onUnitDespawned.Remove(despawnedHandler);
	}
	if (LootContainersManager* containers = containersHandle.Get())
	{
		containers->onLootContainerRemoved.Remove(removedHandler);
	}
	Networking::MatchEventChannel& channel = *services.Channel;
	channel.Unsubscribe<LootContainerEvent>(platform::runtime::BindMethod<&LootingManager::OnLootContainerEvent>(this));
	channel.Unsubscribe<LootContainerAmmoTakenEvent>(platform::runtime::BindMethod<&LootingManager::OnAmmoTaken>(this));
	channel.Unsubscribe<LootContainerAidKitsTakenEvent>(
		platform::runtime::BindMethod<&LootingManager::OnAidKitsTaken>(this));
	channel.Unsubscribe<LootContainerCurrencyHardTakenEvent>(
		platform::runtime::BindMethod<&LootingManager::OnCurrencyHardTaken>(this));
	initialized = false;
}

void LootingManager::OnDestroy()
{
	// The registered handlers point to this object, so they have to be gone before it is.
	Deinitialize();
}

void LootingManager::PlaceSensor(Unit& localHero)
{
	// Removes the handlers of an earlier placement, which would otherwise stay registered and
	// report each contact twice.
	ClearSensor();
	hero = &localHero;
	platform::core::Transform& sensor = services.Sensor->GetTransform();
	sensor.SetParent(&localHero.GetTransform(), false);
	sensor.SetLocalPositionAndRotation({}, platform::math::Quaternion::Identity());
	// Subscribed before the sensor is switched on, so that contacts reported as a result of the
	// activation are not missed.
	entersHandler = services.Sensor->onLootableEntersBounds.AddCallable([this](Lootable& lootable)
	                                                                    { OnLootableEntersSensorBounds(lootable); });
	exitsHandler = services.Sensor->onLootableExitsBounds.AddCallable([this](Lootable& lootable)
	                                                                  { OnLootableExitsSensorBounds(lootable); });
	services.Sensor->Object().SetActive(true);
}

void LootingManager::ClearSensor()
{
	if (LootSensor* sensor = sensorHandle.Get())
	{
		// Unsubscribing comes before the deactivation: exits it may cause no longer arrive here,
		// and the loop below does that work for the sensed containers instead.
		sensor->onLootableEntersBounds.Remove(entersHandler);
		sensor->onLootableExitsBounds.Remove(exitsHandler);
		sensor->GetTransform().SetParent(nullptr, true);
		sensor->Object().SetActive(false);
	}
	// Every container forgets it was sensed, so nothing is inspected for a hero that is gone.
	for (Lootable* lootable : SensedLootables())
	{
		// An unfinished inspection starts over next time, while a finished one stays finished.
		if (lootable->LocalInspectionState() == State::InProgress)
		{
			CancelInspection(*lootable);
		}
		lootable->SetLocalSensed(false);
	}
	sensedLootables.clear();
	obscuredLootables.clear();
	hero = nullptr;
	onSensedLootablesChanged.Raise();
}

void LootingManager::OnEntityDied(const DamageInfoValidated& info)
{
	if (hero != nullptr && info.Target == hero->Vitality())
	{
		ClearSensor();
	}
}

void LootingManager::OnUnitDespawned(Unit& unit)
{
	if (&unit == hero)
	{
		ClearSensor();
	}
}

void LootingManager::OnLootableEntersSensorBounds(Lootable& lootable)
{
	// A container already sensed is not added twice, since a second entry would advance its timer
	// twice per frame.
	if (hero == nullptr || std::ranges::find(sensedLootables, Handle(&lootable)) != sensedLootables.end())
	{
		return;
	}
	// An inspected container is not inspected again, so loose loot still in it is collected on
	// contact.
	if (lootable.LocalInspectionState() == State::Inspected)
	{
		TryCollectAmmo(lootable, *hero);
		TryCollectAidKits(lootable, *hero);
		TryCollectCurrencyHard(lootable, *hero);
	}
	if (NavigationBlocked(services.Sensor->GetTransform().Position(), lootable.GetTransform().Position()))
	{
		// Kept aside without being sensed; Update tests it again each frame as the hero moves.
		obscuredLootables.emplace_back(&lootable);
		return;
	}
	Sense(lootable);
}

void LootingManager::Sense(Lootable& lootable)
{
	sensedLootables.emplace_back(&lootable);
	lootable.SetLocalSensed(true);
	onSensedLootablesChanged.Raise();
}

void LootingManager::OnLootableExitsSensorBounds(Lootable& lootable)
{
	std::erase(obscuredLootables, Handle(&lootable));
	const auto sensed = std::ranges::find(sensedLootables, Handle(&lootable));
	if (sensed != sensedLootables.end())
	{
		// The entry is erased before the events go out, so a listener that asks for the sensed
		// containers no longer gets this one.
		sensedLootables.erase(sensed);
		lootable.SetLocalSensed(false);
		onSensedLootablesChanged.Raise();
	}
	if (lootable.LocalInspectionState() == State::InProgress)
	{
		CancelInspection(lootable);
	}
}

void LootingManager::Update()
{
	if (hero == nullptr)
	{
		return;
	}
	const platform::math::Vector3 sensor = services.Sensor->GetTransform().Position();
	// Dead handles have to go first, because the loop below dereferences the entries without
	// checking them.
	std::erase_if(obscuredLootables, [](const Handle& lootable) { return !lootable.IsAlive(); });
	for (size_t index = 0; index < obscuredLootables.size();)
	{
		Lootable& lootable = *obscuredLootables[index];
		if (RayToward(sensor, lootable.GetTransform().Position()))
		{
			++index;
			continue;
		}
		// The index is not advanced after an erase, because the next entry has moved into its
		// place: in a list of A and B, removing A at 0 puts B at 0.
		obscuredLootables.erase(obscuredLootables.begin() + static_cast<std::ptrdiff_t>(index));
		Sense(lootable);
	}
	// A finished inspection may remove containers (an emptied bag): walk a copy.
	for (Lootable* lootable : SensedLootables())
	{
		// Finishing an earlier container in this same pass can clear the hero or drop containers
		// from the list, so both are checked again for each element of the copy.
		if (hero == nullptr || std::ranges::find(sensedLootables, Handle(lootable)) == sensedLootables.end())
		{
			continue;
		}
		switch (lootable->LocalInspectionState())
		{
		case State::Uninspected:
			// The timer starts to count on the next frame. At 0.5 s per frame, a 3 second
			// inspection finishes on the sixth frame after this one. Several sensed containers are
			// inspected side by side.
			BeginInspection(*lootable);
			break;
		case State::InProgress:
			lootable->SetLocalInspectionTimer(lootable->LocalInspectionTimer() + platform::core::Time::DeltaTime());
			// The setter caps the timer at the inspection time, so it can reach the limit but not
			// pass it. An inspection time of 0 is met on the first frame counted.
			if (lootable->LocalInspectionTimer() >= static_cast<float>(lootable->inspectionTime))
			{
				FinishInspection(*lootable, *hero);
				// Raised after the collection, so listeners see what is left in the container.
				OnLocalPlayerInspectionFinished.Raise(*lootable);
			}
			break;
		case State::Inspected:
			break;
		}
	}
}

std::vector<Lootable*> LootingManager::SensedLootables() const
{
	std::vector<Lootable*> live;
	for (const Handle& lootable : sensedLootables)
	{
		// Containers destroyed since they were sensed are skipped. The result is a separate list,
		// which callers can walk while the member changes.
		if (Lootable* alive = lootable.Get())
		{
			live.push_back(alive);
		}
	}
	return live;
}

void LootingManager::BeginInspection(Lootable& lootable)
{
	lootable.SetLocalInspectionTimer(0.0f);
	lootable.SetLocalInspectionState(State::InProgress);
}

void LootingManager::FinishInspection(Lootable& lootable, Unit& collector)
{
	// The timer is reset before the state changes. The other way round, the progress event would
	// empty the indicator's bar after the Inspected state had filled it for the completion flash.
	lootable.SetLocalInspectionTimer(0.0f);
	lootable.SetLocalInspectionState(State::Inspected);
	TryCollectAmmo(lootable, collector);
	TryCollectAidKits(lootable, collector);
	TryCollectCurrencyHard(lootable, collector);
	// Sent to all and not just to others, because the global state is set in OnLootContainerEvent
	// and not here.
	services.Channel->SendToAll(LootContainerEvent{lootable.StorageId()});
}

void LootingManager::CancelInspection(Lootable& lootable)
{
	lootable.SetLocalInspectionTimer(0.0f);
	lootable.SetLocalInspectionState(State::Uninspected);
}

void LootingManager::TryCollectAmmo(Lootable& lootable, Unit& collector)
{
	// Without a pick-up function the rounds stay in the container and no message is sent.
	if (!services.PickUpAmmo || std::ranges::none_of(lootable.ammo, [](int32_t rounds) { return rounds > 0; }))
	{
		return;
	}
	services.PickUpAmmo(lootable.ammo, collector);
	// Cleared after the hand-over, which still needs the counts. The message then makes the other
	// clients clear their copies.
	lootable.ammo = {};
	services.Channel->SendToOthers(LootContainerAmmoTakenEvent{lootable.StorageId()});
}

void LootingManager::TryCollectAidKits(Lootable& lootable, const Unit& collector)
{
	if (lootable.aidKits <= 0)
	{
		return;
	}
	if (collector.IsLocalControlled())
	{
		// Takes no more than the player has room for: with 3 kits in the container and room for 1,
		// taken is 1. At or above the limit it is zero or negative, and nothing is added.
		const int32_t taken =
			std::min(lootable.aidKits, MaxOwnedAidKits - services.OwnedItemCount(AidKitItemId));
		if (taken > 0)
		{
			SharedLogicCommand::ItemsRoutingModule::TryAddItem(
				TavrikLib::SharedLogic::Modules::ItemData{std::string(AidKitItemId), taken});
		}
	}
	// The container is emptied whatever was taken, so kits beyond the limit do not remain for a
	// later visit or for other players.
	lootable.aidKits = 0;
	services.Channel->SendToOthers(LootContainerAidKitsTakenEvent{lootable.StorageId()});
}

void LootingManager::TryCollectCurrencyHard(Lootable& lootable, const Unit& collector)
{
	if (lootable.currencyHardCount <= 0)
	{
		return;
	}
	// The currency belongs to this client's player, so it is credited only when the collector is
	// the unit that player controls. The container is emptied in either case.
	if (collector.IsLocalControlled())
	{
		SharedLogicCommand::CurrencyModule::AddCurrency(CurrencyType::Hard, lootable.currencyHardCount);
	}
	lootable.currencyHardCount = 0;
	services.Channel->SendToOthers(LootContainerCurrencyHardTakenEvent{lootable.StorageId()});
}

Lootable* LootingManager::Find(int32_t lootableId) const
{
	// Storage ids agree between clients, which is why a message needs nothing else to name a
	// container. An unknown id, such as one already removed here, is logged and the callers then
	// ignore the message.
	Lootable* lootable = services.Containers->TryGetLootable(lootableId);
	if (lootable == nullptr)
	{
		platform::core::Log::Error("There is no Lootable matching id '" + std::to_string(lootableId) + "'!");
	}
	return lootable;
}

void LootingManager::OnLootContainerEvent(const LootContainerEvent& event)
{
	if (Lootable* lootable = Find(event.lootContainerId))
	{
		// Only the global state changes. Update goes by the local state, so this player still has
		// to inspect a container that someone else has finished.
		lootable->SetGlobalInspectionState(State::Inspected);
	}
}

void LootingManager::OnAmmoTaken(const LootContainerAmmoTakenEvent& event)
{
	if (Lootable* lootable = Find(event.lootContainerId))
	{
		// Cleared directly and without sending anything, so a received message does not set off
		// another one.
		lootable->ammo = {};
	}
}

void LootingManager::OnAidKitsTaken(const LootContainerAidKitsTakenEvent& event)
{
	if (Lootable* lootable = Find(event.lootContainerId))
	{
		// The count goes to zero rather than down by an amount, matching the collector, which
		// empties the container completely.
		lootable->aidKits = 0;
	}
}

void LootingManager::OnCurrencyHardTaken(const LootContainerCurrencyHardTakenEvent& event)
{
	if (Lootable* lootable = Find(event.lootContainerId))
	{
		// No currency is credited here; that happened on the collector's client.
		lootable->currencyHardCount = 0;
	}
}

} // namespace Zarnok
