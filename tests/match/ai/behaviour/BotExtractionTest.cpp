/*
 * Lets a bot play a raid to its end in a room of two peers: it walks to the extraction zone,
 * captures it and is removed. Peer 0 controls the bot and runs the AI as long as it is the master
 * client; peer 1 only looks on, and the run ends when the unit is gone there too. The floor's
 * navigation mesh, the peers, the map and the heroes are set up in that order before the tree is
 * loaded.
 */
#include "match/ai/behaviour/AIManager.h"
#include "match/ai/behaviour/BotController.h"
#include "match/ai/behaviour/UnitAiBehaviour.h"
#include "match/world/ExtractionManager.h"
#include "match/world/Unit.h"
#include "match/world/UnitsManager.h"
#include "platform/core/SceneObject.h"
#include "tests/match/ai/behaviour/FlatFloorRoom.h"
#include "tests/match/world/ExtractionTestMap.h"

#include <gtest/gtest.h>

#include <memory>

namespace Zarnok
{
namespace
{

/// Two peers on the flat floor with the extraction test map: a zone 20 m along +x from the first spawn point.
class BotExtractionTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		mesh = AiTest::ActivateFlatFloor();
		ASSERT_NE(mesh, nullptr);
		ASSERT_TRUE(room.AddPeer());
		ASSERT_TRUE(room.AddPeer());
		map = std::make_unique<WorldTest::ExtractionTestMap>(room);
		ASSERT_TRUE(room.StartWithHeroes(100, 0, 0));
		// The task types and the resource root have to be in place before a test loads a tree
		// template.
		RegisterAiTaskTypes();
		platform::core::Resources::SetRoot(ZARNOK_TEST_DATA_DIR);
	}
	// The active mesh is shared by the whole process while this fixture owns it, so it is unset
	// before the fixture frees it.
	void TearDown() override { platform::nav::NavMesh::SetActive(nullptr); }

	std::unique_ptr<platform::nav::NavMesh> mesh;
	WorldTest::WorldTestRoom room;
	// Made from the room, so it is declared after it and destroyed before it.
	std::unique_ptr<WorldTest::ExtractionTestMap> map;
};

TEST_F(BotExtractionTest, ABotWithNoEnemyInSightWalksToTheNearestZoneAndIsExtracted)
{
	// The other peer's hero waits far behind the way to the zone.
	map->PlaceHero(1, -15.0f);
	room.PeerAt(0).Activate();
	Unit& bot = *room.PeerAt(0).Controlled;
	// The id is copied because the unit, and the reference to it, are gone by the time of the last
	// checks.
	const int32_t botId = bot.ViewId();
	UnitAiBehaviour& tree = platform::core::SceneObject::Create("Tree", &bot.Object()).AddComponent<UnitAiBehaviour>();
	tree.Setup(bot, *room.PeerAt(0).Units);
	ASSERT_TRUE(tree.LoadTemplate("BehaviorTrees/BotExtractor"));
	tree.SetPlaces(nullptr, &map->ManagerOf(0));
	ASSERT_EQ(tree.GetClosestExtractionZone(), platform::math::Vector3(WorldTest::ExtractionTestMap::ZoneX, 0, 0));
	BotController& brain = bot.Object().AddComponent<BotController>();
	brain.SetBehaviour(tree);
	AIManager& ai = platform::core::SceneObject::Create("AI").AddComponent<AIManager>();
	ai.Initialize([this] { return room.PeerAt(0).Client.IsMasterClient(); });
	ai.AddBot(bot, brain);

	// The tree hangs under the bot's object and disappears with it during the run, so it is
	// reached through a handle.
	const platform::core::Handle<UnitAiBehaviour> thinking(tree);
	bool sawAnEnemy = false;
	bool entered = false;
	ASSERT_TRUE(room.Pump(
		[&]
		{
			if (const UnitAiBehaviour* alive = thinking.Get())
			{
				// Both flags keep a true once seen, since either state may have passed again
				// before the run ends.
				sawAnEnemy = sawAnEnemy || alive->currentTargetData.Target.Get() != nullptr;
				entered = entered || (alive->OwnerUnit() != nullptr && alive->OwnerUnit()->isExtracting);
			}
			return room.PeerAt(1).Units->TryGetUnit(botId) == nullptr;
		},
		0.05f, 600));
	EXPECT_FALSE(sawAnEnemy);
	EXPECT_TRUE(entered) << "it captured the zone";
	EXPECT_TRUE(map->ManagerOf(0).LocalHeroExtracted()) << "extracted, not killed";
	EXPECT_EQ(room.PeerAt(0).Units->TryGetUnit(botId), nullptr);
}

} // namespace
} // namespace Zarnok
