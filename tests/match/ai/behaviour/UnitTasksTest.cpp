/*
 * Runs the condition and movement tasks of a unit's behaviour tree one at a time and checks the
 * status each returns. Run makes a task the root of the tree and Tick advances the engine and the
 * tree by a quarter second. The tasks read their input from state the tests write directly: the
 * target data and override of the tree, the health of the units and the noises remembered by a
 * hearing component. MoveTo answers through movementData, which holds its request while it runs
 * and is emptied when it ends. The last test needs no tree and looks up noise priorities in the
 * definitions.
 */
#include "match/ai/behaviour/HearingConditions.h"
#include "match/ai/behaviour/MoveTo.h"
#include "match/ai/behaviour/TargetConditions.h"
#include "match/ai/behaviour/UnitAiBehaviour.h"
#include "match/ai/behaviour/UnitConditions.h"
#include "match/ai/behaviour/UnitHearing.h"
#include "match/net/protocol/SharedRecords.h"
#include "match/world/Unit.h"
#include "match/world/UnitsManager.h"
#include "match/world/VitalityComponent.h"
#include "platform/core/LogCapture.h"
#include "platform/core/SceneObject.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "tests/match/ai/behaviour/TreeTaskTest.h"

#include <gtest/gtest.h>

#include <memory>

namespace Zarnok
{
namespace
{

using platform::bt::TaskStatus;
using platform::core::SceneObject;
using platform::math::Vector3;

/// A unit at the origin with a manual tree, and a target 4 m ahead.
class UnitTasksTest : public AiTest::TreeTaskTest
{
protected:
	// The base class holds the engine and is built first, so target can be created after it. The
	// lambda runs while this class is not yet constructed, which works because MakeUnit is static.
	UnitTasksTest()
		: TreeTaskTest([]() -> Unit& { return MakeUnit("Self", {0, 0, 0}); })
		, target(MakeUnit("Target", {0, 0, 4}))
	{
	}

