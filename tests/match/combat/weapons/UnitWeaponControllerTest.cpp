/*
 * Drives weapons through a room of two peers, where peer 0 controls hero A, peer 1 controls hero B
 * and each peer holds its own copy of both. Most tests act on the controlling peer's copy, pump
 * the room until the other copy catches up, then compare magazines, reserves, health or event
 * counts on both sides. Activate selects the peer whose code is about to run, so it comes before
 * calls made on that peer's behalf. Pump waits for an effect that must appear, while Settle lets
 * the room run on before a check that nothing further happened.
 */
#include "match/combat/weapons/UnitWeaponController.h"

#include "match/ai/noise/NoiseManager.h"
#include "match/combat/ShootingConfig.h"
#include "match/combat/Weapon.h"
#include "match/combat/weapons/MeleeWeapon.h"
#include "match/combat/weapons/UnitMeleeController.h"
#include "match/combat/weapons/WeaponsManager.h"
#include "match/net/MatchEventChannel.h"
#include "match/net/protocol/RaidRecords.h"
#include "match/world/PlayersManager.h"
#include "match/world/StorageManager.h"
#include "match/world/Unit.h"
#include "match/world/VitalityComponent.h"
#include "match/world/VitalityManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/room/RoomClient.h"
#include "tests/match/combat/weapons/ArmedHeroesRoom.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace
{

using WeaponsTest::Health;
using Zarnok::UnitWeaponController;

// The equipped pistol's bullet damage (no armour on the heroes).
constexpr int32_t PistolDamage = 14;
// Rounds loaded at the start, which is below the pistol's capacity of 15, so a reload has
// something to add even before the first shot.
constexpr int32_t Magazine = 12;

/// Hero B stands 3 m in front of hero A.
class UnitWeaponControllerTest : public WeaponsTest::ArmedHeroesRoom
{
protected:
	void SetUp() override
	{
		ArmedHeroesRoom::SetUp();
		// A failed ASSERT in the base SetUp returns from that function alone, so without this
		// check the code below would go on with heroes that may not exist.
		if (HasFatalFailure())
		{
			return;
		}
		PlaceBInFrontOfA(3.0f);
		// The pistol's cooldown and first-shot delay have passed.
		ASSERT_TRUE(room.Pump([&] { return Host(0, heroA).CurrentWeapon()->CanShoot(); }));
	}
};

TEST_F(UnitWeaponControllerTest, SpawnedHeroesCarryTheirEquippedPistolWithAFullReserveOnEveryPeer)
{
	for (size_t peer = 0; peer < 2; ++peer)
	{
		for (const int32_t hero : {heroA, heroB})
		{
			SCOPED_TRACE(testing::Message() << "peer " << peer << " hero " << hero);
			const UnitWeaponController& host = Host(peer, hero);
			ASSERT_NE(host.CurrentWeapon(), nullptr);
			EXPECT_EQ(host.CurrentWeapon()->Def()->Id, "Weapon_Pistol_Glock_Loot_1");
			EXPECT_EQ(host.WeaponMagazine(), Magazine);
			EXPECT_EQ(host.CurrentWeapon()->AmmoTotal(), 60);
			EXPECT_EQ(host.CurrentWeapon()->GetTransform().Parent()->Object().Name(), "WeaponHost");
		}
	}
}

TEST_F(UnitWeaponControllerTest, AValidatedEquipmentChangeArmsTheSlotsNewWeaponOnEveryPeer)
{
	for (size_t peer = 0; peer < 2; ++peer)
	{
		room.PeerAt(peer).Activate();
		auto& items = room.PeerAt(peer).Storage->items;
		// Taken before the two pushes, so it is the row of the gun, and smg + 1 is the row of the
		// bat.
		const auto smg = static_cast<int32_t>(items.size());
		items.push_back({"Weapon_Smg_MP5_Loot_1", 1, 1.0f, {}, {}, 0, 7});
		items.push_back({"Melee_Bat", 7, 1.0f, {}, {}, 0, 0});
		Zarnok::PlayersManager& players = *room.PeerAt(peer).Players;
		// Slot 0 takes the gun and slot 1 the melee weapon. The first two raises cross them over,
		// and both controllers must keep what they had.
		players.onUnitEquipmentChanged.Raise(UnitOn(peer, heroB), 1, smg); // a gun is no melee weapon
		players.onUnitEquipmentChanged.Raise(UnitOn(peer, heroB), 0, smg + 1);
		EXPECT_EQ(Host(peer, heroB).CurrentWeapon()->Def()->Id, "Weapon_Pistol_Glock_Loot_1") << peer;
		EXPECT_EQ(Melee(peer, heroB).CurrentWeapon()->WeaponDef()->Id, "Melee_Knife") << peer;

		// The same two rows, now each in its matching slot, so the earlier refusal came from the
		// pairing and not from the items.
		players.onUnitEquipmentChanged.Raise(UnitOn(peer, heroB), 0, smg);
		players.onUnitEquipmentChanged.Raise(UnitOn(peer, heroB), 1, smg + 1);
		EXPECT_EQ(Host(peer, heroB).CurrentWeapon()->Def()->Id, "Weapon_Smg_MP5_Loot_1") << peer;
		EXPECT_EQ(Host(peer, heroB).WeaponMagazine(), 7) << "the rounds the item carries";
		EXPECT_EQ(Melee(peer, heroB).CurrentWeapon()->WeaponDef()->Id, "Melee_Bat") << peer;
		EXPECT_EQ(Host(peer, heroA).CurrentWeapon()->Def()->Id, "Weapon_Pistol_Glock_Loot_1") << "A keeps its own";
	}
}

TEST_F(UnitWeaponControllerTest, AWeaponsStatsCarryTheItemsAndItsModulesPassiveBuffsOnEveryPeer)
{
	// Shipped passive buffs: 1 is a reloading time of -10 %, 2 three more rounds in the magazine.
	const std::vector<Zarnok::PassiveBuffDef>& buffs = room.Definitions().PassiveBuffDefs;
	// Buffs are referred to below by their position in this table. Pinning the ids makes a
	// reordered table fail here and not in the arithmetic further down.
	ASSERT_EQ(buffs.at(1).Id, "Buff_ReloadingTime_10");
	ASSERT_EQ(buffs.at(2).Id, "Buff_MagazineCount_3");
	const Zarnok::RangeWeaponDef& smg = **room.Definitions().RangeWeaponDefDict.Find("Weapon_Smg_MP5_Loot_1");
	for (size_t peer = 0; peer < 2; ++peer)
	{
		room.PeerAt(peer).Activate();
		auto& items = room.PeerAt(peer).Storage->items;
		const auto index = static_cast<int32_t>(items.size());
		// Buff 1 comes in through the module and buff 2 through the item's own list. They change
		// different stats, so a source that was left out shows up in its own expectation.
		items.push_back({"Weapon_Smg_MP5_Loot_1", 1, 1.0f,
		                 std::vector<TavrikLib::SharedLogic::Modules::RangeWeaponModuleData>{{0, {{1}}}},
		                 std::vector<int32_t>{2}, 0, 0});
		room.PeerAt(peer).Players->onUnitEquipmentChanged.Raise(UnitOn(peer, heroB), 0, index);
		const Zarnok::Weapon& weapon = *Host(peer, heroB).CurrentWeapon();
		// The magazine buff adds a fixed 3 rounds, while the reload buff scales the time: a base
		// of 2 s would become 1.8 s.
		EXPECT_EQ(weapon.MagazineSize(), smg.MagazineCount + 3) << peer;
		EXPECT_FLOAT_EQ(weapon.ReloadingTime(), smg.ReloadingTime * 0.9f) << peer;
		EXPECT_EQ(weapon.BulletDamage(), smg.BulletDamage) << "no buff of the damage";
	}
}

TEST_F(UnitWeaponControllerTest, TheOwnersDeathAbortsARunningReloadOnEveryPeer)
{
	room.PeerAt(0).Activate();
	// The shot takes the magazine to 11, a count that differs both from the untouched 12 and from
	// the 15 of a finished reload.
	Host(0, heroA).TrySingleShot();
	ASSERT_TRUE(room.Pump([&] { return Host(1, heroA).WeaponMagazine() == Magazine - 1; }));
	std::array<int, 2> aborted{};
	for (size_t peer = 0; peer < 2; ++peer)
	{
		Host(peer, heroA).OnReloadAborted.AddCallable([&aborted, peer](Zarnok::Weapon&) { ++aborted[peer]; });
	}
	Host(0, heroA).TryReload();
	// Peer 1 must be seen reloading before the death, or there would be no running reload to abort
	// on its copy.
	ASSERT_TRUE(room.Pump([&] { return Host(1, heroA).Reloading(); }));
	room.PeerAt(0).Vitality->TryCastDamage(
		{UnitOn(0, heroA).Vitality(), nullptr, Health, false, 0, Zarnok::DamageSourceType::None});
	// A reload that simply finished would also end this wait. The abort count of 1 and the
	// magazine of 11 below tell the two cases apart.
	ASSERT_TRUE(room.Pump([&] { return !Host(0, heroA).Reloading() && !Host(1, heroA).Reloading(); }));
	Settle();
	for (size_t peer = 0; peer < 2; ++peer)
	{
		EXPECT_EQ(aborted[peer], 1) << peer;
		EXPECT_EQ(Host(peer, heroA).WeaponMagazine(), Magazine - 1) << "the magazine keeps what it had";
		EXPECT_FALSE(Host(peer, heroA).CurrentWeapon()->AutoReload()) << peer;
	}
}

TEST_F(UnitWeaponControllerTest, ASingleShotFiresOnEveryPeerAndOnlyTheShootersPeerRequestsTheDamage)
{
	// The frames at which each peer learns of the hit: the caster predicts it before the authority's order comes
	// back; a peer that does not own the shooter learns of it only from the order.
	int frame = 0;
	// -1 stands for "not heard yet", since the frame counter is already 1 at the first evaluation
	// of the wait condition.
	std::array<int, 2> localFrame{-1, -1};
	std::array<int, 2> validatedFrame{-1, -1};
	for (size_t peer = 0; peer < 2; ++peer)
	{
		room.PeerAt(peer).Vitality->OnEntityDamaged_Local.AddCallable([&, peer](const Zarnok::DamageInfoLocal&)
		                                                              { localFrame[peer] = frame; });
		room.PeerAt(peer).Vitality->OnEntityDamaged_Validated.AddCallable([&, peer](const Zarnok::DamageInfoValidated&)
		                                                                  { validatedFrame[peer] = frame; });
	}
	room.PeerAt(0).Activate();
	Host(0, heroA).TrySingleShot();
	ASSERT_TRUE(room.Pump(
		[&]
		{
			// The counter goes up once per evaluation of the condition, so it serves as a clock:
			// two events with the same number arrived between the same two evaluations.
			++frame;
			return HealthOf(0, heroB) < Health && HealthOf(1, heroB) < Health;
		}));
	Settle();
	// Peer 0 predicts its own hit and gets the confirmation later. On peer 1 both events come out
	// of the same order, hence the equal frames below.
	EXPECT_LT(localFrame[0], validatedFrame[0]);
	EXPECT_EQ(localFrame[1], validatedFrame[1]);
	// One hit, once: the bullet of B's peer hit too but asked for nothing.
	EXPECT_EQ(HealthOf(0, heroB), Health - PistolDamage);
	// One request leaves Health - 14. If peer 1's bullet had asked for damage as well, the loss
	// would be 28.
	EXPECT_EQ(HealthOf(1, heroB), Health - PistolDamage);
	EXPECT_EQ(HealthOf(0, heroA), Health);
	for (size_t peer = 0; peer < 2; ++peer)
	{
		SCOPED_TRACE(peer);
		EXPECT_EQ(Host(peer, heroA).WeaponMagazine(), Magazine - 1);
		EXPECT_EQ(Host(peer, heroB).WeaponMagazine(), Magazine);
		// The magazine is written back into the item table (A's pistol is row 0).
		EXPECT_EQ(room.PeerAt(peer).Storage->items[0].currentAmmo, Magazine - 1);
	}
}

TEST_F(UnitWeaponControllerTest, EveryPeerHearsAShotAsANoiseOfTheShootersFactionAndItsPlayerSeesAWave)
{
	std::array<std::vector<Zarnok::NoiseSourceData>, 2> heard;
	for (size_t peer = 0; peer < 2; ++peer)
	{
		// The noise is copied into the list, so its fields can be checked after the callback has
		// returned.
		noises[peer]->OnNoise.AddCallable([&heard, peer](const Zarnok::NoiseSourceData& noise)
		                                  { heard[peer].push_back(noise); });
	}
	room.PeerAt(0).Activate();
	Host(0, heroA).TrySingleShot();
	ASSERT_TRUE(room.Pump([&] { return !heard[0].empty() && !heard[1].empty(); }));
	for (size_t peer = 0; peer < 2; ++peer)
	{
		SCOPED_TRACE(peer);
		ASSERT_EQ(heard[peer].size(), 1u);
		EXPECT_EQ(heard[peer][0].type, Zarnok::NoiseType::Shot);
		// Compared by address: the source must be this peer's own copy of hero A, not merely a
		// unit with equal data.
		EXPECT_EQ(heard[peer][0].unit, &UnitOn(peer, heroA));
		EXPECT_EQ(heard[peer][0].sourceFaction, UnitOn(peer, heroA).factionTag);
		EXPECT_FLOAT_EQ(heard[peer][0].range, 40.0f);
		EXPECT_EQ(heard[peer][0].settingsSoundOverride,
		          std::optional<std::string>(Host(peer, heroA).CurrentWeapon()->Def()->ShotSound));
	}
	// Both peers hear the noise, but the wave is shown just to the player whose hero fired.
	EXPECT_EQ(noises[0]->Waves().size(), 1u) << "the shooter's own player sees its wave";
	EXPECT_TRUE(noises[1]->Waves().empty());
}

TEST_F(UnitWeaponControllerTest, CallsForgedByAPeerThatDoesNotControlTheUnitAreIgnored)
{
	// B's peer sends A's calls on A's view: A's peer must not run them.
	room.PeerAt(1).Activate();
	// This is hero A's view as peer 1 holds it. With two peers in the room, Others means peer 0,
	// the one that really controls A.
	platform::room::NetworkView& forgedView = UnitOn(1, heroA).NetworkView();
	const std::array<platform::room::RpcArgument, 1> fire{true};
	// The sending client accepts the call and returns true, so the refusal has to happen where the
	// call arrives.
	ASSERT_TRUE(room.PeerAt(1).Client.Rpc(forgedView, "SingleShotRPC", platform::room::TargetGroup::Others, 0, {}));
	ASSERT_TRUE(room.PeerAt(1).Client.Rpc(forgedView, "SetFireIsOn", platform::room::TargetGroup::Others, 0, fire));
	Settle();
	EXPECT_EQ(Host(0, heroA).WeaponMagazine(), Magazine);
	EXPECT_FALSE(Host(0, heroA).FireIsOn());
	EXPECT_EQ(HealthOf(0, heroB), Health);

	// The same calls from A's own peer are honoured on B's peer.
	room.PeerAt(0).Activate();
	// This is the counterpart to the forged calls: the same kind of shot takes effect when it
	// comes from A's own peer, so the silence above was not a dead route.
	Host(0, heroA).TrySingleShot();
	ASSERT_TRUE(room.Pump([&] { return Host(1, heroA).WeaponMagazine() == Magazine - 1; }));
	EXPECT_EQ(Host(0, heroA).WeaponMagazine(), Magazine - 1);
}

TEST_F(UnitWeaponControllerTest, TheTriggerTravelsToTheOtherPeersOncePerChange)
{
	int changesOnB = 0;
	room.PeerAt(1).Activate();
	Host(1, heroA).OnFireChanged.AddCallable([&](Zarnok::Weapon&, bool) { ++changesOnB; });
	room.PeerAt(0).Activate();
	int changesOnA = 0;
	Host(0, heroA).OnFireChanged.AddCallable([&](Zarnok::Weapon&, bool) { ++changesOnA; });
	Host(0, heroA).SetFireIsOn(true);
	// Repeats the state already set, so it must raise no event and send nothing that peer 1 would
	// count as a change.
	Host(0, heroA).SetFireIsOn(true);
	ASSERT_TRUE(room.Pump([&] { return Host(1, heroA).FireIsOn(); }));
	Settle();
	EXPECT_EQ(changesOnA, 1);
	// Checked after Settle, so a late second message for the repeated call would have been counted
	// by now.
	EXPECT_EQ(changesOnB, 1);
	// The held trigger fires on both copies.
	EXPECT_LT(Host(0, heroA).WeaponMagazine(), Magazine);
	EXPECT_LT(Host(1, heroA).WeaponMagazine(), Magazine);
	room.PeerAt(0).Activate();
	Host(0, heroA).SetFireIsOn(false);
	ASSERT_TRUE(room.Pump([&] { return !Host(1, heroA).FireIsOn(); }));
	// Two changes in all on peer 1: one to on and one to off.
	EXPECT_EQ(changesOnB, 2);
}

TEST_F(UnitWeaponControllerTest, ADeadUnitReleasesItsTriggerOnEveryPeer)
{
	room.PeerAt(0).Activate();
	Host(0, heroA).SetFireIsOn(true);
	ASSERT_TRUE(room.Pump([&] { return Host(1, heroA).FireIsOn(); }));
	room.PeerAt(0).Vitality->TryCastDamage(
		{UnitOn(0, heroA).Vitality(), nullptr, Health, false, 0, Zarnok::DamageSourceType::None});
	ASSERT_TRUE(room.Pump([&] { return !Host(0, heroA).FireIsOn() && !Host(1, heroA).FireIsOn(); }));
	// Sampled once both triggers are released. Settle then gives a trigger that was still firing
	// time to lower the count.
	const int32_t left = Host(1, heroA).WeaponMagazine();
	Settle();
	EXPECT_EQ(Host(0, heroA).WeaponMagazine(), Host(1, heroA).WeaponMagazine());
	EXPECT_EQ(Host(1, heroA).WeaponMagazine(), left) << "no shot after the death";
}

TEST_F(UnitWeaponControllerTest, AReloadOfTheOwnerStartsOnEveryPeerAndAForgedOneNowhere)
{
	room.PeerAt(0).Activate();
	// Leaves 11 rounds, so the reload below has 4 to fetch.
	Host(0, heroA).TrySingleShot();
	ASSERT_TRUE(room.Pump([&] { return Host(1, heroA).WeaponMagazine() == Magazine - 1; }));

	room.PeerAt(1).Activate();
	// Peer 1 asks for a reload of a hero it does not control. It goes to peer 0, whose copy must
	// stay idle.
	ASSERT_TRUE(room.PeerAt(1).Client.Rpc(UnitOn(1, heroA).NetworkView(), "ReloadRPC",
	                                      platform::room::TargetGroup::Others, 0, {}));
	Settle();
	EXPECT_FALSE(Host(0, heroA).Reloading());

	room.PeerAt(0).Activate();
	Host(0, heroA).TryReload();
	EXPECT_TRUE(Host(0, heroA).Reloading()) << "the caller runs its own call at once";
	ASSERT_TRUE(room.Pump([&] { return Host(1, heroA).Reloading(); }));
	ASSERT_TRUE(room.Pump([&] { return !Host(0, heroA).Reloading() && !Host(1, heroA).Reloading(); }, 0.02f, 200));
	for (size_t peer = 0; peer < 2; ++peer)
	{
		// 11 rounds are left after the shot, so 4 are needed to reach 15. The same 4 leave the
		// reserve, which goes from 60 to 56.
		EXPECT_EQ(Host(peer, heroA).WeaponMagazine(), Magazine + 3) << "the pistol holds 15";
		EXPECT_EQ(Host(peer, heroA).CurrentWeapon()->AmmoTotal(), 60 - 4);
	}
}

TEST_F(UnitWeaponControllerTest, AnAmmunitionPickUpReachesEveryPeerUpToTheCapFromTheUnitsOwnPeerOnly)
{
	using Zarnok::AmmoType;
	std::vector<std::array<int32_t, 3>> localPickUps;
	// This event carries the amounts as requested, before the cap or the negative entry is dealt
	// with.
	managers[0]->onLocalHeroPickedUpAmmo.AddCallable([&](const std::array<int32_t, 3>& amount, Zarnok::Unit&)
	                                                 { localPickUps.push_back(amount); });
	std::vector<std::array<int32_t, 3>> changesOnB;
	Host(1, heroA).onAmmoTotalChanged.AddCallable(
		[&](AmmoType type, int32_t total, int32_t change) {
			// Each entry is type, new total and change, with the type stored as its number: 0 for
			// pistol and 1 for rifle.
			changesOnB.push_back({static_cast<int32_t>(type), total, change});
		});

	// The pistol starts with 60 of its cap of 120; rifle rounds start at 0.
	room.PeerAt(0).Activate();
	// Pistol: 60 + 100 would be 160, so the total stops at 120 and the change is 60. Rifle: 0 + 30
	// gives 30. Shotgun: -5 leaves the total at 0 and raises no change event.
	managers[0]->SimulateAmmoPickUp({100, 30, -5}, UnitOn(0, heroA));
	EXPECT_EQ(localPickUps, (std::vector<std::array<int32_t, 3>>{{100, 30, -5}}));
	ASSERT_TRUE(room.Pump([&] { return Host(1, heroA).Ammo().Total(AmmoType::Rifle) == 30; }));
	Settle();
	for (size_t peer = 0; peer < 2; ++peer)
	{
		SCOPED_TRACE(peer);
		EXPECT_EQ(Host(peer, heroA).Ammo().Total(AmmoType::Pistol), 120);
		EXPECT_EQ(Host(peer, heroA).Ammo().Total(AmmoType::Rifle), 30);
		EXPECT_EQ(Host(peer, heroA).Ammo().Total(AmmoType::Shotgun), 0);
	}
	// The change made is reported, not the one asked for.
	EXPECT_EQ(changesOnB, (std::vector<std::array<int32_t, 3>>{{0, 120, 60}, {1, 30, 30}}));

	// B's peer grants A rounds: refused everywhere. A pick-up naming no unit is dropped.
	room.PeerAt(1).Activate();
	// Peer 1 acts on its own copy of A. A total of 30 on both peers at the end shows that not even
	// the sender applied the grant to itself.
	managers[1]->SimulateAmmoPickUp({0, 50, 0}, UnitOn(1, heroA));
	ZarnokProtocol::UnitAmmoPickUpEventData unknown;
	std::array<int32_t, 3> rounds{0, 50, 0};
	unknown.unitId = 987654;
	unknown.ammo = ZarnokProtocol::FrameArray<int32_t>::Of(rounds);
	// The record goes straight to the channel, because SimulateAmmoPickUp takes an existing unit
	// and could not name a missing one.
	room.PeerAt(1).Manager.Channel().SendToAll(unknown);
	Settle();
	EXPECT_EQ(Host(0, heroA).Ammo().Total(AmmoType::Rifle), 30);
	EXPECT_EQ(Host(1, heroA).Ammo().Total(AmmoType::Rifle), 30);
}

TEST_F(UnitWeaponControllerTest, OnlyTheControllingPeerDecidesShotsAndReloads)
{
	room.PeerAt(1).Activate();
	// Peer 1 calls the methods directly on its copy of A, with no message forged, so it is the
	// controller itself that must decline.
	Host(1, heroA).TrySingleShot();
	Host(1, heroA).TryReload();
	Settle();
	EXPECT_EQ(Host(0, heroA).WeaponMagazine(), Magazine);
	EXPECT_EQ(Host(1, heroA).WeaponMagazine(), Magazine);
	EXPECT_FALSE(Host(1, heroA).Reloading());
}

TEST_F(UnitWeaponControllerTest, TheAimReachesTheNearerOfTheWeaponsFlyDistanceAndTheShootingCap)
{
	const float cap = Zarnok::ShootingConfig::Instance().MaxAimDistance();
	room.PeerAt(0).Activate();
	UnitWeaponController& host = Host(0, heroA);
	// The shipped cap lies between the shotgun's 25 m and the pistol's 60 m, so each side of the minimum shows.
	ASSERT_GT(cap, 25.0f);
	// These bounds are preconditions. With a cap outside 25 to 60 m, one of the two weapons would
	// no longer show its side of the minimum.
	ASSERT_LT(cap, 60.0f);
	ASSERT_FLOAT_EQ(host.CurrentWeapon()->ProjectileFlyDist(), 60.0f);
	EXPECT_FLOAT_EQ(host.AimDistance(), cap);

	// 25 m is below the cap, so the weapon's own distance now sets the aim, where the pistol's 60
	// m was cut down to the cap.
	host.SetWeaponLocally({"Weapon_Shotgun_Loot_1", 1, 1.0f, {}, {}, 0, 6}, -1);
	ASSERT_FLOAT_EQ(host.CurrentWeapon()->ProjectileFlyDist(), 25.0f);
	EXPECT_FLOAT_EQ(host.AimDistance(), 25.0f);
}

} // namespace
