/*
 * Runs an aid kit on hero A through a full use, an abort by damage and several refused uses, on a
 * room of two peers. The fixture hurts A first and records heal amounts and effect events, so a
 * test starts a use, pumps frames until the effect ends and compares the recorded lists, the speed
 * and the charges. One inventory serves the kits of both heroes on both peers, so a refusal on B's
 * peer cannot come from an empty inventory.
 */
#include "match/combat/weapons/AidKitSupply.h"

#include "match/combat/StatsController.h"
#include "match/combat/weapons/ProfileSupplyInventory.h"
#include "match/world/Unit.h"
#include "match/world/VitalityComponent.h"
#include "match/world/VitalityManager.h"
#include "shared_logic/modules/ItemsRoutingModule.h"
#include "tests/match/combat/weapons/ArmedHeroesRoom.h"
#include "tests/shared_logic/modules/ModulesTestCore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using WeaponsTest::Health;
using Zarnok::AidKitSupply;

/// Hero A, hit for 60, holds two aid kits of the local profile. The shipped kit heals 60 in 6 ticks over 3 s,
/// halves the speed meanwhile, is interrupted by damage and is spent at the finish.
class AidKitSupplyTest : public WeaponsTest::ArmedHeroesRoom
{
protected:
	void SetUp() override
	{
		ArmedHeroesRoom::SetUp();
		// A fatal failure in the base SetUp returns only from that call, so it is checked here
		// before the units and managers it creates are used.
		if (HasFatalFailure())
		{
			return;
		}
		ASSERT_TRUE(routing().AddItem(ModulesTest::M::ItemData{"Supply_AidKit", 1}).Success);
		ASSERT_EQ(Charges(), 2);
		for (size_t peer = 0; peer < 2; ++peer)
		{
			room.PeerAt(peer).Activate();
			for (const int32_t hero : {heroA, heroB})
			{
				UnitOn(peer, hero)
					.GetComponent<AidKitSupply>()
					->Initialize({&room.Definitions(), room.PeerAt(peer).Vitality, &inventory});
			}
		}
		room.PeerAt(0).Vitality->OnEntityHealed_Local.AddCallable([this](const Zarnok::HealInfoLocal& heal)
		                                                          { heals.push_back(heal.HealAmount); });
		// The hit comes before the three event handlers are added, and A stands at 40 of 100 on
		// both peers when a test begins.
		Hit(60);
		kit().OnEffectStart.AddCallable([this] { events.push_back("start"); });
		kit().OnEffectFinish.AddCallable([this] { events.push_back("finish"); });
		kit().OnEffectAbort.AddCallable([this](AidKitSupply&) { events.push_back("abort"); });
	}

	ModulesTest::M::ItemsRoutingModule& routing() { return session.Module<ModulesTest::M::ItemsRoutingModule>(); }
	int32_t Charges() { return routing().GetItemCount("Supply_AidKit"); }
	AidKitSupply& kit() { return *UnitOn(0, heroA).GetComponent<AidKitSupply>(); }
	float Speed() { return UnitOn(0, heroA).Stats()->GetStatValue<float>(1); }
	/// A sourceless hit on A from its own peer, until both peers applied it.
	void Hit(int32_t amount)
	{
		room.PeerAt(0).Activate();
		// Both peers are compared with peer 0's health from before the cast, so peer 0's own
		// prediction alone does not end the wait.
		const int32_t before = HealthOf(0, heroA);
		room.PeerAt(0).Vitality->TryCastDamage(
			{UnitOn(0, heroA).Vitality(), nullptr, amount, false, 0, Zarnok::DamageSourceType::None});
		ASSERT_TRUE(room.Pump([&] { return HealthOf(0, heroA) < before && HealthOf(1, heroA) < before; }));
	}

	ModulesTest::Session session;
	// Declared after session because members are built in declaration order and this one takes the
	// session's module.
	Zarnok::ProfileSupplyInventory inventory{session.Module<ModulesTest::M::ItemsRoutingModule>()};
	std::vector<int32_t> heals;
	std::vector<std::string> events;
};