	static Unit& MakeUnit(const std::string& name, Vector3 at)
	{
		SceneObject& object = SceneObject::Create(name);
		object.GetTransform().SetPosition(at);
		ZarnokProtocol::VitalityData data;
		data.maxHealth = 100;
		data.currentHealth = 100;
		object.AddComponent<VitalityComponent>().Setup(data);
		Unit& unit = object.AddComponent<Unit>();
		// The unit has its own position besides the one in the transform, and the movement tests
		// compare against this one.
		unit.position = at;
		unit.forward = {0, 0, 1};
		return unit;
	}
	Unit& target;
};

TEST_F(UnitTasksTest, HealthConditionsCompareTheFractionStrictlyAndFailWithoutATarget)
{
	// Run hands the task to the tree and returns a reference to it, so its settings can still be
	// changed between ticks.
	IsMyHealthLowerThan& mine = Run(std::make_unique<IsMyHealthLowerThan>());
	mine.healthFactor = 0.5f;
	EXPECT_EQ(Tick(), TaskStatus::Failure) << "full health";
	self.Vitality()->SetCurrentHealth(50);
	EXPECT_EQ(Tick(), TaskStatus::Failure) << "half is not below half";
	self.Vitality()->SetCurrentHealth(49);
	EXPECT_EQ(Tick(), TaskStatus::Success);

	IsTargetHealthLowerThan& theirs = Run(std::make_unique<IsTargetHealthLowerThan>());
	theirs.healthFactor = 0.3f;
	// Health is lowered to 0.2 before a target is set, so the failure that follows can come from
	// nothing but the missing target.
	target.Vitality()->SetCurrentHealth(20);
	EXPECT_EQ(Tick(), TaskStatus::Failure) << "no target";
	tree.currentTargetData.Target = target;
	EXPECT_EQ(Tick(), TaskStatus::Success);
	// 30 of 100 equals the factor of 0.3, and equal is not lower.
	target.Vitality()->SetCurrentHealth(30);
	EXPECT_EQ(Tick(), TaskStatus::Failure);

	Run(std::make_unique<AmIInTheBush>());
	EXPECT_EQ(Tick(), TaskStatus::Failure);
	self.isInBush = true;
	EXPECT_EQ(Tick(), TaskStatus::Success);
}

TEST_F(UnitTasksTest, TargetConditionsFollowTheTargetItsTypeSightAndRange)
{
	HasTarget& has = Run(std::make_unique<HasTarget>());
	EXPECT_EQ(Tick(), TaskStatus::Failure);
	tree.currentTargetData.Target = target;
	EXPECT_EQ(Tick(), TaskStatus::Success);
	// The mask has one bit for each unit assignment type. The default mask accepted this target a
	// moment ago, so the Mob bit is what excludes it.
	has.targetMask = 1 << static_cast<int>(ZarnokProtocol::UnitAssignmentType::Mob);
	EXPECT_EQ(Tick(), TaskStatus::Failure) << "a target of another type";

	CanSeeTarget& sees = Run(std::make_unique<CanSeeTarget>());
	EXPECT_EQ(Tick(), TaskStatus::Failure);
	tree.currentTargetData.isVisible = true;
	EXPECT_EQ(Tick(), TaskStatus::Success);
	// An empty mask matches no type, even with the target in sight.
	sees.targetMask = 0;
	EXPECT_EQ(Tick(), TaskStatus::Failure);

	IsInRange& range = Run(std::make_unique<IsInRange>());
	// The target stands 4 m away and the comparison is strict, so 4.0 fails and 4.01 succeeds.
	range.range = 4.0f;
	EXPECT_EQ(Tick(), TaskStatus::Failure) << "exactly at range";
	range.range = 4.01f;
	EXPECT_EQ(Tick(), TaskStatus::Success);

	DamageInfoValidated death;
	death.Target = target.Vitality();
	target.Vitality()->ApplyValidatedDamage(death);
	// A fresh task with the default mask, which accepted this target at the top of the test. The
	// reference is still set, so it is the death that makes the difference.
	Run(std::make_unique<HasTarget>());
	EXPECT_EQ(Tick(), TaskStatus::Failure) << "a dead target";
}

TEST_F(UnitTasksTest, MoveToSlowsDownAsItsTimeoutRunsOutAndFailsAtIt)
{
	auto task = std::make_unique<MoveTo>();
	task->movementType = static_cast<int>(MovementType::LastTargetPos);
	task->startMoveSpeed = 0.2f;
	task->moveSpeed = 1.0f;
	task->accelerationTime = 2.0f;
	task->timeout = 5.0f;
	task->stopDistance = 0.5f;
	Run(std::move(task));
	tree.currentTargetData.LastTargetPosition = {0, 0, 4};
	// Quarter-second ticks: full speed while two seconds or more remain, then down towards the start speed.
	const float expected[] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,
	                          1.0f, 1.0f, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f};
	// With r seconds left, the throttle is 1 while r is at least 2, and below that 0.2 + 0.8 * r /
	// 2. Tick 12 leaves 2 s and gives 1.0, tick 13 leaves 1.75 s and gives 0.9, tick 19 leaves
	// 0.25 s and gives 0.3. Tick 20 uses up the five seconds and fails.
	for (float gaz : expected)
	{
		ASSERT_EQ(Tick(), TaskStatus::Running);
		EXPECT_NEAR(tree.movementData.Gaz, gaz, 1e-4f);
		EXPECT_EQ(tree.movementData.TargetPoint, Vector3(0, 0, 4));
		EXPECT_TRUE(tree.movementData.LookInMooveDirection);
	}
	EXPECT_EQ(Tick(), TaskStatus::Failure) << "five seconds of ticks";
	EXPECT_FALSE(tree.movementData.TargetPoint.has_value()) << "the request is cleared when the task ends";
	EXPECT_EQ(tree.movementData.Gaz, 0.0f);
	EXPECT_FALSE(tree.movementData.LookInMooveDirection);
}

TEST_F(UnitTasksTest, MoveToSucceedsOnArrivalAndRetreatsAwayFromTheLastSighting)
{
	auto task = std::make_unique<MoveTo>();
	task->movementType = static_cast<int>(MovementType::Retreat);
	MoveTo& retreat = Run(std::move(task));
	tree.currentTargetData.LastTargetPosition = {0, 0, 4};
	EXPECT_EQ(Tick(), TaskStatus::Running);
	// One metre from the unit, straight away from where the target was last seen.
	EXPECT_EQ(tree.movementData.TargetPoint, Vector3(0, 0, -1));
	// Set by hand, as no path is followed in this test; the task reads it on its next tick.
	tree.movementData.DestinationReached = true;
	EXPECT_EQ(Tick(), TaskStatus::Success);

	// The last sighting now coincides with the unit, which leaves no direction to flee in, so the
	// unit's own position becomes the goal. The task had succeeded, so the next tick starts it
	// again, and Running shows that the earlier arrival no longer counts.
	tree.currentTargetData.LastTargetPosition = self.position;
	retreat.movementType = static_cast<int>(MovementType::Retreat);
	EXPECT_EQ(Tick(), TaskStatus::Running);
	EXPECT_EQ(tree.movementData.TargetPoint, self.position) << "nowhere to retreat from";
}

TEST_F(UnitTasksTest, MoveToRefusesAMovementTypeItCannotServe)
{
	struct Case
	{
		const char* name;
		int movementType;
	};
	const Case cases[] = {{"no such type", 2}, {"an override that is not set", 12}};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		auto task = std::make_unique<MoveTo>();
		task->movementType = c.movementType;
		Run(std::move(task));
		// Created before the tick, so that it catches the exception logged while the task starts.
		platform::core::LogCapture capture;
		EXPECT_EQ(Tick(), TaskStatus::Failure);
		EXPECT_GE(capture.Count(platform::core::LogLevel::Exception), 1u);
		EXPECT_FALSE(tree.movementData.TargetPoint.has_value());
	}
	// The override names no target unit; its position is enough to move to.
	tree.targetOverride = AITargetData{nullptr, {3, 0, 3}, 0.0f, false};
	auto task = std::make_unique<MoveTo>();
	task->movementType = static_cast<int>(MovementType::TargetOverride);
	Run(std::move(task));
	EXPECT_EQ(Tick(), TaskStatus::Running);
	EXPECT_EQ(tree.movementData.TargetPoint, Vector3(3, 0, 3));
}

