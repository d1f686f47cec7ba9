/*
 * Checks a bush as seen by one peer: which units it lists as inside, whether they are revealed to
 * the observed unit, and how the model and leaves are drawn. The bush exists on the first peer
 * only. The second peer's hero acts there through its replicated copy, so tests move each hero on
 * its owning peer and wait for the copy to follow. Trigger contacts then update the bush's list
 * and the flags on the units, which the assertions read.
 */
#include "match/world/Bush.h"

#include "WorldTestRoom.h"
#include "match/world/BushAnimation.h"
#include "match/world/Unit.h"
#include "match/world/UnitsManager.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/render/Renderer.h"

#include <gtest/gtest.h>

namespace
{

using WorldTest::WorldTestRoom;
using Zarnok::Unit;

// Far enough from x = 0, where the tests send a hero to get it out of the bush.
constexpr float BushX = 30.0f;
constexpr float Frame = 0.05f;

/// Two peers; a bush on the first peer's map, where its own hero is the observed unit.
class BushTest : public testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_TRUE(room.AddPeer());
		ASSERT_TRUE(room.AddPeer());
		ASSERT_TRUE(room.StartWithHeroes(100, 0, 0));
		WorldTest::Peer& first = room.PeerAt(0);
		first.Activate();
		platform::core::SceneObject& bushObject = platform::core::SceneObject::Create("Bush");
		bushObject.GetTransform().SetPosition({BushX, 1.0f, 0.0f});
		auto& box = bushObject.AddComponent<platform::physics::BoxCollider>();
		// Three units wide, so it spans x from 28.5 to 31.5. A hero placed at BushX plus or minus
		// 0.5 is well inside, and two heroes fit without sharing a spot.
		box.SetSize({3.0f, 2.0f, 3.0f});
		box.SetIsTrigger(true);
		bush = &bushObject.AddComponent<Zarnok::Bush>();
		observed = first.Controlled;
		// The second hero as the first peer knows it, found by view id. The object held by the
		// second peer is a different one and never meets this bush.
		other = first.Units->TryGetUnit(room.PeerAt(1).Controlled->ViewId());
		ASSERT_NE(other, nullptr);
		ASSERT_NE(observed->Visuals, nullptr);
	}

	/// Puts a peer's own hero at x; the first peer sees the second's hero follow.
	void Place(size_t peer, float x) { ASSERT_TRUE(room.PlaceHero(peer, {x, 0.0f, 0.0f}, Frame, 60)); }

	/// The alpha the observed unit's model is drawn with.
	float ObservedAlpha() const
	{
		// Reads the first renderer found below the visuals and stands for the whole model.
		const auto* body = observed->Visuals->GetComponentInChildren<platform::render::Renderer>();
		return body->SharedMaterial()->GetColor().a;
	}

	WorldTestRoom room;
	Zarnok::Bush* bush = nullptr;
	Unit* observed = nullptr;
	Unit* other = nullptr;
};

TEST_F(BushTest, AnotherUnitInsideIsHiddenFromTheObservedUnitOutside)
{
	Place(1, BushX);
	ASSERT_EQ(bush->unitsInside.size(), 1u);
	EXPECT_EQ(bush->unitsInside[0].Get(), other);
	EXPECT_TRUE(other->isInBush);
	EXPECT_EQ(other->currentBush, bush);
	EXPECT_FALSE(other->localPlayerInTheSameBush);
	EXPECT_FLOAT_EQ(ObservedAlpha(), 1.0f) << "another unit's entry leaves the local unit's transparency";

	// The second hero is already inside. This entry has to fade the observed unit and also update
	// the unit that came in earlier.
	Place(0, BushX + 0.5f);
	EXPECT_FLOAT_EQ(ObservedAlpha(), Zarnok::Bush::ObservedUnitAlpha);
	EXPECT_TRUE(observed->isInBush);
	EXPECT_TRUE(other->localPlayerInTheSameBush) << "the observed unit's entry reveals those already inside";

	// Leaving undoes both effects: full alpha again, and the unit still inside is hidden once
	// more. The list keeps that unit.
	Place(0, 0.0f);
	EXPECT_FLOAT_EQ(ObservedAlpha(), 1.0f);
	EXPECT_FALSE(observed->isInBush);
	EXPECT_EQ(observed->currentBush, nullptr);
	EXPECT_FALSE(other->localPlayerInTheSameBush);
	EXPECT_EQ(bush->unitsInside.size(), 1u);

	// Now the unit that entered first leaves first. The list must lose that one and keep the later
	// arrival.
	Place(0, BushX - 0.5f);
	Place(1, 0.0f);
	EXPECT_FALSE(other->isInBush);
	ASSERT_EQ(bush->unitsInside.size(), 1u);
	EXPECT_EQ(bush->unitsInside[0].Get(), observed);
}

