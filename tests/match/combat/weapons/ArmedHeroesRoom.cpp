/*
 * Builds the two-peer room the weapon tests run in and gives them access to each peer's own copy
 * of the heroes. Set-up goes in a fixed order: both peers, the shared item table, then on each
 * peer a noise manager and the weapons manager that uses it, and last the heroes, whose ids are
 * read once they exist. After that a test acts on one peer and pumps the room until the other
 * peer's copy shows the result.
 */
#include "tests/match/combat/weapons/ArmedHeroesRoom.h"

#include "match/ai/noise/NoiseManager.h"
#include "match/combat/weapons/UnitMeleeController.h"
#include "match/combat/weapons/UnitWeaponController.h"
#include "match/combat/weapons/WeaponsManager.h"
#include "match/world/PlayersManager.h"
#include "match/world/StorageManager.h"
#include "match/world/Unit.h"
#include "match/world/UnitMovementController.h"
#include "match/world/UnitsManager.h"
#include "match/world/VitalityComponent.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace WeaponsTest
{

void ShareHeroEquipment(WorldTest::WorldTestRoom& room)
{
	const auto& equipment = room.PeerAt(0).Host.Equipment;
	for (size_t index = 0; index < room.PeerCount(); ++index)
	{
		WorldTest::Peer& peer = room.PeerAt(index);
		for (size_t actorIndex = 0; actorIndex < room.PeerCount(); ++actorIndex)
		{
			peer.Storage->items.push_back(equipment[0]);
			peer.Storage->items.push_back(equipment[1]);
			// The pair just added takes the last two indices: in a table that starts empty, the
			// first actor gets 0 and 1 and the second 2 and 3. Actors are walked in the same order
			// for each peer, so an index means the same item on both; -1 leaves a slot empty.
			const auto pistol = static_cast<int32_t>(peer.Storage->items.size() - 2);
			const int32_t actor = room.PeerAt(actorIndex).Client.LocalActorNumber();
			peer.Storage->playerEquipmentIds[actor] = {pistol, pistol + 1, -1, -1};
		}
	}
}

void ArmedHeroesRoom::SetUp()
{
	ASSERT_TRUE(room.AddPeer());
	ASSERT_TRUE(room.AddPeer());
	ShareHeroEquipment(room);
	for (Zarnok::NoiseType type : {Zarnok::NoiseType::Shot, Zarnok::NoiseType::MonsterScream, Zarnok::NoiseType::Steps})
	{
		noiseSettings.settingsList.push_back({type, {}, {}, 40.0f, 45.0f, 1.0f, ""});
	}
	noiseSettings.Initialize();
	for (size_t index = 0; index < room.PeerCount(); ++index)
	{
		WorldTest::Peer& peer = room.PeerAt(index);
		peer.Activate();
		noises.push_back(&platform::core::SceneObject::Create("Noise").AddComponent<Zarnok::NoiseManager>());
		Zarnok::NoiseManager::Dependencies noise;
		noise.Settings = &noiseSettings;
		noise.LocalUnits = peer.Players;
		noises.back()->Initialize(std::move(noise));
		Zarnok::WeaponsManager::Dependencies dependencies;
		dependencies.Weapons = {&peer.Client, &room.Definitions(), &equipment.Stats(),    peer.Vitality,
		                        peer.Storage, noises.back(),       &equipment.Equipment()};
		dependencies.Players = peer.Players;
		dependencies.Units = peer.Units;
		dependencies.Channel = &peer.Manager.Channel();
		managers.push_back(&platform::core::SceneObject::Create("Weapons").AddComponent<Zarnok::WeaponsManager>());
		managers.back()->Initialize(dependencies);
	}
	// The weapons managers must be in place before this, as they arm the heroes.
	ASSERT_TRUE(room.StartWithHeroes(Health, 0, 0));
	heroA = room.PeerAt(0).Controlled->ViewId();
	heroB = room.PeerAt(1).Controlled->ViewId();
}

void ArmedHeroesRoom::PlaceBInFrontOfA(float distance, float yaw)
{
	room.PeerAt(1).Activate();
	const platform::math::Vector3 target =
		UnitOn(1, heroA).GetTransform().Position() + platform::math::Vector3{0.0f, 0.0f, distance};
	room.PeerAt(1).AgentOf(heroB)->Warp(target);
	const platform::math::Vector3 facing =
		platform::math::Quaternion::Euler(0.0f, yaw, 0.0f) * platform::math::Vector3::Forward();
	Zarnok::UnitMovementInput& input = UnitOn(1, heroB).MovementController()->input;
	input.lookDirection = facing;
	input.isLookingAround = true;
	// Both directions have length 1, so a difference under 0.05 is a turn of less than about 3
	// degrees.
	ASSERT_TRUE(room.Pump(
		[&]
		{
			const platform::core::Transform& seen = UnitOn(0, heroB).GetTransform();
			return (seen.Position() - target).Magnitude() < 0.05f && (seen.Forward() - facing).Magnitude() < 0.05f;
		}));
}

Zarnok::Unit& ArmedHeroesRoom::UnitOn(size_t peer, int32_t viewId)
{
	// The result is used without a check, so viewId must belong to a unit this peer knows.
	return *room.PeerAt(peer).Units->TryGetUnit(viewId);
}

Zarnok::UnitWeaponController& ArmedHeroesRoom::Host(size_t peer, int32_t viewId)
{
	return *UnitOn(peer, viewId).GetComponent<Zarnok::UnitWeaponController>();
}

Zarnok::UnitMeleeController& ArmedHeroesRoom::Melee(size_t peer, int32_t viewId)
{
	return *UnitOn(peer, viewId).GetComponent<Zarnok::UnitMeleeController>();
}

// One peer's view, which can differ from the other's until a hit has reached both.
int32_t ArmedHeroesRoom::HealthOf(size_t peer, int32_t viewId)
{
	return UnitOn(peer, viewId).Vitality()->CurrentHealth();
}

// The condition is never met, so the pump runs its full length and its result says nothing.
void ArmedHeroesRoom::Settle()
{
	(void)room.Pump([] { return false; }, 0.02f, 30);
}

} // namespace WeaponsTest