TEST_F(UnitTasksTest, HearedSomethingWeighsTheRememberedNoisesOfItsMask)
{
	// The component sits on the tree's own object, where the tasks look for it. It is not set up,
	// since the tests write its memory themselves.
	UnitHearing& hearing = tree.Object().AddComponent<UnitHearing>();
	// The last two numbers are priority and weight: a shot weighs 5 here and steps weigh 20.
	const auto shot = AIHearingData{{1, 0, 1}, 0.0f, NoiseType::Shot, 0, 5};
	const auto steps = AIHearingData{{1, 0, 1}, 0.0f, NoiseType::Steps, 0, 20};
	struct Case
	{
		const char* name;
		NoiseType mask;
		int threshold;
		std::vector<AIHearingData> heard;
		TaskStatus expected;
	};
	// The weights of the noises matching the mask are summed and must reach the threshold; a mask
	// of Nothing accepts any noise. Two shots make 5 + 5 = 10, and shot and steps together 5 + 20
	// = 25. With a threshold of 0 an empty memory is enough.
	const Case cases[] = {
		{"any noise, nothing heard", NoiseType::Nothing, 1, {}, TaskStatus::Failure},
		{"any noise, something heard", NoiseType::Nothing, 1, {steps}, TaskStatus::Success},
		{"any noise, no threshold", NoiseType::Nothing, 0, {}, TaskStatus::Success},
		{"two shots reach the threshold", NoiseType::Shot, 10, {shot, shot}, TaskStatus::Success},
		{"one shot does not", NoiseType::Shot, 10, {shot}, TaskStatus::Failure},
		{"steps are not shots", NoiseType::Shot, 10, {shot, steps}, TaskStatus::Failure},
		{"a mask of both", static_cast<NoiseType>(2 | 128), 25, {shot, steps}, TaskStatus::Success},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		hearing.hearingData = c.heard;
		auto task = std::make_unique<HearedSomething>();
		task->noiseMask = static_cast<int>(c.mask);
		task->noiseWeightThreshold = c.threshold;
		Run(std::move(task));
		EXPECT_EQ(Tick(), c.expected);
	}
}