TEST_F(BushTest, OnlyHitCollidersCountAndAUnitDespawnedInsideIsDropped)
{
	room.PeerAt(0).Activate();
	// The crate is a child of the unit and moves into the bush with it. If its collider counted,
	// the unit would be entered twice.
	platform::core::SceneObject& crate = platform::core::SceneObject::Create("Crate", &other->Object());
	crate.SetLayer(0);
	crate.AddComponent<platform::physics::BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
	Place(1, BushX);
	EXPECT_EQ(bush->unitsInside.size(), 1u) << "the crate below the unit is on another layer";

	room.PeerAt(0).Activate();
	// The unit is removed while inside, without walking out. Its entry must not linger, so after
	// the observed unit enters the list holds exactly one.
	room.PeerAt(0).Units->Despawn(*other);
	room.RunFrame(Frame);
	Place(0, BushX);
	ASSERT_EQ(bush->unitsInside.size(), 1u);
	EXPECT_EQ(bush->unitsInside[0].Get(), observed);
}

TEST_F(BushTest, TheBushRustlesForEveryUnitAndIsSeenThroughWhileTheObservedUnitIsIn)
{
	room.PeerAt(0).Activate();
	platform::core::SceneObject& leavesObject = platform::core::SceneObject::Create("Leaves", &bush->Object());
	leavesObject.GetTransform().SetLocalScale({3.0f, 2.0f, 3.0f});
	auto& leaves = leavesObject.AddComponent<platform::render::MeshRenderer>();
	const platform::math::Color green{0.2f, 0.4f, 0.15f, 1.0f};
	// Kept in a shared pointer so that the test can later check that the renderer got this same
	// material back, not a copy of it.
	auto opaque = std::make_shared<platform::render::Material>(*platform::render::Shader::Find("Zarnok/SimpleLit"));
	opaque->SetColor("_Color", green);
	leaves.SetSharedMaterial(opaque);
	auto& animation = bush->Object().AddComponent<Zarnok::BushAnimation>();
	// Assigned before the first frame runs, so the animation already has its renderer when it
	// starts updating.
	animation.renderers = {&leaves};
	room.RunFrame(Frame);
	EXPECT_FALSE(animation.Rustling());

	Place(1, BushX);
	EXPECT_TRUE(animation.Rustling()) << "another unit's entry rustles the bush";
	EXPECT_FLOAT_EQ(animation.Alpha(), 1.0f) << "and leaves it opaque";
	EXPECT_EQ(leaves.SharedMaterial(), opaque);
	// Twelve frames are 0.6 seconds, longer than the rustle lasts.
	for (int frame = 0; frame < 12; ++frame)
	{
		room.RunFrame(Frame);
	}
	EXPECT_FALSE(animation.Rustling());
	// An exact comparison: the rest scale has to be restored as it was, since a small leftover
	// would add up over repeated rustles.
	EXPECT_EQ(leavesObject.GetTransform().LocalScale(), (platform::math::Vector3{3.0f, 2.0f, 3.0f}))
		<< "the leaves settle at their rest scale";

	Place(0, BushX);
	EXPECT_FLOAT_EQ(animation.Alpha(), Zarnok::BushAnimation::ObservedInsideAlpha);
	const platform::math::Color seen = leaves.SharedMaterial()->GetColor();
	EXPECT_FLOAT_EQ(seen.a, 0.5f) << "the observed unit inside sees through the bush";
	EXPECT_FLOAT_EQ(seen.g, green.g) << "in the bush's colour";
	// Seeing through needs another shader, not just a lower alpha on the opaque one. The colour is
	// carried over to the new material.
	EXPECT_EQ(&leaves.SharedMaterial()->GetShader(), platform::render::Shader::Find("Zarnok/Transparent"));

	Place(0, 0.0f);
	EXPECT_FLOAT_EQ(animation.Alpha(), 1.0f);
	EXPECT_EQ(leaves.SharedMaterial(), opaque) << "opaque again once it left";
}

} // namespace
