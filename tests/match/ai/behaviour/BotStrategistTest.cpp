#include "match/ai/behaviour/AIManager.h"
#include "match/ai/behaviour/AiTaskTypes.h"
#include "match/ai/behaviour/BotController.h"
#include "match/ai/behaviour/BotStrategist.h"
#include "match/ai/behaviour/UnitAiBehaviour.h"
#include "match/world/NavigationGraph.h"
#include "match/world/Unit.h"
#include "match/world/UnitsManager.h"
#include "match/world/VitalityComponent.h"
#include "platform/bt/TreeTemplate.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "tests/match/ai/behaviour/FlatFloorRoom.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Zarnok
{
namespace
{

using platform::math::Vector3;

/// On the master's peer, hero A is a bot with its own fight tree and hero B the human player the strategist
/// watches, 5 m in front of A.
class BotStrategistTest : public AiTest::FlatFloorRoom
{
protected:
	void SetUp() override
	{
		FlatFloorRoom::SetUp();
		PlaceBInFrontOfA(5.0f);
		room.PeerAt(0).Activate();
		// With these three off, lastBotStanding is the one scenario left, which Only depends on. A
		// test that needs another one enables it before Start.
		config.tooMuchLoot.enabled = false;
		config.extraction.enabled = false;
		config.tooManyEnemies.enabled = false;
		config.lastBotStanding.behaviourTreeOverride = "BehaviorTrees/BotHuntPlayer";
		config.lastBotStanding.radius = 50.0f;
		config.lastBotStanding.maxKillsToTrigger = 5;
	}

	/// Makes the AI with the strategist over peer 0's units, A as its bot and B as its player.
	void Start(const NavigationGraph* graph = nullptr)
	{
		room.PeerAt(0).Activate();
		Unit& bot = UnitOn(0, heroA);
		own = &platform::core::SceneObject::Create("Own", &bot.Object()).AddComponent<UnitAiBehaviour>();
		own->Setup(bot, *room.PeerAt(0).Units);
		ASSERT_TRUE(own->LoadTemplate("BehaviorTrees/BotFight"));
		brain = &bot.Object().AddComponent<BotController>();
		// The bot gets its own tree before the manager knows it, so there is something to return
		// to when an override ends.
		brain->SetBehaviour(*own);
		ai = &platform::core::SceneObject::Create("AI").AddComponent<AIManager>();
		ai->Initialize([this] { return room.PeerAt(0).Client.IsMasterClient(); });
		ai->EnableStrategist(config, *room.PeerAt(0).Units, graph,
		                     [this](Unit& unit, const std::string& path) -> UnitAiBehaviour*
		                     {
			                     auto& tree = platform::core::SceneObject::Create("Override", &unit.Object())
			                                      .AddComponent<UnitAiBehaviour>();
			                     tree.Setup(unit, *room.PeerAt(0).Units);
			                     return tree.LoadTemplate(path) ? &tree : nullptr;
		                     });
		ai->AddBot(bot, *brain);
		ai->AddPlayer(UnitOn(0, heroB));
	}

	// Fetches the player's single scenario anew at each call, because enabling the strategist
	// again replaces the scenarios.
	const Scenario& Only()
	{
		const std::vector<const Scenario*> scenarios = ai->Strategist()->ScenariosOf(player());
		EXPECT_EQ(scenarios.size(), 1u);
		return *scenarios.front();
	}
	Unit& player() { return *room.PeerAt(0).Units->TryGetUnit(heroB); }

	BotStrategistConfig config;
	AIManager* ai = nullptr;
	BotController* brain = nullptr;
	UnitAiBehaviour* own = nullptr;
};

TEST_F(BotStrategistTest, ATriggeredScenarioSendsTheNearestFreeBotAfterThePlayerOnce)
{
	Start();
	room.RunFrame(0.02f);
	EXPECT_EQ(Only().status, ScenarioTriggerStatus::Triggered);
	ASSERT_TRUE(brain->HasBehaviourOverride());
	UnitAiBehaviour* hunt = brain->CurrentBehaviour();
	ASSERT_NE(hunt, own);
	ASSERT_TRUE(hunt->targetOverride.has_value());
	EXPECT_LT((hunt->targetOverride->LastTargetPosition - player().GetTransform().Position()).Magnitude(), 0.01f);
	// The bot is well within 100 m, so only its override can keep it from being found.
	EXPECT_EQ(ai->GetClosestBot(player().GetTransform().Position(), 100.0f), nullptr) << "the bot is busy now";

	// Ends the override by hand. The scenario's conditions haven't changed, so the next frame
	// would send the bot off again if the Triggered status didn't prevent it.
	brain->RemoveOverride();
	room.RunFrame(0.02f);
	EXPECT_EQ(brain->CurrentBehaviour(), own) << "the bot's own tree returns";
	EXPECT_EQ(ai->GetClosestBot(player().GetTransform().Position(), 100.0f), &UnitOn(0, heroA));
	EXPECT_FALSE(brain->HasBehaviourOverride()) << "a triggered scenario never triggers again";
}

TEST_F(BotStrategistTest, AFailedDrawIsFinalAndABotOutOfReachKeepsTheScenarioAwaiting)
{
	// The conditions hold, but the bot at 5 m is outside 4 m. Nothing has been decided yet, so the
	// scenario may try again in a later frame.
	config.lastBotStanding.radius = 4.0f;
	Start();
	room.RunFrame(0.02f);
	EXPECT_EQ(Only().status, ScenarioTriggerStatus::Awaiting) << "the bot is 5 m away";
	EXPECT_FALSE(brain->HasBehaviourOverride());

	config.lastBotStanding.radius = 50.0f;
	// A probability of 0 makes the draw fail every time, even with the bot back in reach.
	config.lastBotStanding.probability = 0.0f;
	// The new settings are passed on by enabling the strategist again, and the player is then
	// added again. The callback gives no tree, which would leave the scenario Awaiting, so
	// FailedToTrigger below shows that the draw came first.
	ai->EnableStrategist(config, *room.PeerAt(0).Units, nullptr, [](Unit&, const std::string&) { return nullptr; });
	ai->AddPlayer(player());
	room.RunFrame(0.02f);
	EXPECT_EQ(Only().status, ScenarioTriggerStatus::FailedToTrigger);
	EXPECT_FALSE(brain->HasBehaviourOverride());
}

TEST_F(BotStrategistTest, AMissingOverrideTreeOrEscapeNodeSkipsTheTriggerWithALogLine)
{
	config.lastBotStanding.behaviourTreeOverride = "BehaviorTrees/NoSuchTree";
	// Two scenarios are ready to trigger and each lacks something different: this one has no graph
	// to escape over, the other names a tree that can't be loaded.
	config.tooManyEnemies.enabled = true;
	config.tooManyEnemies.behaviourTreeOverride = "BehaviorTrees/BotEscape";
	config.tooManyEnemies.playersInRadiusToTrigger = 1;
	// The two heroes are 5 m apart, so one unit is within 10 m of the player, which is enough
	// here.
	config.tooManyEnemies.radius = 10.0f;
	config.tooManyEnemies.maxKillsToTrigger = 5;
	Start();
	// Capturing starts after Start, so the lines found below come from the frame itself.
	platform::core::LogCapture log;
	room.RunFrame(0.02f);
	const std::vector<const Scenario*> scenarios = ai->Strategist()->ScenariosOf(player());
	// The crowd scenario comes first in the list and the last bot scenario second, which the
	// indices below rely on.
	ASSERT_EQ(scenarios.size(), 2u);
	EXPECT_EQ(scenarios[0]->status, ScenarioTriggerStatus::Awaiting) << "no escape node without a graph";
	EXPECT_EQ(scenarios[1]->status, ScenarioTriggerStatus::Awaiting) << "no such tree";
	EXPECT_FALSE(brain->HasBehaviourOverride());
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Warning, "no graph node"));
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Warning, "NoSuchTree"));
}

