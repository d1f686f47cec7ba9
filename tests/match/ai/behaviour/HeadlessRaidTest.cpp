/*
 * Puts a behaviour tree on hero A and checks what comes of it in a room of two peers: chasing,
 * shooting, reloading, striking, screaming, and reacting to hits and noises. Some tests hand the
 * tree to an AIManager and pump frames until an effect shows; the others set the tree to manual
 * mode and tick it themselves, so that a single task can be examined. Both peers live in one
 * process, so the tests activate the peer whose world they are about to act on, and do it again
 * after pumping. Effects that have to cross between the peers are waited for with room.Pump, which
 * gives up after a limit.
 */
#include "libs/utils/MathUtils.h"
#include "match/ai/behaviour/AIManager.h"
#include "match/ai/behaviour/AiTaskTypes.h"
#include "match/ai/behaviour/BotController.h"
#include "match/ai/behaviour/MobTasks.h"
#include "match/ai/behaviour/UnitAiBehaviour.h"
#include "match/ai/behaviour/UnitTrees.h"
#include "match/ai/behaviour/WeaponTasks.h"
#include "match/ai/noise/NoiseManager.h"
#include "match/combat/Weapon.h"
#include "match/combat/weapons/UnitWeaponController.h"
#include "match/world/Unit.h"
#include "match/world/VitalityComponent.h"
#include "platform/bt/TreeTemplate.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "tests/match/ai/behaviour/FlatFloorRoom.h"

#include <gtest/gtest.h>

#include <memory>

namespace Zarnok
{
namespace
{

using platform::math::Vector3;

/// The armed heroes on a flat 60 m floor; hero A's peer (the master client) gives A a shipped tree, ticked by its
/// AI manager, and hero B stands still in front of it.
class HeadlessRaidTest : public AiTest::FlatFloorRoom
{
protected:
	/// A's tree from the shipped template treeName, on A's own peer.
	UnitAiBehaviour& GiveATree(const char* treeName)
	{
		// The objects below are created without naming a world, so A's peer has to be the active
		// one first.
		room.PeerAt(0).Activate();
		Unit& a = UnitOn(0, heroA);
		UnitAiBehaviour& tree =
			platform::core::SceneObject::Create("Tree", &a.Object()).AddComponent<UnitAiBehaviour>();
		tree.Setup(a, *room.PeerAt(0).Units);
		EXPECT_TRUE(tree.LoadTemplate(std::string("BehaviorTrees/") + treeName));
		// The manager starts without units. A test that wants it to drive the tree adds the mob or
		// bot itself; in the tests that skip this, the tree moves only by their own Tick calls.
		ai = &platform::core::SceneObject::Create("AI").AddComponent<AIManager>();
		// The master check is handed over as a callback, so the manager can be given another
		// answer by a later Initialize.
		ai->Initialize([this] { return room.PeerAt(0).Client.IsMasterClient(); });
		return tree;
	}

