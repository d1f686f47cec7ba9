/*
 * Checks how the fog of war on one client hides and reveals units. A room of two peers is started,
 * and the manager on the first peer gives that peer's hero the eyes and the second peer's hero a
 * hideable. The tests then change what the eyes can reach, with a wall, a death, another observed
 * unit or a despawn, and read the result through the manager and the unit's mesh controller. The
 * fog world is reached through statics, so the first peer is activated again after frames have run
 * and before its state is read.
 */
#include "match/ai/fog/FogOfWarManager.h"

#include "match/ai/fog/FogOfWarConfig.h"
#include "match/ai/fog/FogOfWarHideable.h"
#include "match/ai/fog/FogOfWarRevealer3D.h"
#include "match/ai/fog/FogOfWarWorld.h"
#include "match/ai/fog/HiddenUnitController.h"
#include "match/ai/fog/RevealedUnitController.h"
#include "match/ai/fog/UnitVisionController.h"
#include "match/ai/noise/UnitNoiseringController.h"
#include "match/world/PlayersManager.h"
#include "match/world/Unit.h"
#include "match/world/UnitMeshController.h"
#include "match/world/UnitsManager.h"
#include "match/world/VitalityComponent.h"
#include "platform/core/EngineObject.h"
#include "platform/core/LogCapture.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "tests/match/world/WorldTestRoom.h"

#include <gtest/gtest.h>

namespace
{

using platform::core::EngineObject;
using platform::core::SceneObject;
using platform::math::Vector3;
using WorldTest::WorldTestRoom;
using Zarnok::FogOfWarManager;
using Zarnok::Unit;

constexpr float Frame = 0.05f;

/// Two peers; the first runs the fog of war over both heroes, with its own hero observed.
class FogOfWarManagerTest : public testing::Test
{
protected:
	// The order matters: the heroes must exist before the manager is initialized over their units,
	// and the vision ranges must be in the config before that call. The alive and dead radii
	// differ for both eyes, so a test can tell from a radius which state an eye is in.
	void SetUp() override
	{
		ASSERT_TRUE(room.AddPeer());
		ASSERT_TRUE(room.AddPeer());
		ASSERT_TRUE(room.StartWithHeroes(100, 0, 0));
		WorldTest::Peer& first = room.PeerAt(0);
		first.Activate();
		config.visionRangeAlive = {10.0f, 6.0f};
		config.visionRangeDead = {2.0f, 3.0f};
		SceneObject& fogObject = SceneObject::Create("Fog");
		fogObject.AddComponent<FOW::FogOfWarWorld>();
		fog = &fogObject.AddComponent<FogOfWarManager>();
		fog->Initialize(*first.Units, *first.Players, config);
		observed = first.Controlled;
		// This is the first peer's own copy of the second hero, found by the view id both peers
		// share. The second peer's object itself would not be under this fog.
		other = first.Units->TryGetUnit(room.PeerAt(1).Controlled->ViewId());
		ASSERT_NE(other, nullptr);
		ASSERT_NE(other->Visuals, nullptr);
		// The second hero is put 4 m along +x, inside both living radii of 10 m and 6 m, so open
		// ground leaves it visible to either eye.
		ASSERT_TRUE(room.PlaceHero(1, observed->GetTransform().Position() + Vector3(4.0f, 0.0f, 0.0f), Frame, 80));
		first.Activate();
	}


	/// A thin wall on the first peer's map, between the observed unit and a point 4 m to its +x.
	SceneObject& MakeWall()
	{
		// The wall's centre is 0.6 m along +x, well short of the hero at 4 m, and 8 m of width
		// along z leave no way to look round it. Activating the first peer first puts the wall in
		// that peer's scene.
		room.PeerAt(0).Activate();
		SceneObject& wall = SceneObject::Create("Wall");
		wall.GetTransform().SetPosition(observed->GetTransform().Position() + Vector3(0.6f, 1.0f, 0.0f));
		wall.AddComponent<platform::physics::BoxCollider>().SetSize({0.2f, 3.0f, 8.0f});
		return wall;
	}

	// Needs the mesh controller on the model object, not on the unit itself. SetUp has already
	// asserted that the model exists.
	bool OtherRendered() const { return other->Visuals->GetComponent<Zarnok::UnitMeshController>()->IsRendered(); }