TEST_F(BotStrategistTest, ACrowdSendsTheBotToTheFirstGraphNodeFartherThanTheRadiusFromIt)
{
	config.lastBotStanding.enabled = false;
	config.tooManyEnemies.enabled = true;
	config.tooManyEnemies.behaviourTreeOverride = "BehaviorTrees/BotEscape";
	config.tooManyEnemies.playersInRadiusToTrigger = 1;
	config.tooManyEnemies.radius = 10.0f;
	config.tooManyEnemies.maxKillsToTrigger = 5;
	// Start activates this peer too, but the graph is made and the bot looked up before that call.
	room.PeerAt(0).Activate();
	auto& graph = platform::core::SceneObject::Create("Graph").AddComponent<NavigationGraph>();
	const Vector3 bot = UnitOn(0, heroA).GetTransform().Position();
	// The nodes lie 3, 10, 12 and 20 m from the bot. With a radius of 10 m the first two fail, the
	// second one because it is only equal, and the third is taken before the fourth is looked at.
	for (const Vector3 offset : {Vector3{3, 0, 0}, Vector3{0, 0, -10}, Vector3{-12, 0, 0}, Vector3{20, 0, 0}})
	{
		auto& point = platform::core::SceneObject::Create("Node");
		point.GetTransform().SetPosition(bot + offset);
		graph.nodes.push_back({});
		graph.nodes.back().point = point;
	}
	Start(&graph);
	room.RunFrame(0.02f);
	EXPECT_EQ(Only().status, ScenarioTriggerStatus::Triggered);
	ASSERT_TRUE(brain->HasBehaviourOverride());
	EXPECT_EQ(brain->CurrentBehaviour()->targetOverride->LastTargetPosition, bot + Vector3(-12, 0, 0))
		<< "10 m is not farther than the radius";
}