	// Owned by its scene object. It stays null until GiveATree runs or a test creates the manager
	// itself.
	AIManager* ai = nullptr;
};

// No target is given to the tree: it has to find B, close the distance and strike without help
// from the test.
TEST_F(HeadlessRaidTest, AMobChasesItsTargetAndStrikesIt)
{
	PlaceBInFrontOfA(5.0f);
	UnitAiBehaviour& tree = GiveATree("MonsterChase");
	ai->AddMob(tree);
	const Vector3 start = UnitOn(0, heroA).GetTransform().Position();
	// Waits until both peers show B below full health, so a strike known only to the master client
	// is not enough. The limit is 600 steps of 0.02 s, or 12 s of game time.
	ASSERT_TRUE(
		room.Pump([&] { return HealthOf(0, heroB) < WeaponsTest::Health && HealthOf(1, heroB) < WeaponsTest::Health; },
	              0.02f, 600));
	EXPECT_EQ(tree.currentTargetData.Target.Get(), &UnitOn(0, heroB));
	const Vector3 end = UnitOn(0, heroA).GetTransform().Position();
	// B stands still 5 m away and the gap must end below 1.6 m, so A has to cover about 3.4 m. The
	// 3 m asked for here leaves some slack.
	EXPECT_GT(end.z - start.z, 3.0f) << "the mob walked up to its target";
	EXPECT_LT((UnitOn(0, heroB).GetTransform().Position() - end).Magnitude(), 1.6f);
}

// The listener sits on B's own peer, so the test sees the damage as the victim's client gets it,
// with the source resolved to a unit there.
TEST_F(HeadlessRaidTest, ABotWithAnEnemyInSightShootsItAsTheDamageSource)
{
	PlaceBInFrontOfA(5.0f);
	UnitAiBehaviour& tree = GiveATree("BotFight");
	BotController& brain = UnitOn(0, heroA).Object().AddComponent<BotController>();
	// The brain gets its tree before the manager gets the brain, so the manager has a complete bot
	// from its first frame.
	brain.SetBehaviour(tree);
	ai->AddBot(UnitOn(0, heroA), brain);
	std::vector<int32_t> sources;
	room.PeerAt(1).Activate();
	// Damage without a source is noted as 0. It still ends the wait below, and then the comparison
	// with heroA reports it instead of a null pointer being read.
	UnitOn(1, heroB).Vitality()->OnDamaged_Validated.AddCallable(
		[&](const DamageInfoValidated& info)
		{ sources.push_back(info.Source != nullptr ? info.Source->ViewId() : 0); });
	ASSERT_TRUE(room.Pump([&] { return !sources.empty(); }, 0.02f, 600));
	EXPECT_EQ(sources.front(), heroA);
	EXPECT_LT(HealthOf(1, heroB), WeaponsTest::Health);
}

TEST_F(HeadlessRaidTest, AmmunitionConditionsReadTheCurrentWeaponAndTheTreeWaitsForTheReload)
{
	UnitAiBehaviour& tree = GiveATree("BotFight");
	// In manual mode the frames pumped below do not advance the tree, so each status belongs to
	// one Tick of the test.
	tree.SetMode(platform::bt::UpdateMode::Manual);
	// Makes the given task the whole tree and returns the status of its first tick. The tree takes
	// ownership, so each call needs a new task.
	const auto status = [&tree](std::unique_ptr<platform::bt::Task> task)
	{
		tree.SetRoot(std::move(task));
		return tree.Tick(0.02f);
	};
	// The factor is a share of the maximum and the comparison is strict: a full reserve is a share
	// of 1.0, which is more than 0.5 but not more than 1.0.
	auto ammo = [](float factor)
	{
		auto task = std::make_unique<IsTotalAmmoMoreThan>();
		task->factor = factor;
		return task;
	};
	// With a maximum of 0 the two ammunition checks below would say nothing about a share.
	ASSERT_GT(Host(0, heroA).CurrentWeapon()->MaxAmmo(), 0);
	EXPECT_EQ(status(ammo(0.5f)), platform::bt::TaskStatus::Success) << "a full reserve";
	EXPECT_EQ(status(ammo(1.0f)), platform::bt::TaskStatus::Failure) << "not above all of it";
	EXPECT_EQ(status(std::make_unique<RangeWeaponIsLoaded>()), platform::bt::TaskStatus::Success);
	EXPECT_EQ(status(std::make_unique<WaitForReload>()), platform::bt::TaskStatus::Success) << "not reloading";

	Settle();
	room.PeerAt(0).Activate();
	Host(0, heroA).TrySingleShot();
	// The reload is asked for only after the shot has been taken off the magazine, so there is
	// something to refill.
	ASSERT_TRUE(room.Pump([&] { return Host(0, heroA).CurrentWeapon()->AmmoMagazine() < 12; }));
	room.PeerAt(0).Activate();
	Host(0, heroA).TryReload();
	ASSERT_TRUE(room.Pump([&] { return Host(0, heroA).Reloading(); }));
	room.PeerAt(0).Activate();
	// The WaitForReload from above has already ended with Success, so a new one is installed while
	// the reload is under way.
	tree.SetRoot(std::make_unique<WaitForReload>());
	EXPECT_EQ(tree.Tick(0.02f), platform::bt::TaskStatus::Running);
	// The condition itself ticks the tree, once for each pumped frame, so the task follows the
	// reload as it goes on. Pumping runs both peers, hence the Activate before each tick. 500
	// steps of 0.02 s allow 10 s.
	ASSERT_TRUE(room.Pump(
		[&]
		{
			room.PeerAt(0).Activate();
			return tree.Tick(0.02f) == platform::bt::TaskStatus::Success;
		},
		0.02f, 500));
	// Success must mean that the reload is over, not merely that the task stopped waiting.
	EXPECT_FALSE(Host(0, heroA).Reloading());
}

TEST_F(HeadlessRaidTest, OnAPeerThatIsNotTheMasterClientTheTreesDoNotThink)
{
	PlaceBInFrontOfA(5.0f);
	UnitAiBehaviour& tree = GiveATree("MonsterChase");
	ai->AddMob(tree);
	// Replaces the check from GiveATree with one that denies being master. The peer itself is
	// still the room's master client, so the callback alone decides.
	ai->Initialize([] { return false; });
	const Vector3 start = UnitOn(0, heroA).GetTransform().Position();
	Settle();
	// Three separate signs that nothing ran: no tick was counted, B is unhurt and A has moved less
	// than a centimetre.
	EXPECT_EQ(tree.TickCount(), 0u);
	EXPECT_EQ(HealthOf(0, heroB), WeaponsTest::Health);
	EXPECT_LT((UnitOn(0, heroA).GetTransform().Position() - start).Magnitude(), 0.01f);
}

TEST_F(HeadlessRaidTest, AHitIsRememberedWithItsDamagerAndSendsTheUnitWhereItCameFrom)
{
	// B is turned by 180 degrees to face A, so the single shot it fires below flies at A without
	// any aiming.
	PlaceBInFrontOfA(5.0f, 180.0f);
	UnitAiBehaviour& tree = GiveATree("BotFight");
	tree.SetMode(platform::bt::UpdateMode::Manual);
	tree.damagerPriorities = {1, 1, 1, 1};
	room.PeerAt(1).Activate();
	Host(1, heroB).TrySingleShot();
	ASSERT_TRUE(room.Pump([&] { return !tree.damagesData.empty(); }, 0.02f, 300));
	room.PeerAt(0).Activate();
	// A copy, because the list it comes from is emptied further down while the hit's time and
	// position are still needed.
	const AIDamageData hit = tree.damagesData.front();
	EXPECT_EQ(hit.damager.Get(), &UnitOn(0, heroB));
	// The remembered position is where the shooter stands, not where the hit landed. The two are
	// about 5 m apart, so a tolerance of 0.05 m tells them clearly from each other.
	EXPECT_NEAR((hit.position - UnitOn(0, heroB).GetTransform().Position()).Magnitude(), 0.0f, 0.05f);

	// The sequence reaches MoveTo only if GotDamaged succeeds. Running on the first tick therefore
	// shows that the hit was recalled and the walk has begun.
	const auto answer = platform::bt::TreeTemplate::Parse(R"({"root": {"type": "Sequence", "children": [
		{"type": "GotDamaged"}, {"type": "MoveTo", "movementType": 10, "timeout": 10}]}})",
	                                                      "answer");
	ASSERT_TRUE(answer.has_value());
	tree.SetTemplate(*answer);
	EXPECT_EQ(tree.Tick(0.02f), platform::bt::TaskStatus::Running);
	EXPECT_EQ(tree.movementData.TargetPoint, hit.position);

	// The time is passed in, so the test can step just past the end of the memory, 0.1 s beyond
	// it, without pumping frames.
	tree.UpdateDamagesData(hit.timestamp + tree.damageRememberTime + 0.1f);
	EXPECT_TRUE(tree.damagesData.empty());
	// The first tree was still in its MoveTo. Setting the template again starts over at
	// GotDamaged, which now has nothing to find and ends the sequence.
	tree.SetTemplate(*answer);
	EXPECT_EQ(tree.Tick(0.02f), platform::bt::TaskStatus::Failure) << "nothing remembered";
}