TEST_F(UnitTasksTest, MoveToANoiseGoesWhereTheLoudestWasHeardOrStays)
{
	UnitHearing& hearing = tree.Object().AddComponent<UnitHearing>();
	// The memory is kept with the highest priority in front, so the task can simply take the first
	// entry.
	hearing.hearingData = {{{6, 0, 2}, 0.0f, NoiseType::Shot, 3, 1}, {{-6, 0, 2}, 0.0f, NoiseType::Steps, 1, 1}};
	auto task = std::make_unique<MoveTo>();
	task->movementType = static_cast<int>(MovementType::NoisePos);
	Run(std::move(task));
	EXPECT_EQ(Tick(), TaskStatus::Running);
	EXPECT_EQ(tree.movementData.TargetPoint, Vector3(6, 0, 2)) << "the first of the memory";
	hearing.hearingData.clear();
	EXPECT_EQ(Tick(), TaskStatus::Running);
	EXPECT_EQ(tree.movementData.TargetPoint, Vector3(6, 0, 2)) << "chosen when the task started";

	// Ends the running task, so the next tick starts it afresh and it chooses its goal again, now
	// from an empty memory.
	tree.AbortAll();
	EXPECT_EQ(Tick(), TaskStatus::Running);
	EXPECT_EQ(tree.movementData.TargetPoint, self.position) << "nothing heard: the unit stays";
	tree.movementData.DestinationReached = true;
	EXPECT_EQ(Tick(), TaskStatus::Success);
}

TEST_F(UnitTasksTest, MoveToAnExtractionZoneFailsOnAMapWithoutZones)
{
	auto task = std::make_unique<MoveTo>();
	task->movementType = static_cast<int>(MovementType::ExtractionZone);
	Run(std::move(task));
	// Having no zone is a failure, unlike having no noise, where the unit stays where it is and
	// goes on running.
	EXPECT_EQ(Tick(), TaskStatus::Failure);
	EXPECT_FALSE(tree.movementData.TargetPoint.has_value());
	EXPECT_EQ(tree.GetClosestExtractionZone(), std::nullopt);
}

TEST(UnitHearingPriorities, ATableIsFoundByItsIdAndAMissingIdIsAnError)
{
	Definitions defs;
	// Two tables, the wanted one second in the first lookup, so picking by position instead of by
	// id would show.
	defs.AINoisePriorityDefs = {{"Shot", {2, 1}}, {"Step", {1}}};
	EXPECT_EQ(UnitHearing::NoisePrioritiesOf(defs, "Step"), std::vector<int>{1});
	EXPECT_EQ(UnitHearing::NoisePrioritiesOf(defs, "Shot"), (std::vector<int>{2, 1}));
	// A try block rather than EXPECT_THROW, because the message is checked too. Without an
	// exception ADD_FAILURE reports it.
	try
	{
		UnitHearing::NoisePrioritiesOf(defs, "Scream");
		ADD_FAILURE() << "no error";
	}
	catch (const std::runtime_error& error)
	{
		EXPECT_STREQ(error.what(), "Missing def of type 'AINoisePriorityDef' matching id 'Scream'!");
	}
}

} // namespace
} // namespace Zarnok
