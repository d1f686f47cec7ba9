/*
 * Tests small tasks that set where a unit looks, move it for a while or answer a question about
 * its surroundings. Each test installs a task with Run, changes the unit, the target or the tree,
 * and compares the status of the next Tick. The tasks' time comes from the seconds given to Tick,
 * so durations are checked by counting ticks. The conditions are evaluated again on each tick, so
 * one installed task can be tried in several situations.
 */
#include "match/ai/behaviour/LookTasks.h"

#include "libs/utils/LayerInfo.h"
#include "match/ai/behaviour/MobTasks.h"
#include "match/ai/behaviour/TargetConditions.h"
#include "match/ai/behaviour/UnitConditions.h"
#include "match/world/Unit.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "tests/match/ai/behaviour/TreeTaskTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Zarnok
{
namespace
{

using platform::bt::TaskStatus;
using platform::core::SceneObject;
using platform::math::Vector3;

/// A unit at the origin facing +z with a manual tree, and a target 4 m ahead.
class LookTasksTest : public AiTest::TreeTaskTest
{
protected:
	// The base class gets a function that makes its unit. MakeUnit is static, so it can be called
	// while this object is still being built.
	LookTasksTest()
		: TreeTaskTest(
			  []() -> Unit& {
				  return MakeUnit("Self", {0, 0, 0});
			  })
		, target(MakeUnit("Target", {0, 0, 4}))
	{
	}

	static Unit& MakeUnit(const char* name, Vector3 at)
	{
		SceneObject& object = SceneObject::Create(name);
		object.GetTransform().SetPosition(at);
		Unit& unit = object.AddComponent<Unit>();
		// The unit has its own position and facing beside the transform. Both places are set
		// alike, so a task may read either one.
		unit.position = at;
		unit.forward = {0, 0, 1};
		return unit;
	}
	/// The statuses of count ticks of frame seconds each.
	std::vector<TaskStatus> Ticks(int count, double frame)
	{
		std::vector<TaskStatus> statuses;
		for (int tick = 0; tick < count; ++tick)
		{
			statuses.push_back(Tick(frame));
		}
		return statuses;
	}

	Unit& target;
};

// A tutorial story whose flags the test sets directly.
class Story final : public ITutorialStory
{
public:
	int32_t StoryFlags() const override { return flags; }
	int32_t flags = 0;
};

TEST_F(LookTasksTest, LookAtSetsWhereTheTreeLooksAndHowFastItTurnsThenSucceeds)
{
	auto look = std::make_unique<LookAt>();
	look->movementType = static_cast<int>(MovementType::NoisePos);
	look->rotationDampingFactor = 0.4f;
	Run(std::move(look));
	EXPECT_EQ(Tick(), TaskStatus::Success);
	EXPECT_EQ(tree.lookAtMovementType, MovementType::NoisePos);
	EXPECT_FLOAT_EQ(tree.movementData.RotationDampingFactor, 0.4f);
}

TEST_F(LookTasksTest, LookAroundGlancesItsCountOfTimesOneDurationApart)
{
	// duration 1 s in quarter-second ticks: a glance after the timer runs below 0, success once none is left.
	auto glances = std::make_unique<LookAround>();
	glances->duration = 1.0f;
	glances->directionsCount = 2.0f;
	Run(std::move(glances));
	// Quarter seconds add up exactly, so four ticks bring the 1 s timer to 0, which is not yet
	// below 0, and a glance needs a fifth. Two glances thus take more than the eight ticks of two
	// plain seconds, and Success comes on the twelfth.
	std::vector<TaskStatus> expected(11, TaskStatus::Running);
	expected.push_back(TaskStatus::Success);
	EXPECT_EQ(Ticks(12, 0.25), expected);

	auto none = std::make_unique<LookAround>();
	// With no glances to make, the task does not wait out a duration first.
	none->directionsCount = 0.0f;
	Run(std::move(none));
	EXPECT_EQ(Tick(), TaskStatus::Success) << "no glance to make";
}

TEST_F(LookTasksTest, MoveInDirectionWalksAlongZEachStartTheOtherWayForHalfASecondToTwo)
{
	std::vector<float> directions;
	for (int start = 0; start < 2; ++start)
	{
		// The sign is shared by all tasks of this type and turns at each start. It has to be read
		// before the task runs, and the test cannot assume which way comes first.
		const int sign = MoveInDirection::NextSign();
		Run(std::make_unique<MoveInDirection>());
		int ticks = 0;
		TaskStatus status = TaskStatus::Running;
		// The cap of 20 ticks of 0.1 s is the longest walk allowed, 2 s, and it also ends the loop
		// if the task does not finish.
		while (status == TaskStatus::Running && ticks < 20)
		{
			status = Tick(0.1);
			++ticks;
			// This holds on the last tick too: the task leaves its target point in place when it
			// succeeds.
			ASSERT_TRUE(tree.movementData.TargetPoint.has_value());
			EXPECT_EQ(*tree.movementData.TargetPoint, Vector3(0.0f, 0.0f, static_cast<float>(sign)));
		}
		EXPECT_EQ(status, TaskStatus::Success);
		EXPECT_GE(ticks, 5) << "at least half a second";
		EXPECT_LE(ticks, 20) << "at most two seconds";
		EXPECT_TRUE(tree.movementData.LookInMooveDirection);
		EXPECT_FLOAT_EQ(tree.movementData.Gaz, 1.0f);
		directions.push_back(tree.movementData.TargetPoint->z);
	}
	EXPECT_EQ(directions[0], -directions[1]) << "the other way each start";
}

TEST_F(LookTasksTest, HasObstacleSeesTerrainWithinItsRangeStraightAhead)
{
	auto probe = std::make_unique<HasObstacle>();
	probe->checkRange = 3.0f;
	Run(std::move(probe));
	EXPECT_EQ(Tick(), TaskStatus::Failure) << "open ground";
	SceneObject& wall = SceneObject::Create("Wall");
	// The probe looks for terrain, so the wall has to be on that layer to be seen.
	wall.SetLayer(LayerInfo::Terrain().index);
	wall.GetTransform().SetPosition({0, 0, 5});
	wall.AddComponent<platform::physics::BoxCollider>().SetSize({4, 2, 1});
	EXPECT_EQ(Tick(), TaskStatus::Failure) << "4.5 m ahead is beyond reach";
	// The wall is 1 m thick, so its near face is now 2 m ahead, inside the 3 m range. Before, it
	// was at 4.5 m.
	wall.GetTransform().SetPosition({0, 0, 2.5f});
	EXPECT_EQ(Tick(), TaskStatus::Success);
	// The wall covers z from 2 to 3, so a probe from the origin along x passes it by.
	self.forward = {1, 0, 0};
	EXPECT_EQ(Tick(), TaskStatus::Failure) << "not ahead any more";
}

TEST_F(LookTasksTest, IsAimingTargetTakesTheTargetWithinTheMarginOfTheFacing)
{
	auto aim = std::make_unique<IsAimingTarget>();
	aim->angularMargin = 10.0f;
	// Run returns the installed task, which lets the margin and the mask be changed without
	// starting a new one.
	IsAimingTarget& aiming = Run(std::move(aim));
	EXPECT_EQ(Tick(), TaskStatus::Failure) << "no target";
	tree.currentTargetData.Target = target;
	EXPECT_EQ(Tick(), TaskStatus::Success) << "straight ahead";
	// One metre aside at 4 m ahead is atan(1/4), about 14 degrees: outside the margin of 10 and
	// inside the later one of 15.
	target.GetTransform().SetPosition({1, 0, 4});
	EXPECT_EQ(Tick(), TaskStatus::Failure) << "14 degrees off";
	aiming.angularMargin = 15.0f;
	EXPECT_EQ(Tick(), TaskStatus::Success);
	// The mask has one bit for each assignment type. The angle still fits, so the failure comes
	// from the type alone.
	aiming.targetMask = 1 << static_cast<int>(ZarnokProtocol::UnitAssignmentType::BotPlayer);
	EXPECT_EQ(Tick(), TaskStatus::Failure) << "a target of another type";
}

TEST_F(LookTasksTest, TutorialFlagCheckReadsTheRunningTutorialsStory)
{
	auto check = std::make_unique<TutorialFlagCheck>();
	check->flag = 512 | 1024;
	Run(std::move(check));
	EXPECT_EQ(Tick(), TaskStatus::Failure) << "no tutorial running";
	Story story;
	tree.SetTutorial(&story);
	story.flags = 1 | 2;
	EXPECT_EQ(Tick(), TaskStatus::Failure);
	// One of the wanted flags is enough: 1 | 1024 shares the bit 1024 with 512 | 1024, while 1 | 2
	// above shares none.
	story.flags = 1 | 1024;
	EXPECT_EQ(Tick(), TaskStatus::Success);
	// The story is a local object, so the tree must let go of it before the test returns.
	tree.SetTutorial(nullptr);
}

TEST_F(LookTasksTest, AUnitWithoutBackpackIsNotFullAndWanderOnNavmeshDoesNothing)
{
	Run(std::make_unique<IsBackPackFull>());
	EXPECT_EQ(Tick(), TaskStatus::Failure);
	// This task reports Success but leaves both the target point and the look direction unset.
	Run(std::make_unique<WanderOnNavmesh>());
	EXPECT_EQ(Tick(), TaskStatus::Success);
	EXPECT_FALSE(tree.movementData.TargetPoint.has_value());
	EXPECT_FALSE(tree.lookAtMovementType.has_value());
}

} // namespace
} // namespace Zarnok
