/*
 * Exercises the manager that rolls the daily quests and keeps the complete-all quest in step with
 * the others, over a test profile and a clock moved by hand. StartScene stands for a load of the
 * meta scene: it replaces the manager, hands it the clock and runs one frame. The tests then read
 * the quest states from the module and compare the number of commands sent before and after an
 * action. The service container is global, so the fixture installs a fresh one at both ends of a
 * test.
 */
#include "platform/core/EngineObject.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/Ticks.h"
#include "shared_logic/engine/core/SharedLogicCommand.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "tests/fixtures/ui/ManualClock.h"
#include "tests/fixtures/ui/ProfileWorld.h"
#include "ui/framework/RecordingGui.h"
#include "ui/meta/daily/MetaDailyQuestsManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Zarnok::UI::testing
{
namespace
{

namespace M = TavrikLib::SharedLogic::Modules;
using platform::runtime::TicksPerDay;
using platform::runtime::TicksPerHour;

/// A new player's profile with the manager on a hand-moved clock; the meta scene "starts" on Start().
class MetaDailyQuestsManagerTest : public ::testing::Test
{
protected:
	MetaDailyQuestsManagerTest()
	{
		// The new container has to be in place before world.Register fills it; swapping it
		// afterwards would drop those registrations.
		DependencyInjectionCore::ContainerHolder::SetContainer(std::make_unique<DependencyInjectionCore::Container>());
		auto& container = DependencyInjectionCore::ContainerHolder::Container();
		container.IgnoreResolveErrors = true;
		world.Register(container, std::make_shared<RecordingGui>());
	}
	~MetaDailyQuestsManagerTest() override
	{
		// Keeps this test's registrations from reaching the next test. A destructor body runs
		// before the members are destroyed, so world, clock and app still exist here.
		DependencyInjectionCore::ContainerHolder::SetContainer(std::make_unique<DependencyInjectionCore::Container>());
	}

	/// The meta scene loads: a new manager runs its first frame.
	MetaDailyQuestsManager& StartScene()
	{
		// The previous manager goes first, so that a leftover one cannot answer the same events
		// and add to the command count.
		if (manager != nullptr)
		{
			platform::core::EngineObject::DestroyNow(manager->Object());
		}
		auto& object = platform::core::SceneObject::Create("DailyQuests");
		// The object stays inactive while the component is added, which leaves time to set the
		// clock and the timestamp. Activating it and stepping one frame then lets the manager
		// start with both in place.
		object.SetActive(false);
		manager = &object.AddComponent<MetaDailyQuestsManager>();
		manager->SetClock(clock);
		// Commands are stamped with the server time, as the command processor stamps them.
		world.executor.Timestamp = clock != nullptr ? clock->Ticks : ClockStart;
		object.SetActive(true);
		app.Step();
		return *manager;
	}
	M::DailyQuestsModule& Quests() { return world.Module<M::DailyQuestsModule>(); }
	// The state holds an id and progress but the type comes from the definitions, so the id must
	// be one they contain.
	Zarnok::DailyQuestType TypeOf(const M::DailyQuestState& quest) const
	{
		return (*world.definitions->DailyQuestDefDict.Find(*quest.id))->Type;
	}
	int32_t TargetOf(const M::DailyQuestState& quest) const
	{
		return (*world.definitions->DailyQuestDefDict.Find(*quest.id))->TargetPoints;
	}
	// Returns a copy, so the result is a snapshot: call it again after a command to see new
	// progress. It throws when the roll has no such quest, which fails the test with that reason.
	M::DailyQuestState CompleteAll()
	{
		for (const M::DailyQuestState& quest : Quests().QuestsStates())
		{
			if (TypeOf(quest) == Zarnok::DailyQuestType::CompleteAll)
			{
				return quest;
			}
		}
		throw std::runtime_error("no complete-all quest");
	}
	// Copies in roll order, so the ids and the starting progress stay readable while the module's
	// own states change.
	std::vector<M::DailyQuestState> GeneralQuests()
	{
		std::vector<M::DailyQuestState> general;
		std::copy_if(Quests().QuestsStates().begin(), Quests().QuestsStates().end(), std::back_inserter(general),
		             [this](const M::DailyQuestState& quest)
		             { return TypeOf(quest) != Zarnok::DailyQuestType::CompleteAll; });
		return general;
	}

	// Members are built in this order and destroyed in reverse, so app exists before world and
	// outlives it.
	platform::core::HeadlessApp app;
	ProfileWorld world;
	std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
	// Borrowed from its scene object. A test that destroys the manager must also reset this to
	// null, or the next StartScene would destroy it again.
	MetaDailyQuestsManager* manager = nullptr;
};

TEST_F(MetaDailyQuestsManagerTest, QuestsRollOncePerCalendarDayWhenTheSceneStarts)
{
	ASSERT_TRUE(Quests().QuestsStates().empty());
	StartScene();
	EXPECT_EQ(world.Commands(), 1) << "a new profile's first start rolls";
	ASSERT_EQ(Quests().QuestsStates().size(), 4u);
	EXPECT_EQ(GeneralQuests().size(), 3u);
	EXPECT_FALSE(Quests().QuestsInspected());
	// A copy, not a reference, so that the second start has something unchanged to be compared
	// with.
	const std::vector<M::DailyQuestState> rolled = Quests().QuestsStates();

	clock->Ticks += 15 * TicksPerHour; // 23:00 the same day
	StartScene();
	EXPECT_EQ(world.Commands(), 1) << "the same calendar day keeps its quests";
	EXPECT_EQ(Quests().QuestsStates(), rolled);

	// Only 17 hours have passed since the first roll (15 + 2), so a rule of 24 elapsed hours would
	// not roll here. The change of date is what counts.
	clock->Ticks += 2 * TicksPerHour; // 01:00 the next day
	StartScene();
	EXPECT_EQ(world.Commands(), 2) << "past midnight the next start rolls";
	EXPECT_EQ(Quests().LastRollDateTime()->Ticks(), clock->Ticks);
}

TEST_F(MetaDailyQuestsManagerTest, TheCompleteAllQuestFollowsTheOtherQuestsCompleted)
{
	StartScene();
	const std::vector<M::DailyQuestState> general = GeneralQuests();
	ASSERT_EQ(CompleteAll().progressPoints, 0);

	// Two of the three general quests are finished, so complete-all goes from 0 to 1 to 2 and
	// stays incomplete. Each pass costs two commands: the score itself, then the manager's answer
	// for the difference, 1 - 0 and later 2 - 1.
	for (std::size_t index = 0; index < 2; ++index)
	{
		const int32_t before = world.Commands();
		SharedLogicCommand::DailyQuestsModule::TryScoreQuest(general[index].id, TargetOf(general[index]));
		EXPECT_EQ(world.Commands() - before, 2) << "the score, then one complete-all score for the difference";
		EXPECT_EQ(CompleteAll().progressPoints, static_cast<int32_t>(index + 1));
	}
	EXPECT_FALSE(CompleteAll().isComplete);

	// A restarted manager must not count the two finished quests a second time; if it did, an
	// extra command would show here.
	const int32_t before = world.Commands();
	StartScene();
	EXPECT_EQ(world.Commands(), before) << "already in step: no command on the next start";
}

TEST_F(MetaDailyQuestsManagerTest, MetaScoringReachesOnlyTheQuestsOfItsType)
{
	StartScene();
	const std::vector<M::DailyQuestState> general = GeneralQuests();
	// Uses the type the roll put first, so the test does not depend on what was rolled.
	const Zarnok::DailyQuestType scored = TypeOf(general[0]);
	const int32_t before = world.Commands();
	manager->TryScoreQuests(scored, 1);
	int32_t matching = 0;
	for (const M::DailyQuestState& quest : Quests().QuestsStates())
	{
		const bool ofType = TypeOf(quest) == scored;
		// A bool adds 0 or 1, so matching ends as the number of rolled quests of the scored type.
		matching += ofType;
		EXPECT_EQ(quest.progressPoints > 0, ofType) << *quest.id;
	}
	EXPECT_GE(world.Commands() - before, matching) << "one score per quest of the type";

	// A crafted item scores the craft quests (none of them, when the roll has none).
	const std::vector<M::DailyQuestState> beforeCraft = Quests().QuestsStates();
	// Schedule queues the event, and raising the core's scheduled pass delivers it to the
	// listeners.
	world.Module<M::CraftModule>().OnItemCrafted.Schedule("crafted-item");
	world.core->OnExecuteScheduled().Raise();
	for (std::size_t index = 0; index < beforeCraft.size(); ++index)
	{
		const M::DailyQuestState& now = Quests().QuestsStates()[index];
		const bool isCraft = TypeOf(now) == Zarnok::DailyQuestType::Craft;
		// The subtraction binds tighter than the comparison, so this reads as (now - before) > 0.
		// Progress has to rise exactly on craft quests that were still open; one that was already
		// complete stays where it was.
		EXPECT_EQ(now.progressPoints - beforeCraft[index].progressPoints > 0, isCraft && !beforeCraft[index].isComplete)
			<< *now.id;
	}
}

TEST_F(MetaDailyQuestsManagerTest, WithoutAClockNothingRollsAndNoQuestsMeansNothingToKeepInStep)
{
	// Without a clock StartScene falls back to ClockStart for the command timestamp, so the world
	// stays usable while the manager has no date to roll for.
	clock = nullptr;
	StartScene();
	EXPECT_TRUE(Quests().QuestsStates().empty());
	EXPECT_EQ(world.Commands(), 0) << "no complete-all quest to score, and the start is not broken";
	EXPECT_EQ(DependencyInjectionCore::ContainerHolder::Container().Resolve<MetaDailyQuestsManager>().get(), manager);

	platform::core::EngineObject::DestroyNow(manager->Object());
	manager = nullptr;
	EXPECT_EQ(DependencyInjectionCore::ContainerHolder::Container().Resolve<MetaDailyQuestsManager>(), nullptr)
		<< "a destroyed manager leaves the container";
}

} // namespace
} // namespace Zarnok::UI::testing
