/*
 * Draws the shipped map in a real GL window and checks the colour of chosen pixels. The tests load
 * the scene, put objects into a wanted state, place a camera and step the app so that a frame is
 * rendered, then read the screen back. A world point is projected through the camera to find the
 * pixel to check, so sample offsets depend on the shape of the shipped models. Colours are
 * compared mostly by the gap between channels, which leaves room for lighting and shading. The
 * frames are also saved as images for a person to look at.
 */
#include "libs/utils/LayerInfo.h"
#include "match/ai/noise/EnvironmentManager.h"
#include "match/world/BagsManager.h"
#include "match/world/BushAnimation.h"
#include "match/world/ExtractionZone.h"
#include "match/world/ExtractionZoneGenref.h"
#include "match/world/ExtractionZoneView.h"
#include "match/world/ILocalUnits.h"
#include "match/world/IMovementAgent.h"
#include "match/world/LootContainersManager.h"
#include "match/world/Lootable.h"
#include "match/world/MapManager.h"
#include "match/world/StashManager.h"
#include "match/world/StorageManager.h"
#include "match/world/Unit.h"
#include "match/world/WorldComponentTypes.h"
#include "platform/core/GlobalRandom.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/Instantiate.h"
#include "platform/core/JsonSceneSource.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsComponentTypes.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshPrimitives.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderDocumentTypes.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture2D.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/engine/definitions/DefinitionsUtils.h"
#include "tests/fixtures/render/GlWindowFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{

using platform::core::SceneObject;
using platform::math::Color32;
using platform::math::Vector3;

constexpr int Width = 640;
constexpr int Height = 360;

class MapSceneGlTest : public Fixture::GlRenderSystemTest
{
protected:
	MapSceneGlTest() : Fixture::GlRenderSystemTest({"zarnok map", Width, Height, true, true, false}) {}

	/// Loads the shipped map scene "Outskirts" with the world, physics and render types.
	void LoadOutskirts();

	// A member of the derived fixture is destroyed before its base, so the scene goes while the
	// render system still exists.
	platform::core::HeadlessApp app;
};

// Falls back to "./data" when the variable is not set.
std::filesystem::path DataRoot()
{
	const char* root = std::getenv("ZARNOK_SOURCE_DIR");
	return std::filesystem::path(root != nullptr ? root : ".") / "data";
}

// Types, resource root and scene source have to be in place before the load starts, because the
// load relies on them. An ASSERT here leaves only this function, so callers must check
// HasFatalFailure themselves.
void MapSceneGlTest::LoadOutskirts()
{
	Zarnok::RegisterWorldComponentTypes();
	Zarnok::RegisterNoiseComponentTypes();
	platform::physics::RegisterPhysicsComponentTypes();
	platform::render::RegisterRenderComponentTypes();
	platform::core::Resources::SetRoot(DataRoot());
	platform::core::SceneManager::SetSceneSource(std::make_unique<platform::core::JsonSceneSource>());
	const auto operation = platform::core::SceneManager::LoadSceneAsync("Outskirts", platform::core::LoadSceneMode::Single);
	// The load is asynchronous and moves on only while the app is stepped. Being done does not
	// mean it worked, hence the second check.
	ASSERT_TRUE(app.StepUntil([&operation] { return operation->IsDone(); }, 10));
	ASSERT_TRUE(operation->Succeeded());
}

/// The container nearest to point; there is at least one.
const Zarnok::Lootable* NearestLootable(const Zarnok::LootContainersManager& containers, Vector3 point)
{
	// Starts from the first entry, so an empty list is not allowed. The comparison is strict, so
	// of two equally near containers the earlier one wins.
	const Zarnok::Lootable* nearest = containers.Lootables()[0];
	for (const Zarnok::Lootable* candidate : containers.Lootables())
	{
		if (Vector3::Distance(candidate->GetTransform().Position(), point) <
		    Vector3::Distance(nearest->GetTransform().Position(), point))
		{
			nearest = candidate;
		}
	}
	return nearest;
}