	WorldTestRoom room;
	Zarnok::FogOfWarConfig config;
	FogOfWarManager* fog = nullptr;
	// These pointers do not own anything: the units belong to the first peer's scene and are gone
	// once they are despawned.
	Unit* observed = nullptr;
	Unit* other = nullptr;
};

TEST_F(FogOfWarManagerTest, TheObservedUnitSeesWithTwoEyesAndEveryOtherUnitIsHideable)
{
	EXPECT_TRUE(fog->HasVision(*observed));
	EXPECT_EQ(fog->HideableOf(*observed), nullptr) << "the revealed unit has no live hideable";
	EXPECT_FALSE(fog->IsHidden(*observed));
	// A unit has one controller at a time, of the revealed or the hidden kind, so the cast also
	// proves which role the unit was given.
	auto* revealed = dynamic_cast<Zarnok::RevealedUnitController*>(fog->ControllerOf(*observed));
	ASSERT_NE(revealed, nullptr);
	EXPECT_EQ(revealed->GetTransform().Parent(), &observed->GetTransform()) << "the controller lives under its unit";
	EXPECT_EQ(FOW::FogOfWarWorld::Instance()->Revealers().size(), 2u) << "a cone and a circle";
	EXPECT_FLOAT_EQ(revealed->Vision().Cone().ViewAngle(), config.visionCone);
	EXPECT_FLOAT_EQ(revealed->Vision().Cone().ViewRadius(), 10.0f);
	EXPECT_FLOAT_EQ(revealed->Vision().Circle().ViewAngle(), 360.0f);
	EXPECT_FLOAT_EQ(revealed->Vision().Circle().ViewRadius(), 6.0f);

	EXPECT_FALSE(fog->HasVision(*other));
	ASSERT_NE(fog->HideableOf(*other), nullptr);
	EXPECT_EQ(fog->HideableOf(*other)->GetTransform().Parent(), &other->GetTransform());
	EXPECT_FALSE(fog->IsHidden(*other)) << "4 m away in open ground: seen";
	EXPECT_TRUE(OtherRendered());
}

TEST_F(FogOfWarManagerTest, AUnitBehindAWallIsHiddenAndShownAgainWhenTheWallNoLongerBlocks)
{
	SceneObject& wall = MakeWall();
	// Visibility is worked out while a frame runs, so the wall has no effect on the answers until
	// then.
	room.RunFrame(Frame);
	room.PeerAt(0).Activate();
	EXPECT_TRUE(fog->IsHidden(*other));
	auto* hidden = dynamic_cast<Zarnok::HiddenUnitController*>(fog->ControllerOf(*other));
	// The same hidden controller is kept across the wall's removal below, which shows that being
	// seen does not replace it. Its marker flag is false while the unit is hidden and true while
	// it is seen.
	ASSERT_NE(hidden, nullptr);
	EXPECT_FALSE(hidden->ShowMarker());
	EXPECT_FALSE(OtherRendered()) << "its model fades out";

	// Immediate destruction takes the wall out before the next frame looks for obstacles.
	EngineObject::DestroyNow(wall);
	room.RunFrame(Frame);
	room.PeerAt(0).Activate();
	EXPECT_FALSE(fog->IsHidden(*other));
	EXPECT_TRUE(hidden->ShowMarker());
	EXPECT_TRUE(OtherRendered()) << "and in again";
}

TEST_F(FogOfWarManagerTest, ABodyKilledUnseenKeepsItsHideableUntilSeenThenStaysVisible)
{
	SceneObject& wall = MakeWall();
	room.RunFrame(Frame);
	room.PeerAt(0).Activate();
	// The case depends on the unit being out of sight at the moment of death, so this is asserted
	// before the damage is applied.
	ASSERT_TRUE(fog->IsHidden(*other));
	Zarnok::DamageInfoValidated death;
	// Only the target is filled in. The damage goes straight to the vitality component of the
	// first peer's copy, without passing through the network.
	death.Target = other->Vitality();
	other->Vitality()->ApplyValidatedDamage(death);
	room.RunFrame(Frame);
	room.PeerAt(0).Activate();
	FOW::FogOfWarHideable* hideable = fog->HideableOf(*other);
	ASSERT_NE(hideable, nullptr);
	EXPECT_TRUE(hideable->Enabled()) << "killed unseen: still under the fog";
	EXPECT_FALSE(OtherRendered());

	EngineObject::DestroyNow(wall);
	// Two frames are run, where a living unit needs one to reappear, which leaves time for the
	// body to be seen and for its hideable to be switched off afterwards.
	room.RunFrame(Frame);
	room.RunFrame(Frame);
	room.PeerAt(0).Activate();
	EXPECT_FALSE(hideable->Enabled()) << "switched off once an eye reached the body";
	EXPECT_TRUE(OtherRendered());

	// A second wall in the same place would hide a living unit again. With the hideable disabled,
	// it no longer matters to the body.
	MakeWall();
	room.RunFrame(Frame);
	room.PeerAt(0).Activate();
	EXPECT_FALSE(fog->IsHidden(*other));
	EXPECT_TRUE(OtherRendered()) << "a body once seen stays visible";
}

TEST_F(FogOfWarManagerTest, ChangingTheObservedUnitSwapsBothControllers)
{
	// Kept for its address only. The object is gone after the swap, so the pointer is compared
	// below and never followed.
	FOW::FogOfWarHideable* otherHideable = fog->HideableOf(*other);
	fog->UpdateRevealedUnit(other);
	EXPECT_TRUE(fog->HasVision(*other));
	EXPECT_FALSE(fog->HasVision(*observed));
	EXPECT_EQ(fog->HideableOf(*other), nullptr) << "the hidden controller went with its hideable";
	// One hider before and one after would look the same by count alone, so the address is
	// compared too: the remaining hideable must be the new one.
	EXPECT_TRUE(FOW::FogOfWarWorld::Hiders().size() == 1u && FOW::FogOfWarWorld::Hiders()[0] != otherHideable);
	ASSERT_NE(fog->HideableOf(*observed), nullptr);
	EXPECT_TRUE(fog->IsHidden(*observed)) << "a fresh hideable starts hidden";
	// The swap itself computes no visibility. The former hero stays hidden until a frame lets the
	// new eyes look at it from 4 m away.
	room.RunFrame(Frame);
	room.PeerAt(0).Activate();
	EXPECT_FALSE(fog->IsHidden(*observed)) << "then the new eyes reach it";
	EXPECT_EQ(FOW::FogOfWarWorld::Instance()->Revealers().size(), 2u) << "the old eyes are gone";

	// The same unit announced again is hidden first, then revealed with new eyes.
	auto* before = fog->ControllerOf(*other);
	fog->UpdateRevealedUnit(other);
	EXPECT_TRUE(fog->HasVision(*other));
	// A different address shows that the controller was rebuilt and not kept, although the unit is
	// the same.
	EXPECT_NE(fog->ControllerOf(*other), before);

	// Null is a valid argument: it takes the eyes from the last revealed unit and gives them to
	// nobody.
	fog->UpdateRevealedUnit(nullptr);
	EXPECT_FALSE(fog->HasVision(*other)) << "nobody observed: only hides";
	EXPECT_TRUE(FOW::FogOfWarWorld::Instance()->Revealers().empty());
}

TEST_F(FogOfWarManagerTest, ADespawnedUnitLeavesNoControllerAndNoReference)
{
	// The id is read first because the unit may no longer exist once the frames below have run.
	// Directly after Despawn the object can still be used as a key, and its controller must
	// already be gone.
	const int32_t viewId = other->ViewId();
	room.PeerAt(0).Units->Despawn(*other);
	EXPECT_EQ(fog->ControllerOf(*other), nullptr);
	for (int frame = 0; frame < 3; ++frame)
	{
		room.RunFrame(Frame);
	}
	room.PeerAt(0).Activate();
	EXPECT_EQ(room.PeerAt(0).Units->TryGetUnit(viewId), nullptr);
	EXPECT_TRUE(FOW::FogOfWarWorld::Hiders().empty());

	// The capture has to be open before the call whose message it checks. The stray unit was never
	// spawned by the units manager, so it is refused with an error.
	platform::core::LogCapture log;
	SceneObject& stray = SceneObject::Create("Stray");
	fog->UpdateRevealedUnit(&stray.AddComponent<Unit>());
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Error, "Unit 'Stray' is not yet spawned!"));
}