TEST_F(HeadlessRaidTest, AMeleeStrikeWaitsUntilTheTargetStoodInTheLineForTheStartDelay)
{
	// B stands 1 m away, so the range override alone decides whether it can be reached: 0.5 m is
	// too short and 2 m is enough.
	PlaceBInFrontOfA(1.0f);
	UnitAiBehaviour& tree = GiveATree("MonsterChase");
	tree.SetMode(platform::bt::UpdateMode::Manual);
	tree.meleeParameters.MeleeStartDelay = 1.0f;
	auto strike = std::make_unique<MeleeAttack>();
	// The tree takes ownership of the task below. This reference allows its range to be changed in
	// place and is good only while the task stays the root.
	MeleeAttack& task = *strike;
	task.rangeOverride = 0.5f;
	tree.SetRoot(std::move(strike));
	tree.currentTargetData.Target = UnitOn(0, heroB);
	// Success here does not mean a strike: the task also succeeds when there is nobody in reach,
	// so the attacking flag is checked as well.
	EXPECT_EQ(tree.Tick(0.02f), platform::bt::TaskStatus::Success) << "out of reach";
	EXPECT_FALSE(tree.meleeData.MeleeAttacking);
	// The out-of-reach tick leaves its time in this field, and the start delay is measured from
	// it.
	const float outOfLine = tree.meleeData.LastTimeDontWantMelee;

	task.rangeOverride = 2.0f;
	float firstStrike = -1.0f;
	ASSERT_TRUE(room.Pump(
		[&]
		{
			room.PeerAt(0).Activate();
			tree.Tick(0.02f);
			// A negative time means no strike so far, so only the first tick of the attack is
			// noted, not the later ones.
			if (tree.meleeData.MeleeAttacking && firstStrike < 0.0f)
			{
				firstStrike = platform::core::Time::GameTime();
			}
			return HealthOf(0, heroB) < WeaponsTest::Health;
		},
		0.02f, 300));
	// The delay is 1 s and the attack may begin at most 0.1 s after it, which is five ticks of
	// 0.02 s.
	EXPECT_GT(firstStrike - outOfLine, 1.0f);
	EXPECT_LT(firstStrike - outOfLine, 1.1f);
	// The floats are compared exactly on purpose: the mark must not have been written again while
	// B stood within reach.
	EXPECT_EQ(tree.meleeData.LastTimeDontWantMelee, outOfLine) << "the target stayed in the line";
}

