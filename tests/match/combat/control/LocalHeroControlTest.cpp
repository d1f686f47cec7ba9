/*
 * Runs two networked peers and checks that keyboard control is attached to the local player's hero
 * alone, and that the other peer sees that hero move. Setup fixes an order: both peers join, the
 * control is built on peer 0's players, and then the heroes are started. Key events are queued and
 * take effect while the room is pumped.
 */
#include "match/combat/control/LocalHeroControl.h"

#include "../../world/WorldTestRoom.h"
#include "match/world/NetworkEntitiesManager.h"
#include "match/world/PlayersManager.h"
#include "match/world/Unit.h"
#include "match/world/UnitsManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"

#include <gtest/gtest.h>

#include <memory>

namespace Zarnok
{
namespace
{

using platform::math::Vector3;

/// Two peers in a room with the authority; peer 0's player drives its hero with the keyboard.
class LocalHeroControlTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_TRUE(room.AddPeer());
		ASSERT_TRUE(room.AddPeer());
		WorldTest::Peer& owner = room.PeerAt(0);
		owner.Activate();
		input = std::make_unique<platform::input::InputSystem>();
		PlayerController::Parts parts;
		parts.units = &owner.Units->Units();
		control = std::make_unique<LocalHeroControl>(*owner.Players, std::move(parts));
		ASSERT_TRUE(room.StartWithHeroes(100, 0, 0));
		hero = owner.Controlled;
		ASSERT_NE(hero, nullptr);
		for (NetworkEntity* entity : room.PeerAt(1).Entities->Entities())
		{
			// The same hero exists once per peer, and the shared view id is what pairs peer 1's
			// copy with it.
			if (entity->ViewId() == hero->ViewId())
			{
				copy = static_cast<Unit*>(entity);
			}
		}
		ASSERT_NE(copy, nullptr);
	}

	void TearDown() override
	{
		room.PeerAt(0).Activate();
		input.reset();
	}

	WorldTest::WorldTestRoom room;
	std::unique_ptr<platform::input::InputSystem> input;
	std::unique_ptr<LocalHeroControl> control;
	Unit* hero = nullptr;
	Unit* copy = nullptr;
};

TEST_F(LocalHeroControlTest, OnlyTheLocalHeroGetsThePlayerControl)
{
	EXPECT_NE(hero->Object().GetComponent<PlayerController>(), nullptr);
	EXPECT_EQ(copy->Object().GetComponent<PlayerController>(), nullptr) << "peer 1 has no such binding";
	for (Unit* unit : room.PeerAt(0).Units->Units())
	{
		EXPECT_EQ(unit->Object().GetComponent<PlayerController>() != nullptr, unit == hero) << unit->ViewId();
	}
}

TEST_F(LocalHeroControlTest, HoldingWMovesTheHeroAndTheOtherPeerSeesItWalk)
{
	const Vector3 start = hero->GetTransform().Position();
	input->QueueEvent(platform::input::KeyEvent{platform::input::Key::W, true});
	// The condition is never true, so all 75 frames of 0.02 s run: 1.5 s of walking.
	room.Pump([] { return false; }, 0.02f, 75);
	const Vector3 walked = hero->GetTransform().Position() - start;
	EXPECT_GT(walked.z, 1.0f) << "W walks forward (+z)";
	EXPECT_NEAR(walked.x, 0.0f, 0.05f);
	EXPECT_GT(Vector3::Dot(hero->GetTransform().Forward(), Vector3::Forward()), 0.95f) << "facing its path";

	input->QueueEvent(platform::input::KeyEvent{platform::input::Key::W, false});
	const Vector3 stop = hero->GetTransform().Position();
	ASSERT_TRUE(room.Pump(
		[&]
		{
			const Vector3 gap = copy->GetTransform().Position() - hero->GetTransform().Position();
			// Height is left out, so a vertical offset between the peers can't keep the copy from
			// counting as arrived.
			return Vector3(gap.x, 0.0f, gap.z).Magnitude() < 0.1f;
		},
		0.02f, 500))
		<< "peer 1's copy reaches where the hero stopped";
	// The stop position was read before the release was processed, so a little further movement is
	// allowed.
	EXPECT_LT((hero->GetTransform().Position() - stop).Magnitude(), 1.0f) << "the hero stops once W is up";
}

} // namespace
} // namespace Zarnok
