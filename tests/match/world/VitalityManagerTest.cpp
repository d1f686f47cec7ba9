/*
 * Follows damage and healing from the cast to the validated result on two peers, and checks which
 * events are raised, how often and in what order. Each peer's EventLog turns events into lines of
 * text, so a test casts, pumps the room until enough lines have come and compares the whole list.
 * A cast raises local events at once on the casting peer; validated events follow when the order
 * is handled. Some tests hand orders straight to the manager and need no pumping. The last test
 * uses a single vitality component without a room.
 */
#include "match/world/VitalityManager.h"

#include "WorldTestRoom.h"
#include "match/net/protocol/CombatRecords.h"
#include "match/world/NetworkEntitiesManager.h"
#include "match/world/Unit.h"
#include "match/world/UnitMovementController.h"
#include "match/world/UnitMovementSyncController.h"
#include "match/world/VitalityComponent.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Zarnok::CastDamageInfo;
using Zarnok::DamageInfoLocal;
using Zarnok::DamageInfoValidated;
using Zarnok::DamageSourceType;
using Zarnok::HealInfoLocal;
using Zarnok::HealInfoValidated;
using Zarnok::Unit;
using Zarnok::VitalityComponent;
using Zarnok::VitalityManager;

/// Every vitality event one peer raises, as text: "<event> <view id> <numbers>".
struct EventLog
{
	// Manager events get the prefix "entity" and the units' own events do not. Both go into one
	// list, which makes the order between the two levels testable.
	void Watch(VitalityManager& manager, const std::vector<Unit*>& units)
	{
		manager.OnEntityDamaged_Local.AddCallable([this](const DamageInfoLocal& info)
		                                          { Local("entity local", info); });
		manager.OnEntityDamaged_Validated.AddCallable([this](const DamageInfoValidated& info)
		                                              { Validated("entity validated", info); });
		manager.OnEntityDied_Validated.AddCallable([this](const DamageInfoValidated& info)
		                                           { Validated("entity died", info); });
		manager.OnEntityHealed_Local.AddCallable([this](const HealInfoLocal& info)
		                                         { Lines.push_back("entity heal local " + Id(info.Target) + " " +
		                                                           std::to_string(info.HealAmount)); });
		// The local heal line carries the amount, this one the health after the heal.
		manager.OnEntityHealed_Validated.AddCallable(
			[this](const HealInfoValidated& info)
			{ Lines.push_back("entity heal " + Id(info.Target) + " " + std::to_string(info.TargetHealth)); });
		for (Unit* unit : units)
		{
			VitalityComponent& vitality = *unit->Vitality();
			vitality.OnDamaged_Local.AddCallable([this](const DamageInfoLocal& info) { Local("local", info); });
			vitality.OnDamaged_Validated.AddCallable([this](const DamageInfoValidated& info)
			                                         { Validated("validated", info); });
			vitality.OnDied_Validated.AddCallable([this](const DamageInfoValidated& info)
			                                      { Validated("died", info); });
		}
	}

	// Events name a vitality component; the view id comes from the Unit on the same object.
	static std::string Id(const VitalityComponent* target)
	{
		return std::to_string(target->GetComponent<Unit>()->ViewId());
	}
	void Local(const std::string& name, const DamageInfoLocal& info)
	{
		// The minus signs are fixed text in front of positive amounts: 18 health and 12 armour
		// read "-18 -12".
		Lines.push_back(name + " " + Id(info.Target) + " -" + std::to_string(info.HealthDmgAmount) + " -" +
		                std::to_string(info.ArmorDmgAmount));
	}
	void Validated(const std::string& name, const DamageInfoValidated& info)
	{
		// First what the target has left as health/armour, then what the hit took: "82/38 -18
		// -12".
		Lines.push_back(name + " " + Id(info.Target) + " " + std::to_string(info.TargetHealth) + "/" +
		                std::to_string(info.TargetArmor) + " -" + std::to_string(info.HealthDelta) + " -" +
		                std::to_string(info.ArmorDelta));
	}