TEST_F(HeadlessRaidTest, AScreamIsToldToTheOtherClientsAndHeardThereWithItsTarget)
{
	PlaceBInFrontOfA(5.0f);
	UnitAiBehaviour& tree = GiveATree("MonsterChase");
	tree.SetMode(platform::bt::UpdateMode::Manual);
	tree.SetVoice(noises[0], &room.PeerAt(0).Manager.Channel(), &room.Definitions());
	// The other client hears the screams the master client tells it of.
	WorldTest::Peer& other = room.PeerAt(1);
	other.Activate();
	// This manager is already running, so it is taken down before it is initialised again with the
	// channel and the room client it needs to hear of remote screams.
	noises[1]->Deinitialize();
	NoiseManager::Dependencies listening;
	listening.Settings = &noiseSettings;
	listening.LocalUnits = other.Players;
	listening.Units = other.Units;
	listening.Channel = &other.Manager.Channel();
	listening.Room = &other.Client;
	noises[1]->Initialize(std::move(listening));
	room.PeerAt(0).Activate();
	// One list for each peer, sized before the callbacks are added. They refer to this vector, so
	// it has to live as long as noises are made in this test.
	std::vector<std::vector<NoiseSourceData>> screams(2);
	for (size_t peer = 0; peer < 2; ++peer)
	{
		// The peer index is captured by value because the loop variable changes, while the lists
		// are shared by reference.
		noises[peer]->OnNoise.AddCallable(
			[&screams, peer](const NoiseSourceData& noise)
			{
				// Other kinds of noise are left out, since the checks below count screams exactly.
				if (noise.type == NoiseType::MonsterScream)
				{
					screams[peer].push_back(noise);
				}
			});
	}
	tree.currentTargetData.Target = UnitOn(0, heroB);
	tree.SetRoot(std::make_unique<MakeNoise>());
	EXPECT_EQ(tree.Tick(0.02f), platform::bt::TaskStatus::Success);
	ASSERT_EQ(screams[0].size(), 1u) << "the scream is made here at once";
	// The unit in a scream is the one screamed at, while its position is the place of the
	// screamer, as the checks on the other peer show.
	EXPECT_EQ(screams[0][0].unit, &UnitOn(0, heroB));
	EXPECT_EQ(screams[0][0].sourceFaction, ZarnokProtocol::FactionTags::Mutants);
	ASSERT_TRUE(room.Pump([&] { return !screams[1].empty(); }, 0.02f, 100)) << "and told to the other client";
	// The target arrives as peer 1's own unit for hero B, not as the pointer used on peer 0.
	EXPECT_EQ(screams[1][0].unit, &UnitOn(1, heroB));
	EXPECT_LT(Vector3::Distance(screams[1][0].position, UnitOn(1, heroA).GetTransform().Position()), 0.1f);
	EXPECT_EQ(screams[0].size(), 1u) << "the screamer's client does not hear it twice";

	// Without a target, the first damager remembered is screamed at.
	tree.currentTargetData.Target = nullptr;
	// Only the damager is filled in and the other fields stay zero, so with the target cleared the
	// unit in the next scream can come only from here.
	tree.damagesData.push_back({UnitOn(0, heroB), {}, 0, 0.0f});
	room.PeerAt(0).Activate();
	tree.Tick(0.02f);
	ASSERT_TRUE(room.Pump([&] { return screams[1].size() == 2; }, 0.02f, 100));
	EXPECT_EQ(screams[1][1].unit, &UnitOn(1, heroB));
}