TEST_F(AidKitSupplyTest, HealsInTicksOverItsTimeWhileSlowedAndIsSpentAtTheFinish)
{
	ASSERT_EQ(HealthOf(0, heroA), Health - 60);
	const float speed = Speed();
	kit().TryUse();
	ASSERT_TRUE(kit().EffectInProgress());
	EXPECT_FLOAT_EQ(Speed(), speed * 0.5f);
	EXPECT_EQ(Charges(), 2) << "spent at the finish";
	ASSERT_TRUE(room.Pump([&] { return !kit().EffectInProgress(); }, 0.02f, 400));
	EXPECT_EQ(heals, (std::vector<int32_t>{10, 10, 10, 10, 10, 10}));
	EXPECT_EQ(events, (std::vector<std::string>{"start", "finish"}));
	EXPECT_FLOAT_EQ(kit().NormalizedEffectTime(), 1.0f);
	EXPECT_FLOAT_EQ(Speed(), speed);
	EXPECT_EQ(Charges(), 1);
	ASSERT_TRUE(room.Pump([&] { return HealthOf(0, heroA) == Health && HealthOf(1, heroA) == Health; }));

	// At full health the kit cannot be used, even with one left.
	EXPECT_FALSE(kit().CanUse());
	kit().TryUse();
	EXPECT_FALSE(kit().EffectInProgress());
}

TEST_F(AidKitSupplyTest, ValidatedDamageAbortsTheUseWithoutSpendingIt)
{
	const float speed = Speed();
	kit().TryUse();
	(void)room.Pump([&] { return heals.size() == 2; }, 0.02f, 200);
	ASSERT_EQ(heals.size(), 2u);
	// Two of the six heals are given, so about 2 s of the use remain and the 20 frames (0.4 s)
	// below are too few for it to end by itself.
	room.PeerAt(0).Vitality->TryCastDamage(
		{UnitOn(0, heroA).Vitality(), nullptr, 5, false, 0, Zarnok::DamageSourceType::None});
	ASSERT_TRUE(kit().EffectInProgress()) << "a prediction does not abort";
	ASSERT_TRUE(room.Pump([&] { return !kit().EffectInProgress(); }, 0.02f, 20)) << "the validated order does";
	// An abort raises the finish event too, before the abort event, so a finish alone does not
	// mean the kit was spent.
	EXPECT_EQ(events, (std::vector<std::string>{"start", "finish", "abort"}));
	EXPECT_FLOAT_EQ(Speed(), speed);
	// Two settles run 1.2 s, more than two of the 0.5 s gaps between heals.
	Settle();
	Settle();
	EXPECT_EQ(heals.size(), 2u) << "no heal after the abort";
	EXPECT_EQ(Charges(), 2);
}

TEST_F(AidKitSupplyTest, OnlyTheLocalHeroOnItsOwnPeerUsesTheLocalInventory)
{
	// A's copy on B's peer, and B's own full-health hero, cannot use a kit.
	room.PeerAt(1).Activate();
	AidKitSupply& remoteCopy = *UnitOn(1, heroA).GetComponent<AidKitSupply>();
	// A is hurt on this peer too, since Hit waited for both, so full health is not what refuses
	// the use.
	EXPECT_FALSE(remoteCopy.CanUse());
	remoteCopy.TryUse();
	EXPECT_FALSE(remoteCopy.EffectInProgress());
	EXPECT_FALSE(UnitOn(1, heroB).GetComponent<AidKitSupply>()->CanUse());
	// A hurt hero with no kit left cannot either.
	room.PeerAt(0).Activate();
	// Usable with two kits, which leaves the emptied inventory as the only change before the next
	// check.
	EXPECT_TRUE(kit().CanUse());
	inventory.Spend("Supply_AidKit");
	inventory.Spend("Supply_AidKit");
	EXPECT_EQ(Charges(), 0);
	EXPECT_FALSE(kit().CanUse());
	EXPECT_EQ(events, std::vector<std::string>{});
}

} // namespace