/// Writes the frame to the temp folder, for a person to look at.
void SavePng(const platform::render::Texture2D& image, const char* name)
{
	// The names are fixed, so a new run overwrites the last image. The result of the write is not
	// checked: a missing image does not fail a test.
	const std::vector<uint8_t> png = image.EncodeToPNG();
	std::ofstream(std::filesystem::temp_directory_path() / name, std::ios::binary)
		.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

/// An extraction zone on the floor seen from above and behind, as the match camera looks at a hero standing by it.
TEST_F(MapSceneGlTest, AnExtractionZoneIsDrawnOnTheMapFloor)
{
	LoadOutskirts();
	// Without this the test would run on with a half loaded scene after a failed ASSERT in the
	// helper.
	ASSERT_FALSE(HasFatalFailure());
	const auto* manager = platform::core::EngineObject::FindObjectOfType<Zarnok::MapManager>();
	ASSERT_NE(manager, nullptr);
	// The indices pick one placement of the shipped map, the first group's second zone. The height
	// check below guards that choice, since the floor samples assume a zone at y = 0.
	const Zarnok::Genref* zone = manager->extractionZonesGroups[0]->genrefs[1].Get();
	ASSERT_NE(zone, nullptr);
	const Vector3 center = zone->GetTransform().Position();
	ASSERT_NEAR(center.y, 0.0f, 0.01f) << "the floor zone of the map";

	platform::render::Camera& camera = SceneObject::Create("MatchCamera").AddComponent<platform::render::Camera>();
	camera.GetTransform().SetPosition(center + Vector3(0.0f, 12.0f, -9.0f));
	// The pitch matches the offset: 12 up and 9 back gives atan(12 / 9) = 53.13 degrees, so the
	// zone's centre lies in the middle of the image. Change one and the other has to follow.
	camera.GetTransform().SetEulerAngles({53.13f, 0.0f, 0.0f});
	camera.SetClearFlags(platform::render::CameraClearFlags::SolidColor);
	camera.SetBackgroundColor(platform::math::Color::Black());
	// The camera only takes effect in a frame rendered after it was made, so a step has to come
	// before the screen is read.
	app.Step();
	const std::shared_ptr<platform::render::Texture2D> image = Fixture::ReadScreenColor(*system);
	SavePng(*image, "zarnok_map_extraction.png");

	// Three points on a diagonal show that the marker covers an area and not just its centre. They
	// sit 0.06 above the floor, at the height of the marker.
	for (const Vector3 offset : {Vector3(0.0f, 0.06f, 0.0f), Vector3(1.5f, 0.06f, 1.5f), Vector3(-1.5f, 0.06f, -1.5f)})
	{
		const Color32 marker = Fixture::PixelAt(*image, camera, center + offset);
		EXPECT_GT(marker.g, 120) << "zone marker green at " << offset.x << "," << offset.z;
		EXPECT_GT(marker.g, marker.r + 60);
		EXPECT_GT(marker.g, marker.b + 30);
	}
	// Four units to the side is outside the marker. The lower bound on red rules out the black
	// background, which would pass the second check.
	const Color32 floor = Fixture::PixelAt(*image, camera, center + Vector3(-4.0f, 0.0f, 0.0f));
	EXPECT_GT(floor.r, 30) << "the lit floor beside the zone";
	EXPECT_LT(floor.g, floor.r + 60) << "the floor is not the zone's green";
	// Unlike the other samples, this one uses a fixed world z, where the boundary wall stands. Red
	// and blue close together mean grey.
	const Color32 wall = Fixture::PixelAt(*image, camera, Vector3(center.x, 1.5f, 40.0f));
	EXPECT_GT(wall.r, 60) << "the grey boundary wall behind the zone";
	EXPECT_NEAR(wall.r, wall.b, 25);
}

/// The raid's stashes rolled on the map: a crate seen from above beside an extraction zone, each in its colour.
TEST_F(MapSceneGlTest, AStashCrateAndAnExtractionZoneAreDrawnOnTheMap)
{
	LoadOutskirts();
	ASSERT_FALSE(HasFatalFailure());
	auto* map = platform::core::EngineObject::FindObjectOfType<Zarnok::MapManager>();
	auto* containers = platform::core::EngineObject::FindObjectOfType<Zarnok::LootContainersManager>();
	auto* stashes = platform::core::EngineObject::FindObjectOfType<Zarnok::StashManager>();
	ASSERT_TRUE(map != nullptr && containers != nullptr && stashes != nullptr) << "the map carries its loot managers";
	const Zarnok::Definitions definitions =
		TavrikLib::SharedLogic::DefinitionsUtils::LoadFolder(DataRoot() / "Definitions");
	auto& storage = SceneObject::Create("Storage").AddComponent<Zarnok::StorageManager>();
	// The containers come first because the stash manager is given them and puts its crates there.
	containers->Initialize(storage, definitions);
	stashes->Initialize(*map, storage, *containers);
	// The stashes are rolled from the global random state, so it is seeded right before the roll.
	// Any draw in between would change which crates appear and where.
	platform::core::GlobalRandom::InitState(1234);
	stashes->GenerateLoot();
	// Also guarantees that NearestLootable has something to choose from.
	ASSERT_GE(containers->Lootables().size(), 4u);

	// The drawn stash nearest to the road's extraction zone, both in one top-down view.
	const Vector3 zone = map->extractionZonesGroups[0]->genrefs[1]->GetTransform().Position();
	const Zarnok::Lootable* stash = NearestLootable(*containers, zone);
	const Vector3 crate = stash->GetTransform().Position();
	const Vector3 middle = (crate + zone) * 0.5f;
	platform::render::Camera& camera = SceneObject::Create("MapCamera").AddComponent<platform::render::Camera>();
	// The height grows with the distance so that both objects stay in view. At 10 units apart the
	// camera is 18 up and each object is 5 from the axis, about 15.5 degrees; the angle stays
	// below 26.6 degrees at any distance.
	camera.GetTransform().SetPosition(middle + Vector3(0.0f, Vector3::Distance(crate, zone) + 8.0f, 0.0f));
	camera.GetTransform().SetEulerAngles({90.0f, 0.0f, 0.0f});
	camera.SetClearFlags(platform::render::CameraClearFlags::SolidColor);
	camera.SetBackgroundColor(platform::math::Color::Black());
	app.Step();
	const std::shared_ptr<platform::render::Texture2D> image = Fixture::ReadScreenColor(*system);
	SavePng(*image, "zarnok_map_stash.png");

	// The sample is lifted to the crate's top; from straight above, that is the surface the camera
	// sees.
	const Color32 top = Fixture::PixelAt(*image, camera, crate + Vector3(0.0f, 0.7f, 0.0f));
	// The roll may give either kind of crate. An inspection time of 2 marks the orange one, so the
	// expected colour follows from the stash itself.
	if (stash->inspectionTime == 2)
	{
		EXPECT_GT(top.r, top.b + 60) << "the orange box";
		EXPECT_GT(top.r, 120);
	}
	else
	{
		EXPECT_GT(top.b, top.r + 30) << "the blue military crate";
	}
	const Color32 marker = Fixture::PixelAt(*image, camera, zone + Vector3(1.0f, 0.06f, 1.0f));
	EXPECT_GT(marker.g, marker.r + 60) << "the zone's green";
	// The floor's olive has more green than blue, whereas the blue crate would fail this, so the
	// sample also shows that the crate ends before this point.
	const Color32 floor = Fixture::PixelAt(*image, camera, crate + Vector3(2.0f, 0.0f, 2.0f));
	EXPECT_GT(floor.g, floor.b + 20) << "the olive floor beside the crate, not the crate's colour";
	// The sum runs from 0 to 765, so 150 is an average of 50 per channel.
	EXPECT_GT(floor.r + floor.g + floor.b, 150) << "a lit floor, not a black frame";
}

/// A hero alone in a zone: the lamp turns yellow under the opened cap, with a sensed bag (its frame shown) and a
/// stash half searched (its bar half full) beside the zone, seen as the match camera looks down at them.
TEST_F(MapSceneGlTest, AZoneBeingExtractedFromABagAndAStashAreDrawnOnTheMap)
{
	LoadOutskirts();
	ASSERT_FALSE(HasFatalFailure());
	auto* map = platform::core::EngineObject::FindObjectOfType<Zarnok::MapManager>();
	auto* containers = platform::core::EngineObject::FindObjectOfType<Zarnok::LootContainersManager>();
	ASSERT_TRUE(map != nullptr && containers != nullptr);
	const Zarnok::Definitions definitions =
		TavrikLib::SharedLogic::DefinitionsUtils::LoadFolder(DataRoot() / "Definitions");
	auto& storage = SceneObject::Create("Storage").AddComponent<Zarnok::StorageManager>();
	containers->Initialize(storage, definitions);

	auto* stashes = platform::core::EngineObject::FindObjectOfType<Zarnok::StashManager>();
	ASSERT_NE(stashes, nullptr);
	stashes->Initialize(*map, storage, *containers);
	platform::core::GlobalRandom::InitState(1234);
	stashes->GenerateLoot();

	// The cast is unchecked: the chosen placement has to be an extraction zone for the view to be
	// reachable.
	auto& genref = static_cast<Zarnok::ExtractionZoneGenref&>(*map->extractionZonesGroups[0]->genrefs[1]);
	ASSERT_NE(genref.view.Get(), nullptr) << "the placement carries its lamp and cap";
	const Vector3 center = genref.GetTransform().Position();
	auto& zone = SceneObject::Create("Zone").AddComponent<Zarnok::ExtractionZone>();
	zone.GetTransform().SetPosition(center);
	auto& hero = SceneObject::Create("Hero").AddComponent<Zarnok::Unit>();
	// The hero is entered into the contest by hand instead of walking in, so no physics or
	// movement is needed.
	zone.ContestDatas().push_back({&hero});
	genref.view->Attach(zone);
	// Confirms that the view took up the contest before any pixel depends on it.
	ASSERT_TRUE(genref.view->SomebodyExtracting());

	// Picked before the bag is created. The bag is put about 3.24 units from the zone and would
	// join the same list, so a later search could return it instead of a stash.
	const Zarnok::Lootable* stash = NearestLootable(*containers, center);
	const Vector3 crateAt = stash->GetTransform().Position();
	const Vector3 bagAt = center + Vector3(-0.5f, 0.0f, -3.2f);
	// The storage has to exist under id 300 first, because the bag created below refers to it by
	// that number.
	storage.Storages().Create(300, Zarnok::BagsManager::BagSlots, -1);
	const auto bagLook = platform::core::Resources::Load<platform::core::ObjectTemplate>(Zarnok::BagsManager::VisualsPath);
	ASSERT_NE(bagLook, nullptr) << "the shipped bag look";
	Zarnok::Lootable& bag = containers->CreateLootable(300, {}, 0, 0, &platform::core::Instantiate(*bagLook), bagAt,
	                                                   platform::math::Quaternion::Identity());
	bag.SetLocalSensed(true); // the hero stands by it: its frame shows
	// The same object as stash, only writable, so the state set here shows on the crate sampled
	// later.
	auto& searched = const_cast<Zarnok::Lootable&>(*stash);
	searched.SetLocalInspectionState(Zarnok::Lootable::InspectionState::InProgress);
	// Half of the full time: an inspection time of 2 gives a timer of 1, which leaves the bar half
	// full.
	searched.SetLocalInspectionTimer(static_cast<float>(searched.inspectionTime) * 0.5f);
	// Ten steps of 0.05 make half a second, time for the lamp, the cap and the bar to reach the
	// look being tested.
	for (int frame = 0; frame < 10; ++frame)
	{
		app.Step(0.05);
	}

	platform::render::Camera& camera = SceneObject::Create("MatchCamera").AddComponent<platform::render::Camera>();
	const Vector3 middle = (center + crateAt) * 0.5f;
	// The camera goes up by reach and back by 0.7 of it, and atan(1 / 0.7) is about 55 degrees,
	// the pitch set below, so it keeps looking at the middle. For objects 10 apart, reach is 8.5
	// and the camera stands 5.95 back.
	const float reach = Vector3::Distance(center, crateAt) * 0.45f + 4.0f;
	camera.GetTransform().SetPosition(middle + Vector3(0.0f, reach, -reach * 0.7f));
	camera.GetTransform().SetEulerAngles({55.0f, 0.0f, 0.0f});
	camera.SetClearFlags(platform::render::CameraClearFlags::SolidColor);
	camera.SetBackgroundColor(platform::math::Color::Black());
	app.Step();
	const std::shared_ptr<platform::render::Texture2D> image = Fixture::ReadScreenColor(*system);
	SavePng(*image, "zarnok_map_zone_bag_stash.png");
	// Both lamp points are offsets from the zone's centre that fit the shipped model. They are
	// used again for the idle frame, so the camera must not move in between.
	const Vector3 lampSide = center + Vector3(2.04f, 1.575f, 2.3f);
	const Vector3 lampTop = center + Vector3(2.3f, 1.76f, 2.4f);
	const Color32 lit = Fixture::PixelAt(*image, camera, lampTop);
	EXPECT_GT(lit.r, 200) << "the yellow lamp shows under the opened cap";
	EXPECT_GT(lit.g, 180);
	EXPECT_LT(lit.b, 110);
	const Color32 side = Fixture::PixelAt(*image, camera, lampSide);
	EXPECT_GT(side.r, side.b + 60) << "the lamp's shaded side is yellow too";
	// The raised cap is sampled at 2.015, above the lamp's top at 1.76, which is only red if the
	// cap is open.
	const Color32 lid = Fixture::PixelAt(*image, camera, center + Vector3(2.3f, 2.015f, 2.125f));
	EXPECT_GT(lid.r, lid.g + 100) << "the red cap stands open";
	const Color32 sack = Fixture::PixelAt(*image, camera, bagAt + Vector3(0.0f, 0.3f, 0.0f));
	EXPECT_GT(sack.r, sack.g + 20) << "the brown bag";
	EXPECT_GT(sack.g, sack.b + 15);
	EXPECT_GT(sack.r, 80);
	// Over 500 in total means an average above 166, too bright for the brown sack below it.
	const Color32 neck = Fixture::PixelAt(*image, camera, bagAt + Vector3(0.0f, 0.6f, 0.0f));
	EXPECT_GT(neck.r + neck.g + neck.b, 500) << "the bag's pale neck";
	const Color32 box = Fixture::PixelAt(*image, camera, crateAt + Vector3(0.0f, 0.7f, 0.0f));
	if (stash->inspectionTime == 2)
	{
		EXPECT_GT(box.r, box.b + 60) << "the orange box";
	}
	else
	{
		EXPECT_GT(box.b, box.r + 30) << "the blue military crate";
	}
	// Taken on the side of the zone away from the lamp, so the lamp does not stand over the
	// sample.
	const Color32 marker = Fixture::PixelAt(*image, camera, center + Vector3(-1.0f, 0.06f, -1.0f));
	EXPECT_GT(marker.g, marker.r + 60) << "the zone's green";
	// Just outside the bag and close to the floor. High blue as well as high red tells the white
	// frame from the yellow bar.
	const Color32 ring = Fixture::PixelAt(*image, camera, bagAt + Vector3(0.72f, 0.04f, 0.0f));
	EXPECT_GT(ring.r, 200) << "the white frame of the sensed bag";
	EXPECT_GT(ring.b, 200);
	// The bar runs along z beside the crate. At half progress the sample at -0.8 is in the filled
	// part and the one at +0.8 in the empty part.
	const Color32 filled = Fixture::PixelAt(*image, camera, crateAt + Vector3(0.0f, 0.06f, -0.8f));
	EXPECT_GT(filled.r, 180) << "the searched half of the stash's bar is yellow";
	EXPECT_LT(filled.b, 100);
	const Color32 left = Fixture::PixelAt(*image, camera, crateAt + Vector3(0.0f, 0.06f, 0.8f));
	EXPECT_LT(left.r + left.g + left.b, 200) << "the half still to search is dark";

	// The hero leaves: the lamp turns back to its idle green and the cap closes over it.
	zone.ContestDatas().clear();
	// The list is emptied before the event is raised, so whoever listens finds nobody left in the
	// zone.
	zone.onUnitExitsBounds.Raise(zone, hero);
	// Twenty steps of 0.05 give the cap a full second to close.
	for (int frame = 0; frame < 20; ++frame)
	{
		app.Step(0.05);
	}
	const std::shared_ptr<platform::render::Texture2D> idle = Fixture::ReadScreenColor(*system);
	SavePng(*idle, "zarnok_map_zone_idle.png");
	// Sampled at 1.82, just above the lamp's top. The same spot showed yellow before, so red here
	// means that the cap now covers it.
	const Color32 closed = Fixture::PixelAt(*idle, camera, lampTop + Vector3(0.0f, 0.06f, 0.0f));
	EXPECT_GT(closed.r, closed.g + 100) << "the closed red cap covers the lamp";
	// The closed cap covers the top only, so the lamp's colour is still readable from its side.
	const Color32 idleSide = Fixture::PixelAt(*idle, camera, lampSide);
	EXPECT_GT(idleSide.g, idleSide.r + 20) << "the idle lamp is green";
	EXPECT_GT(idleSide.g, idleSide.b);
}

/// The local observed unit is the one the camera follows.
class ObservedUnit final : public Zarnok::ILocalUnits
{
public:
	// One unit serves as both the controlled and the observed one; it is null until the test sets
	// it.
	Zarnok::Unit* LocalControlledUnit() const override { return unit; }
	Zarnok::Unit* LocalObservedUnit() const override { return unit; }
	Zarnok::Unit* unit = nullptr;
};

/// A red hero hidden in a shipped bush: the leaves hide it until its hit volume enters the bush as the observed
/// unit's, then the player sees it through them until it walks out.
TEST_F(MapSceneGlTest, TheObservedHeroIsSeenThroughTheBushItStandsIn)
{
	LoadOutskirts();
	ASSERT_FALSE(HasFatalFailure());
	auto* bush = platform::core::EngineObject::FindObjectOfType<Zarnok::BushAnimation>();
	ASSERT_NE(bush, nullptr) << "the map's bushes carry their animation";
	const Vector3 at = bush->GetTransform().Position();

	SceneObject& heroObject = SceneObject::Create("Hero");
	heroObject.SetLayer(Zarnok::LayerInfo::Units().index);
	// Uses the bush's x and z but y = 0, so the hero stands on the floor whatever the height of
	// the bush's origin.
	heroObject.GetTransform().SetPosition({at.x, 0.0f, at.z});
	auto& hero = heroObject.AddComponent<Zarnok::Unit>();
	Zarnok::UnitDef heroDef;
	// The hero reaches heroDef and local through pointers, so both have to stay in scope until the
	// last step.
	hero.def = &heroDef;
	ObservedUnit local;
	local.unit = &hero;
	const Zarnok::Definitions definitions;
	hero.Initialize(definitions, &local, nullptr);
	SceneObject& body = SceneObject::Create("Body", &heroObject);
	// The body is a child of the hero, so it moves along when the hero walks out.
	body.GetTransform().SetLocalPosition({0.0f, 0.5f, 0.0f});
	body.GetTransform().SetLocalScale({0.6f, 1.0f, 0.6f});
	body.AddComponent<platform::render::MeshFilter>().SetSharedMesh(platform::render::MeshPrimitives::Box());
	auto material = std::make_shared<platform::render::Material>(*platform::render::Shader::Find("Zarnok/SimpleLit"));
	// Strong red against green leaves makes the sign of red minus green tell whether the hero or
	// the leaves are seen.
	material->SetColor("_Color", platform::math::Color{0.9f, 0.1f, 0.1f, 1.0f});
	body.AddComponent<platform::render::MeshRenderer>().SetSharedMaterial(material);

	platform::render::Camera& camera = SceneObject::Create("MatchCamera").AddComponent<platform::render::Camera>();
	camera.GetTransform().SetPosition(at + Vector3(0.0f, 6.0f, -2.5f));
	// An offset of 6 up and 2.5 back needs about 67.4 degrees, so 68 looks almost straight at the
	// bush, from steep enough that the leaves lie over the hero.
	camera.GetTransform().SetEulerAngles({68.0f, 0.0f, 0.0f});
	camera.SetClearFlags(platform::render::CameraClearFlags::SolidColor);
	camera.SetBackgroundColor(platform::math::Color::Black());
	// The hero has no collider yet, so this frame shows the bush untouched even though the hero
	// already stands in it.
	app.Step();
	const std::shared_ptr<platform::render::Texture2D> hidden = Fixture::ReadScreenColor(*system);
	SavePng(*hidden, "zarnok_bush_hidden.png");
	const Vector3 leavesTop = at + Vector3(0.0f, 0.6f, 0.0f);
	const Color32 leaves = Fixture::PixelAt(*hidden, camera, leavesTop);
	EXPECT_GT(leaves.g, leaves.r + 20) << "the green leaves hide the hero";

	// Its hit volume now meets the bush's trigger.
	heroObject.AddComponent<platform::physics::BoxCollider>();
	// Long enough for the contact to be noticed and for the leaves to fade before the picture is
	// taken.
	app.Step(0.5);
	const std::shared_ptr<platform::render::Texture2D> seen = Fixture::ReadScreenColor(*system);
	SavePng(*seen, "zarnok_bush_seen.png");
	const Color32 through = Fixture::PixelAt(*seen, camera, leavesTop);
	EXPECT_GT(through.r, through.g + 20) << "the red hero shows through the half transparent leaves";
	// Some green has to remain: a bush that vanished altogether would show the plain red of the
	// body.
	EXPECT_GT(through.g, 20) << "still tinted by the leaves";
	// Well outside the body, which is scaled to 0.6 in width, so only leaves are behind this
	// pixel.
	const Color32 beside = Fixture::PixelAt(*seen, camera, leavesTop + Vector3(1.6f, 0.0f, 0.0f));
	EXPECT_GT(beside.g, beside.r) << "the leaves beside the hero stay green";

	// Eight units back takes the hit volume out of the bush and the red body away from the sampled
	// point. The steps after it give the leaves a second to turn opaque.
	heroObject.GetTransform().SetPosition({at.x, 0.0f, at.z - 8.0f});
	app.Step(0.5);
	app.Step(0.5);
	const Color32 again = Fixture::PixelAt(*Fixture::ReadScreenColor(*system), camera, leavesTop);
	EXPECT_GT(again.g, again.r + 20) << "opaque again once it left";
}

} // namespace
