/*
 * Checks which behaviour trees AIManager runs in a given frame: a window of ten mob trees that
 * moves with the frame number, followed by the current tree of each live bot. Each test tree
 * writes its name into one shared list; TicksOf empties that list, runs one frame and returns it,
 * so a comparison covers both the choice of trees and their order. The last test steps the app
 * instead, to include the check for the master client.
 */
#include "match/ai/behaviour/AIManager.h"

#include "match/ai/behaviour/IBotBrain.h"
#include "match/ai/behaviour/UnitAiBehaviour.h"
#include "match/net/protocol/SharedRecords.h"
#include "match/world/Unit.h"
#include "match/world/VitalityComponent.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/SceneObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Zarnok
{
namespace
{

/// Writes its tree's name into a shared list each time it runs.
class RecordTick final : public platform::bt::Action
{
public:
	// Keeps a reference to the list, so the list has to outlive the tree that owns this action.
	RecordTick(std::string treeName, std::vector<std::string>& ticks) : name(std::move(treeName)), log(ticks) {}

protected:
	platform::bt::TaskStatus OnUpdate() override
	{
		log.push_back(name);
		return platform::bt::TaskStatus::Success;
	}

private:
	std::string name;
	std::vector<std::string>& log;
};

/// A bot controller whose current tree the test picks.
class TestBrain final : public platform::core::Component, public IBotBrain
{
public:
	UnitAiBehaviour* CurrentBehaviour() const override { return current; }
	bool HasBehaviourOverride() const override { return false; }
	void SetBehaviourOverride(UnitAiBehaviour& standIn) override { current = &standIn; }
	UnitAiBehaviour* current = nullptr;
};

class AIManagerTest : public ::testing::Test
{
protected:
	AIManagerTest() : manager(platform::core::SceneObject::Create("AI").AddComponent<AIManager>()) {}

	UnitAiBehaviour& MakeTree(const std::string& name)
	{
		auto& tree = platform::core::SceneObject::Create(name).AddComponent<UnitAiBehaviour>();
		tree.SetRoot(std::make_unique<RecordTick>(name, ticks));
		return tree;
	}
	// Names each tree by its place in the order of adding, so expected results can be written as
	// lists of indices.
	std::vector<UnitAiBehaviour*> AddMobs(int count)
	{
		std::vector<UnitAiBehaviour*> trees;
		for (int i = 0; i < count; ++i)
		{
			trees.push_back(&MakeTree(std::to_string(i)));
			manager.AddMob(*trees.back());
		}
		return trees;
	}
	/// A live bot whose brain thinks with a tree named name.
	struct Bot
	{
		Unit* unit;
		TestBrain* brain;
	};
	Bot MakeBot(const std::string& name)
	{
		auto& object = platform::core::SceneObject::Create("Bot " + name);
		auto& vitality = object.AddComponent<VitalityComponent>();
		ZarnokProtocol::VitalityData data;
		// Full health makes the bot count as live; the manager drops a bot whose health is 0.
		data.maxHealth = 100;
		data.currentHealth = 100;
		vitality.Setup(data);
		Unit& unit = object.AddComponent<Unit>();
		TestBrain& brain = object.AddComponent<TestBrain>();
		brain.current = &MakeTree(name);
		manager.AddBot(unit, brain);
		return {&unit, &brain};
	}
	// Passes the frame number straight to the manager, so a test can pick any position of the
	// window without stepping the app.
	std::vector<std::string> TicksOf(int frame)
	{
		ticks.clear();
		manager.TickBehaviours(frame);
		return ticks;
	}
	static std::vector<std::string> Names(std::initializer_list<int> indices)
	{
		std::vector<std::string> names;
		for (int index : indices)
		{
			names.push_back(std::to_string(index));
		}
		return names;
	}

	// Members are built in this order and destroyed in reverse: the list outlives the app and so
	// the trees that write to it, and the app exists before the manager's scene object is created.
	std::vector<std::string> ticks;
	platform::core::HeadlessApp app;
	AIManager& manager;
};

// The window starts at frame times ten, modulo the number of mobs, and holds at most one run of
// each tree. With 7 mobs in frame 5 it starts at 50 mod 7 = 1 and runs 1 to 6, then 0; with 25
// mobs in frame 2 it starts at 20 and wraps to 0 after 24.
TEST_F(AIManagerTest, TheMobWindowMovesTenTreesAFrameAndWraps)
{
	struct Case
	{
		int mobs;
		int frame;
		std::vector<std::string> expected;
	};
	const Case cases[] = {
		{0, 0, {}},
		{7, 0, Names({0, 1, 2, 3, 4, 5, 6})},
		{7, 5, Names({1, 2, 3, 4, 5, 6, 0})},
		{25, 0, Names({0, 1, 2, 3, 4, 5, 6, 7, 8, 9})},
		{25, 1, Names({10, 11, 12, 13, 14, 15, 16, 17, 18, 19})},
		{25, 2, Names({20, 21, 22, 23, 24, 0, 1, 2, 3, 4})},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(std::to_string(c.mobs) + " mobs, frame " + std::to_string(c.frame));
		std::vector<UnitAiBehaviour*> trees = AddMobs(c.mobs);
		EXPECT_EQ(TicksOf(c.frame), c.expected);
		// One manager serves all the cases, so its list is emptied before the next case adds its
		// own mobs.
		for (UnitAiBehaviour* tree : trees)
		{
			manager.RemoveMob(*tree);
		}
		EXPECT_EQ(manager.MobCount(), 0u);
	}
}

TEST_F(AIManagerTest, AnInactiveMobUsesItsSlotWithoutThinking)
{
	std::vector<UnitAiBehaviour*> trees = AddMobs(12);
	trees[3]->SetEnabled(false);
	trees[5]->Object().SetActive(false);
	// The window still covers slots 0 to 9, and 3 and 5 are not made up for by 10 and 11. In frame
	// 1 it starts at 10 and wraps round to 7, skipping the same two.
	EXPECT_EQ(TicksOf(0), Names({0, 1, 2, 4, 6, 7, 8, 9}));
	EXPECT_EQ(TicksOf(1), Names({10, 11, 0, 1, 2, 4, 6, 7}));
}

TEST_F(AIManagerTest, DestroyedMobTreesLeaveTheListAndTheWindowCountsWhatIsLeft)
{
	std::vector<UnitAiBehaviour*> trees = AddMobs(11);
	// Adding a tree that is already listed changes nothing, so the count stays at 11.
	manager.AddMob(*trees[0]);
	EXPECT_EQ(manager.MobCount(), 11u);
	platform::core::EngineObject::DestroyNow(trees[10]->Object());
	// With ten trees left, frame 1 starts at 10 mod 10 = 0; had the destroyed tree still been
	// counted, it would start at slot 10.
	EXPECT_EQ(TicksOf(1), Names({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
	EXPECT_EQ(manager.MobCount(), 10u);
}

TEST_F(AIManagerTest, BotsThinkEveryFrameWithTheirCurrentTreeUntilTheyDie)
{
	AddMobs(12);
	Bot first = MakeBot("first");
	Bot second = MakeBot("second");
	// Bots run after the mob window, in the order they were added, and take none of its ten
	// places.
	EXPECT_EQ(TicksOf(0),
	          (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "first", "second"}));

	UnitAiBehaviour& override = MakeTree("override");
	first.brain->current = &override;
	std::vector<std::string> frame = TicksOf(1);
	ASSERT_GE(frame.size(), 2u);
	EXPECT_EQ(std::vector<std::string>(frame.end() - 2, frame.end()), (std::vector<std::string>{"override", "second"}));

	// The bot's tree goes with its death: the bot is dropped, not ticked through a dead tree.
	DamageInfoValidated death;
	// The unit is dead before its tree is destroyed and the brain's pointer cleared, so the next
	// tick has to drop the bot by its health without needing a tree.
	death.Target = first.unit->Vitality();
	death.TargetHealth = 0;
	first.unit->Vitality()->ApplyValidatedDamage(death);
	platform::core::EngineObject::DestroyNow(override.Object());
	first.brain->current = nullptr;
	frame = TicksOf(2);
	EXPECT_EQ(frame.back(), "second");
	EXPECT_EQ(manager.BotCount(), 1u);

	// This bot is still alive, so here it is the destroyed object that removes it from the list.
	// The ten names left are the mob window alone.
	platform::core::EngineObject::DestroyNow(second.brain->Object());
	frame = TicksOf(3);
	EXPECT_EQ(manager.BotCount(), 0u);
	EXPECT_EQ(frame.size(), 10u);
}

TEST_F(AIManagerTest, OnlyTheMasterClientRunsTheTreesEachFrame)
{
	AddMobs(2);
	bool master = false;
	// The callback reads the local variable by reference, so changing that variable later changes
	// the answer without another Initialize.
	manager.Initialize([&] { return master; });
	app.Step();
	EXPECT_TRUE(ticks.empty());
	master = true;
	app.Step();
	// With two mobs, ten times any frame number is even, so the window starts at 0 whatever frame
	// the app is in.
	EXPECT_EQ(ticks, Names({0, 1}));
}

} // namespace
} // namespace Zarnok