TEST_F(HeadlessRaidTest, MoveToFirePositionWalksUntilFourFifthsOfTheFlightDistanceFromTheTarget)
{
	UnitAiBehaviour& tree = GiveATree("BotFight");
	tree.SetMode(platform::bt::UpdateMode::Manual);
	tree.SetRoot(std::make_unique<MoveToFirePosition>());
	const float reach = 0.8f * Host(0, heroA).CurrentWeapon()->Def()->ProjectileFlyDist;
	// The second target below is placed at reach minus 1 m, which must still lie in front of the
	// unit.
	ASSERT_GT(reach, 1.0f);
	const Vector3 at = UnitOn(0, heroA).position;
	// With a flight distance of 50 m, for example, reach is 40 m and the target is 45 m away, so
	// the firing position lies 5 m ahead of the unit. No frames are pumped, so the unit stays at
	// its starting place throughout.
	tree.currentTargetData.LastTargetPosition = at + Vector3(0.0f, 0.0f, reach + 5.0f);
	EXPECT_EQ(tree.Tick(0.02f), platform::bt::TaskStatus::Running);
	ASSERT_TRUE(tree.movementData.TargetPoint.has_value());
	EXPECT_LT(Vector3::Distance(*tree.movementData.TargetPoint, at + Vector3(0.0f, 0.0f, 5.0f)), 0.001f)
		<< "on the line from the target to the unit";
	EXPECT_FLOAT_EQ(tree.movementData.StopDistance, 0.2f);
	EXPECT_FLOAT_EQ(tree.movementData.Gaz, 1.0f);
	// The target is now 1 m nearer than reach, so the same task ends on its next tick and has to
	// take back both the target point and the throttle it had set.
	tree.currentTargetData.LastTargetPosition = at + Vector3(0.0f, 0.0f, reach - 1.0f);
	EXPECT_EQ(tree.Tick(0.02f), platform::bt::TaskStatus::Success);
	EXPECT_FALSE(tree.movementData.TargetPoint.has_value());
	EXPECT_EQ(tree.movementData.Gaz, 0.0f);
}

TEST_F(HeadlessRaidTest, AMobMadeFromTheShippedTreeHearsStepsBehindItAndTurnsToThem)
{
	// The negative distance puts B 6 m behind A.
	PlaceBInFrontOfA(-6.0f);
	room.PeerAt(0).Activate();
	Unit& mob = UnitOn(0, heroA);
	UnitAiBehaviour* tree =
		MakeUnitTree(mob, "Behaviour", "BehaviorTrees/MonsterChase",
	                 {room.PeerAt(0).Units, &room.Definitions(), noises[0], &room.PeerAt(0).Manager.Channel()});
	ASSERT_NE(tree, nullptr);
	// Blind: it may only hear the stalker.
	tree->visionSettings.Distance = 0.0f;
	// This test builds its tree with MakeUnitTree instead of GiveATree, so it has to make the
	// manager too.
	ai = &platform::core::SceneObject::Create("AI").AddComponent<AIManager>();
	ai->Initialize([this] { return room.PeerAt(0).Client.IsMasterClient(); });
	ai->AddMob(*tree);
	// Steps behind the mob, out of its sight, as the footsteps of a stalker sound.
	const Vector3 behind = UnitOn(0, heroB).GetTransform().Position();
	// Makes one footstep on the master's noise manager. The place was read once above, so each
	// step sounds from the same point.
	const auto step = [&]
	{
		room.PeerAt(0).Activate();
		noises[0]->NewNoise(
			{NoiseType::Steps, behind, ZarnokProtocol::FactionTags::Stalkers, &UnitOn(0, heroB), 9.0f, std::nullopt, 1},
			false, false, true, 1.0f);
	};
	step();
	Settle();
	// The unsigned angle on the ground plane between the mob's facing and the noise. It starts
	// near 180 degrees, and the mob may turn either way to bring it below 30.
	const auto facing = [&]
	{
		return OlvernLib::Utilities::MathUtils::RelativeUnsignedAngleXZ(mob.forward,
		                                                                behind - mob.GetTransform().Position());
	};
	EXPECT_NE(tree->lookAtMovementType, MovementType::NoisePos) << "one step is not enough to look";
	step();
	step();
	// The decision to look and the turn itself are awaited separately, so a failure shows which of
	// the two did not happen.
	ASSERT_TRUE(room.Pump([&] { return tree->lookAtMovementType == MovementType::NoisePos; }, 0.02f, 100))
		<< "three steps are";
	EXPECT_TRUE(room.Pump([&] { return facing() < 30.0f; }, 0.02f, 300)) << "the mob turns to them";
}

} // namespace
} // namespace Zarnok