TEST_F(BotStrategistTest, TheEscapeTreeWalksToItsPointAndGivesTheBotItsOwnTreeBack)
{
	// No scenario is left to trigger, so the only override in this test is the one set by hand
	// below.
	config.lastBotStanding.enabled = false;
	Start();
	auto& escape = platform::core::SceneObject::Create("Override", &UnitOn(0, heroA).Object()).AddComponent<UnitAiBehaviour>();
	escape.Setup(UnitOn(0, heroA), *room.PeerAt(0).Units);
	ASSERT_TRUE(escape.LoadTemplate("BehaviorTrees/BotEscape"));
	AITargetData away;
	// The point is 4 m from the bot, on the side away from the player.
	away.LastTargetPosition = UnitOn(0, heroA).GetTransform().Position() + Vector3{-4, 0, 0};
	escape.targetOverride = away;
	brain->SetBehaviourOverride(escape);
	EXPECT_FALSE(own->Enabled()) << "the own tree is set aside";
	// Nothing in the test removes the override, so the wait ends only when the escape tree gives
	// control back itself.
	ASSERT_TRUE(room.Pump([this] { return !brain->HasBehaviourOverride(); }, 0.02f, 600));
	// The bot began 4 m from the point, so being within 2.5 m of it means it has moved at least
	// 1.5 m.
	EXPECT_LT((UnitOn(0, heroA).GetTransform().Position() - away.LastTargetPosition).Magnitude(), 2.5f);
	room.RunFrame(0.02f);
	EXPECT_EQ(brain->CurrentBehaviour(), own);
	EXPECT_TRUE(own->Enabled());
}

TEST_F(BotStrategistTest, TriggerConditionsReadKillsHealthExtractionLootAndTheCrowd)
{
	room.PeerAt(0).Activate();
	Unit& b = player();
	const std::vector<Unit*> units = room.PeerAt(0).Units->Units();
	Extraction extraction;
	// The limit is inclusive: one kill still passes below and two don't.
	extraction.maxKillsToTrigger = 1;
	extraction.minHpPercentToTrigger = 0.5f;
	EXPECT_FALSE(extraction.CheckTriggerConditions(b, units)) << "not extracting";
	b.isExtracting = true;
	EXPECT_TRUE(extraction.CheckTriggerConditions(b, units));
	b.playersKilled = 2;
	EXPECT_FALSE(extraction.CheckTriggerConditions(b, units)) << "too many kills";
	// Back to an allowed number of kills, so that the low health alone explains the next refusal.
	b.playersKilled = 1;
	b.Vitality()->SetCurrentHealth(40);
	EXPECT_FALSE(extraction.CheckTriggerConditions(b, units)) << "40 of 100 is below half";

	TooManyEnemies crowd;
	// The player keeps the one kill from above, so this scenario and the two after it allow one
	// kill as well.
	crowd.maxKillsToTrigger = 1;
	crowd.playersInRadiusToTrigger = 1;
	crowd.radius = 5.0f;
	EXPECT_FALSE(crowd.CheckTriggerConditions(b, units)) << "A stands exactly 5 m away: not strictly within";
	crowd.radius = 5.5f;
	EXPECT_TRUE(crowd.CheckTriggerConditions(b, units));
	// The list of units includes the player, so two would be reached if the player were counted
	// along with A.
	crowd.playersInRadiusToTrigger = 2;
	EXPECT_FALSE(crowd.CheckTriggerConditions(b, units)) << "the player is not counted";

	LastBotStanding last;
	last.maxKillsToTrigger = 1;
	// Neither hero is a bot here, and zero bots left meets a limit of zero.
	last.botsLeftToTrigger = 0;
	EXPECT_TRUE(last.CheckTriggerConditions(b, units)) << "no unit is a bot";

	TooMuchLoot loot;
	loot.maxKillsToTrigger = 1;
	// An empty backpack is worth 0, which is below 1 but does reach a required value of 0.
	loot.lootValue = 1;
	EXPECT_FALSE(loot.CheckTriggerConditions(b, units)) << "nothing in a backpack";
	loot.lootValue = 0;
	EXPECT_TRUE(loot.CheckTriggerConditions(b, units));
}

} // namespace
} // namespace Zarnok