	std::vector<std::string> Lines;
};

using Lines = std::vector<std::string>;

/// Two peers, each with its hero of 100 health and 50 armour absorbing 40 percent; peer 0 is the master client.
class VitalityTest : public testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_TRUE(room.AddPeer());
		ASSERT_TRUE(room.AddPeer());
		ASSERT_TRUE(room.StartWithHeroes(100, 50, 40));
		for (size_t index = 0; index < 2; ++index)
		{
			WorldTest::Peer& peer = room.PeerAt(index);
			// With no entities yet, Hero would return null and Watch dereferences each unit it is
			// given, so an empty list is passed instead.
			logs[index].Watch(*peer.Vitality, peer.Entities->Entities().empty()
			                                      ? std::vector<Unit*>{}
			                                      : std::vector<Unit*>{Hero(index, 0), Hero(index, 1)});
		}
	}

	/// On peer `on`, the hero of peer `of`.
	Unit* Hero(size_t on, size_t of)
	{
		// A unit has the same view id on both peers, so the id read from its owner finds the copy
		// on the other one. The result is null when that peer has no such entity.
		const int32_t viewId = room.PeerAt(of).Controlled->ViewId();
		for (Zarnok::NetworkEntity* entity : room.PeerAt(on).Entities->Entities())
		{
			if (entity->ViewId() == viewId)
			{
				return static_cast<Unit*>(entity);
			}
		}
		return nullptr;
	}
	std::string IdOf(size_t peer) { return std::to_string(room.PeerAt(peer).Controlled->ViewId()); }

	bool Cast(size_t caster, size_t target, Zarnok::NetworkEntity* source, int32_t amount, int32_t penetration,
	          DamageSourceType type)
	{
		CastDamageInfo info;
		// The target is the caster's own copy of the hero, not the owner's; the order has to carry
		// the hit to the other peer.
		info.Target = Hero(caster, target)->Vitality();
		info.Source = source;
		info.DamageAmount = amount;
		info.ArmorPenetration = penetration;
		info.SourceType = type;
		return room.PeerAt(caster).Vitality->TryCastDamage(info);
	}
	bool WaitForLines(size_t peer, size_t count)
	{
		// Waits for at least this many lines. The full comparison afterwards is what catches a
		// line too many.
		return room.Pump([this, peer, count] { return logs[peer].Lines.size() >= count; });
	}

	WorldTest::WorldTestRoom room;
	EventLog logs[2];
};

TEST_F(VitalityTest, AHitIsAnnouncedOnceOnEveryPeerAndValidatedEverywhere)
{
	const std::string target = IdOf(1);
	ASSERT_TRUE(Cast(0, 1, Hero(0, 0), 30, 0, DamageSourceType::RangeWeapon));
	// Nothing has been pumped yet: the cast itself raises these lines. Armour takes 40 percent of
	// 30, which is 12, and health the other 18.
	EXPECT_EQ(logs[0].Lines, (Lines{"local " + target + " -18 -12", "entity local " + target + " -18 -12"}));
	ASSERT_TRUE(WaitForLines(0, 4));
	ASSERT_TRUE(WaitForLines(1, 4));
	// The local pair is still there only once, so the caster does not announce its hit again when
	// the order comes back.
	EXPECT_EQ(logs[0].Lines, (Lines{"local " + target + " -18 -12", "entity local " + target + " -18 -12",
	                                "validated " + target + " 82/38 -18 -12",
	                                "entity validated " + target + " 82/38 -18 -12"}));
	// The other peer learns of the hit from the order and raises the local pair itself before the
	// validated one: 100 - 18 = 82 and 50 - 12 = 38.
	EXPECT_EQ(logs[1].Lines, (Lines{"local " + target + " -18 -12", "entity local " + target + " -18 -12",
	                                "validated " + target + " 82/38 -18 -12",
	                                "entity validated " + target + " 82/38 -18 -12"}));
	EXPECT_EQ(Hero(1, 1)->Vitality()->CurrentHealth(), 82);
	EXPECT_EQ(Hero(0, 1)->Vitality()->CurrentArmor(), 38);
}

