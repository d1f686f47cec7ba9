#pragma once

#include "match/ai/noise/NoiseSettings.h"
#include "tests/match/combat/weapons/TestEquipment.h"
#include "tests/match/world/WorldTestRoom.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Zarnok
{
class NoiseManager;
class Unit;
class UnitMeleeController;
class UnitWeaponController;
class WeaponsManager;
} // namespace Zarnok

namespace WeaponsTest
{

inline constexpr int32_t Health = 100;

/// Gives every peer the same match item table: each actor's shipped pistol (slot 0), then its knife (slot 1).
void ShareHeroEquipment(WorldTest::WorldTestRoom& room);

/// Two peers on the loopback room whose heroes carry the shipped pistol and knife (no armour), armed by each peer's
/// WeaponsManager from the match item table. Peer 0 is the master client and owns hero A; peer 1 owns hero B.
class ArmedHeroesRoom : public testing::Test
{
protected:
	void SetUp() override;

	/// B steps distance metres in front of A (along +Z, where both face) on its own peer, until A's peer sees it
	/// there; turned by yaw degrees.
	void PlaceBInFrontOfA(float distance, float yaw = 0.0f);

	Zarnok::Unit& UnitOn(size_t peer, int32_t viewId);
	Zarnok::UnitWeaponController& Host(size_t peer, int32_t viewId);
	Zarnok::UnitMeleeController& Melee(size_t peer, int32_t viewId);
	int32_t HealthOf(size_t peer, int32_t viewId);
	/// 30 frames of 0.02 s, for answers that should not come.
	void Settle();

	WorldTest::WorldTestRoom room;
	TestEquipment equipment{room.Definitions()};
	/// Each peer's weapons manager, by peer.
	std::vector<Zarnok::WeaponsManager*> managers;
	/// Each peer's noises, which the shots go to, by peer.
	Zarnok::NoiseSettingsContainer noiseSettings;
	std::vector<Zarnok::NoiseManager*> noises;
	int32_t heroA = 0;
	int32_t heroB = 0;
};

} // namespace WeaponsTest