TEST_F(FogOfWarManagerTest, DeathMovesTheEyesToTheDeadRadiiOverATween)
{
	auto* revealed = dynamic_cast<Zarnok::RevealedUnitController*>(fog->ControllerOf(*observed));
	ASSERT_NE(revealed, nullptr);
	Zarnok::UnitVisionController& vision = revealed->Vision();
	// True means dead: the cone goes from 10 m to 2 m and the circle from 6 m to 3 m.
	vision.SetVisionAnimated(true);
	// After 0.15 s the tween must still be running, so the radius has to lie strictly between its
	// two ends.
	room.RunFrame(0.15f);
	room.PeerAt(0).Activate();
	const float halfway = vision.Cone().ViewRadius();
	EXPECT_LT(halfway, 10.0f);
	EXPECT_GT(halfway, 2.0f);
	// A change while the tween runs starts from the current radius.
	vision.SetVisionAnimated(false);
	// A very short frame moves the radius only a little. Had the tween restarted from the dead
	// radius of 2 m or jumped to 10 m, the 0.5 m tolerance would normally catch it.
	room.RunFrame(0.01f);
	room.PeerAt(0).Activate();
	EXPECT_NEAR(vision.Cone().ViewRadius(), halfway, 0.5f);
	vision.SetVisionAnimated(true);
	// Eight frames of 0.05 s give 0.4 s, enough for the tween to finish and land exactly on the
	// dead radii.
	for (int frame = 0; frame < 8; ++frame)
	{
		room.RunFrame(Frame);
	}
	room.PeerAt(0).Activate();
	EXPECT_FLOAT_EQ(vision.Cone().ViewRadius(), 2.0f);
	EXPECT_FLOAT_EQ(vision.Circle().ViewRadius(), 3.0f);
	// The immediate form needs no frame: the living radius is back as soon as the call returns.
	vision.SetVisionImmediate(false);
	EXPECT_FLOAT_EQ(vision.Cone().ViewRadius(), 10.0f);
}

} // namespace