// The extermination of its own unit by a client that is not the master: announced when cast, not again.
TEST_F(VitalityTest, SourcelessDamageCastByANonMasterIsAnnouncedOnceAndKillsOnce)
{
	const std::string target = IdOf(1);
	// The largest int32 with full penetration: armour takes nothing and the whole amount goes to
	// health.
	ASSERT_TRUE(Cast(1, 1, nullptr, 2147483647, 100, DamageSourceType::Extermination));
	// Full penetration predicts the whole amount; feedback shows what the unit has.
	EXPECT_EQ(logs[1].Lines, (Lines{"local " + target + " -100 -0", "entity local " + target + " -100 -0"}));
	ASSERT_TRUE(WaitForLines(1, 6));
	ASSERT_TRUE(WaitForLines(0, 6));
	// One more frame gives a repeated announcement the chance to show up before the lists are
	// compared.
	room.RunFrame(0.02f);
	// The validated health is not held at 0: 100 - 2147483647 = -2147483547, which still fits an
	// int32. The loss shown is the 100 the unit had, and the armour stays at 50.
	const std::string validated = target + " -2147483547/50 -100 -0";
	// The unit's own validated and died events come before the manager's pair.
	const Lines expected{"local " + target + " -100 -0", "entity local " + target + " -100 -0",
	                     "validated " + validated, "died " + validated, "entity validated " + validated,
	                     "entity died " + validated};
	EXPECT_EQ(logs[1].Lines, expected);
	EXPECT_EQ(logs[0].Lines, expected);
	EXPECT_TRUE(Hero(0, 1)->Vitality()->IsDead());
}

TEST_F(VitalityTest, ALethalOrderTwiceKillsOnceAndOrdersForUnknownUnitsAreDropped)
{
	Unit& hero = *Hero(0, 1);
	const std::string target = IdOf(1);
	// An order carries the resulting health and armour, here 0 and 0. The losses of 100 and 50 in
	// the log follow from what the hero had before.
	const ZarnokProtocol::DamageOrder lethal{hero.ViewId(), -1, 0, 0, false, DamageSourceType::None};
	room.PeerAt(0).Vitality->OnDamageOrder(lethal);
	// The hero is dead by now, so the repeated order must add no line and no second death.
	room.PeerAt(0).Vitality->OnDamageOrder(lethal);
	// No unit has the id 999; neither kind of order may throw or log anything for it.
	EXPECT_NO_THROW(room.PeerAt(0).Vitality->OnDamageOrder({999, -1, 0, 0, false, DamageSourceType::None}));
	EXPECT_NO_THROW(room.PeerAt(0).Vitality->OnHealOrder({999, 50}));
	EXPECT_EQ(logs[0].Lines, (Lines{"local " + target + " -100 -50", "entity local " + target + " -100 -50",
	                                "validated " + target + " 0/0 -100 -50", "died " + target + " 0/0 -100 -50",
	                                "entity validated " + target + " 0/0 -100 -50",
	                                "entity died " + target + " 0/0 -100 -50"}));

	// The body stops moving, streaming and being hit.
	EXPECT_FALSE(hero.MovementController()->Enabled());
	EXPECT_FALSE(hero.SyncController()->Enabled());
	ASSERT_NE(hero.HitBox(), nullptr);
	EXPECT_FALSE(hero.HitBox()->Enabled());
	// The other hero on the same peer keeps moving, so the death reached just its target.
	EXPECT_TRUE(Hero(0, 0)->MovementController()->Enabled());
	EXPECT_FALSE(hero.Vitality()->ShowMarker());
}

TEST_F(VitalityTest, HealsAreAnnouncedByTheCasterAndLearntByTheOthers)
{
	// Peer 0 heals its own hero after a hit.
	ASSERT_TRUE(Cast(1, 0, Hero(1, 1), 30, 0, DamageSourceType::MeleeWeapon));
	// Waits for the owner's copy to fall to 100 - 18 = 82, so that the heal below starts from a
	// known health.
	ASSERT_TRUE(room.Pump([this] { return Hero(0, 0)->Vitality()->CurrentHealth() == 82; }));
	// Both logs are emptied so that the comparisons below see the heal alone.
	logs[0].Lines.clear();
	logs[1].Lines.clear();
	room.PeerAt(0).Vitality->TryCastHeal({Hero(0, 0)->Vitality(), 10});
	const std::string target = IdOf(0);
	// Raised by the cast itself, before any frame; the order later brings 82 + 10 = 92 without a
	// second local line.
	EXPECT_EQ(logs[0].Lines, (Lines{"entity heal local " + target + " 10"}));
	ASSERT_TRUE(WaitForLines(0, 2));
	ASSERT_TRUE(WaitForLines(1, 2));
	EXPECT_EQ(logs[0].Lines, (Lines{"entity heal local " + target + " 10", "entity heal " + target + " 92"}));
	EXPECT_EQ(logs[1].Lines, (Lines{"entity heal local " + target + " 10", "entity heal " + target + " 92"}));

	// A heal order below the current health on a peer that does not own the unit: a negative heal, then lower.
	logs[0].Lines.clear();
	// A heal order holds the resulting health, not an amount: 70 against the current 100 is logged
	// as 70 - 100 = -30. Here the minus belongs to the number.
	room.PeerAt(0).Vitality->OnHealOrder({Hero(0, 1)->ViewId(), 70});
	EXPECT_EQ(logs[0].Lines, (Lines{"entity heal local " + IdOf(1) + " -30", "entity heal " + IdOf(1) + " 70"}));
	EXPECT_EQ(Hero(0, 1)->Vitality()->CurrentHealth(), 70);
}

TEST_F(VitalityTest, ACastOfNoDamageDoesNothing)
{
	// An amount of 0 is refused by the return value, and no local event is raised either.
	EXPECT_FALSE(Cast(0, 1, Hero(0, 0), 0, 0, DamageSourceType::MeleeWeapon));
	// Twenty frames give a message time to reach either peer, so the empty logs mean that none was
	// sent.
	room.Pump([] { return false; }, 0.02f, 20);
	EXPECT_TRUE(logs[0].Lines.empty());
	EXPECT_TRUE(logs[1].Lines.empty());
	EXPECT_EQ(Hero(1, 1)->Vitality()->CurrentHealth(), 100);
}

TEST(VitalityComponent, SetupGivesTheMaximaAndRaisesOnlyChanges)
{
	// Stands in for the room: the scene object below is created while this app exists.
	platform::core::HeadlessApp app;
	VitalityComponent& vitality = platform::core::SceneObject::Create("Unit").AddComponent<VitalityComponent>();
	std::vector<int32_t> healthChanges;
	vitality.OnHealthChanged.AddCallable([&healthChanges](int32_t value) { healthChanges.push_back(value); });
	// Before Setup no maximum has been given; the ratio has to read 0 and not the result of a
	// division by zero.
	EXPECT_EQ(vitality.NormalizedHealth(), 0.0f);
	vitality.Setup({0, 120, 60, 0, 30, 1.0f});
	// The same values again change nothing, so healthChanges keeps its single entry of 60.
	vitality.Setup({0, 120, 60, 0, 30, 1.0f});
	EXPECT_EQ(healthChanges, (std::vector<int32_t>{60}));
	// 60 of 120 is 0.5. Armour has a maximum of 0, and its ratio must come out as 0 as well.
	EXPECT_EQ(vitality.NormalizedHealth(), 0.5f);
	EXPECT_EQ(vitality.NormalizedArmor(), 0.0f);
	EXPECT_EQ(vitality.MaxArmor(), 0);
	EXPECT_TRUE(vitality.IsAlive());
}

} // namespace
