/*
 * Draws unit models and a radial bar in a GL window, reads the screen back and judges the colours
 * at chosen world points. Both tests register component types and set the resource root before
 * loading templates, place the camera, build the scene, step the app so that a frame is drawn, and
 * only then read pixels. World points go through the same camera to find their pixels, so the
 * camera must stay put between drawing and sampling. Both pictures are also saved as PNG files for
 * viewing by eye.
 */
#include "match/combat/weapons/UnitVisuals.h"
#include "match/combat/weapons/WeaponComponentTypes.h"
#include "match/combat/weapons/WeaponView.h"
#include "match/world/RadialBarRenderer.h"
#include "match/world/Unit.h"
#include "match/world/UnitMeshController.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/Instantiate.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Disc.h"
#include "platform/render/Light.h"
#include "platform/render/RenderDocumentTypes.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture2D.h"
#include "shared_logic/engine/definitions/DefinitionRecords.h"
#include "tests/fixtures/render/GlWindowFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{

using platform::core::SceneObject;
using platform::math::Color32;
using platform::math::Vector3;

constexpr int Width = 480;
constexpr int Height = 240;

class UnitVisualsGlTest : public Fixture::GlRenderSystemTest
{
protected:
	UnitVisualsGlTest() : Fixture::GlRenderSystemTest({"zarnok unit visuals", Width, Height, true, true, false}) {}

	platform::core::HeadlessApp app;
};

// Falls back to the working directory when the environment variable is unset, so a run by hand has
// to start in the folder that holds "data".
std::filesystem::path DataRoot()
{
	const char* root = std::getenv("ZARNOK_SOURCE_DIR");
	return std::filesystem::path(root != nullptr ? root : ".") / "data";
}

// Stands at z = 7 and is turned 180 degrees to look back along -Z at the units near z = 0. The
// black background matters to the tests: gaps are compared with exact black, and a faded body is
// recognised by getting darker as the background shows through.
platform::render::Camera& FrontCamera()
{
	platform::render::Camera& camera = SceneObject::Create("Camera").AddComponent<platform::render::Camera>();
	camera.GetTransform().SetPosition({0.0f, 1.2f, 7.0f});
	camera.GetTransform().SetEulerAngles({0.0f, 180.0f, 0.0f});
	camera.SetClearFlags(platform::render::CameraClearFlags::SolidColor);
	camera.SetBackgroundColor(platform::math::Color::Black());
	SceneObject& light = SceneObject::Create("Light");
	light.GetTransform().SetEulerAngles({50.0f, 150.0f, 0.0f});
	light.AddComponent<platform::render::Light>();
	return camera;
}

void SavePng(const platform::render::Texture2D& image, const char* name)
{
	// No expectation reads this file; it is there to look at when a colour check fails. A later
	// run writes over the same name.
	const std::vector<uint8_t> png = image.EncodeToPNG();
	const std::filesystem::path shot = std::filesystem::temp_directory_path() / name;
	std::ofstream(shot, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
	                                            static_cast<std::streamsize>(png.size()));
}

/// The player model under a unit at x turned by yaw degrees, with its mesh controller attached as the unit builder
/// does, holding the rifle model.
Zarnok::UnitMeshController& SpawnPlayerModel(float x, float yaw = 0.0f)
{
	// Needs the component types registered and the resource root set. The UnitVisuals component
	// comes with the template, while the mesh controller is added here in code, so both have to be
	// told about the unit by hand.
	const auto source = platform::core::Resources::Load<platform::core::ObjectTemplate>("Visuals/Units/player");
	SceneObject& unitObject = SceneObject::Create("Unit");
	unitObject.GetTransform().SetPosition({x, 0.0f, 0.0f});
	unitObject.GetTransform().SetEulerAngles({0.0f, yaw, 0.0f});
	Zarnok::Unit& unit = unitObject.AddComponent<Zarnok::Unit>();
	SceneObject& model = platform::core::Instantiate(*source, &unitObject.GetTransform(), false);
	Zarnok::UnitMeshController& mesh = model.AddComponent<Zarnok::UnitMeshController>();
	mesh.OnAttached(unit);
	Zarnok::UnitVisuals& visuals = *model.GetComponent<Zarnok::UnitVisuals>();
	visuals.Attach(unit);
	Zarnok::RangeWeaponDef rifle;
	rifle.VisualsName = "rifle_ak-47";
	rifle.WeaponHoldType = Zarnok::WeaponHoldType::Riffle;
	// HeldWeaponBarrel follows CurrentWeaponView without a null check, so this expectation points
	// at the cause when the rifle model could not be made.
	EXPECT_NE(visuals.SetWeaponView(rifle), nullptr);
	return mesh;
}

/// A point on the barrel end of the rifle a model holds (past the left hand's grip), in world space.
Vector3 HeldWeaponBarrel(const Zarnok::UnitMeshController& mesh)
{
	// The offset lies along the weapon view's own z axis, so the point follows the unit's position
	// and yaw and serves for both units.
	return mesh.GetComponent<Zarnok::UnitVisuals>()->CurrentWeaponView()->GetTransform().TransformPoint(
		{0.0f, 0.0f, 0.32f});
}

// Sets neither radius nor end angle: the radial bar that receives the disc sets the radius and the
// filled part later. Parenting to the bar object makes the ring move and turn with it.
platform::render::Disc& AddArc(SceneObject& parent, platform::math::Color color)
{
	platform::render::Disc& disc = SceneObject::Create("Arc", &parent).AddComponent<platform::render::Disc>();
	disc.SetType(platform::render::DiscType::Arc);
	disc.SetThickness(0.12f);
	disc.SetAngleStart(0.0f);
	disc.SetColor(color);
	return disc;
}

/// The model of every unit type in its colour: the body shows its team colour, the facing block its own.
TEST_F(UnitVisualsGlTest, EveryUnitModelIsDrawnInItsColours)
{
	// The templates name components such as UnitVisuals, so the types have to be known before the
	// first load.
	platform::render::RegisterRenderComponentTypes();
	Zarnok::RegisterWeaponComponentTypes();
	platform::core::Resources::SetRoot(DataRoot());
	const platform::render::Camera& camera = FrontCamera();

	struct Model
	{
		const char* Id;
		float X;
		/// The channel that dominates the body colour: 0 red, 1 green, 2 blue.
		int Channel;
	};
	// The models stand 2 units apart, which leaves a strip of background between neighbours for
	// the gap check below.
	const Model models[] = {{"player", 3.0f, 2}, {"bandit", 1.0f, 0}, {"zombie", -1.0f, 1}, {"mutant", -3.0f, 2}};
	for (const Model& model : models)
	{
		const auto source =
			platform::core::Resources::Load<platform::core::ObjectTemplate>(std::string("Visuals/Units/") + model.Id);
		ASSERT_NE(source, nullptr) << model.Id;
		SceneObject& unit = platform::core::Instantiate(*source);
		unit.GetTransform().SetPosition({model.X, 0.0f, 0.0f});
	}
	// The screen holds the models only after a step has rendered them.
	app.Step();
	const std::shared_ptr<platform::render::Texture2D> image = Fixture::ReadScreenColor(*system);
	SavePng(*image, "zarnok_unit_visuals.png");

	for (const Model& model : models)
	{
		const Color32 body = Fixture::PixelAt(*image, camera, {model.X, 0.6f, 0.0f});
		const uint8_t channels[] = {body.r, body.g, body.b};
		EXPECT_GT(channels[model.Channel], 40) << model.Id << " is drawn";
		for (int other = 0; other < 3; ++other)
		{
			// The mutant's red may rival its blue, so for it only blue against green is compared.
			// The player also has channel 2 but is checked against both red and green.
			if (other != model.Channel && !(model.Channel == 2 && std::string(model.Id) == "mutant" && other == 0))
			{
				EXPECT_GT(channels[model.Channel], channels[other]) << model.Id << " body colour";
			}
		}
		// 0.95 is almost half the spacing of 2: for the bandit at x = 1 it samples x = 1.95, just
		// short of the player's side of the gap.
		EXPECT_EQ(Fixture::PixelAt(*image, camera, {model.X + 0.95f, 0.3f, 0.0f}), Color32(0, 0, 0, 255))
			<< "background between " << model.Id << " and its neighbour";
	}
	// The player's light facing block, on the side the unit faces (+Z, toward the camera).
	const Color32 facing = Fixture::PixelAt(*image, camera, {3.0f, 1.45f, 0.57f});
	EXPECT_GT(facing.r, 150);
	EXPECT_GT(facing.g, 150);
	EXPECT_GT(facing.b, 150);
}

/// A unit half way through a fade beside an opaque one, with a radial bar a quarter full over it.
TEST_F(UnitVisualsGlTest, AHalfFadedUnitWithItsRadialBar)
{
	platform::render::RegisterRenderComponentTypes();
	Zarnok::RegisterWeaponComponentTypes();
	platform::core::Resources::SetRoot(DataRoot());
	const platform::render::Camera& camera = FrontCamera();
	// Both turned toward the viewer's right so that the rifles show their sides.
	const Zarnok::UnitMeshController& opaqueUnit = SpawnPlayerModel(1.5f, 50.0f);
	Zarnok::UnitMeshController& faded = SpawnPlayerModel(-1.5f, 50.0f);
	faded.SetIsRendered(false);
	faded.SetIsRendered(true);
	app.Step(0.1);
	// The fade under test starts here. Two steps of 0.25 s bring alpha to 0.5, and the assertion
	// ends the test if they do not, since the brightness limits below assume a half-faded unit.
	faded.SetIsRendered(false);
	app.Step(0.25);
	app.Step(0.25);
	ASSERT_NEAR(faded.Alpha(), 0.5f, 1e-4f);

	SceneObject& barObject = SceneObject::Create("RadialBar");
	barObject.GetTransform().SetPosition({-1.5f, 2.4f, 0.0f});
	// Turned to face the camera like the camera faces it. The bar's local x axis therefore points
	// along world -X, which is why the arc samples below go through its transform.
	barObject.GetTransform().SetEulerAngles({0.0f, 180.0f, 0.0f});
	auto& bar = barObject.AddComponent<Zarnok::RadialBarRenderer>();
	bar.bgRenderers.push_back(&AddArc(barObject, {0.35f, 0.35f, 0.35f, 1.0f}));
	bar.fgRenderers.push_back(&AddArc(barObject, {0.1f, 0.9f, 0.2f, 1.0f}));
	bar.SetRadius(0.4f);
	bar.FillImmediate(0.25f);
	app.Step();

	const std::shared_ptr<platform::render::Texture2D> image = Fixture::ReadScreenColor(*system);
	SavePng(*image, "zarnok_unit_fade.png");
	const Color32 opaque = Fixture::PixelAt(*image, camera, {1.5f, 0.6f, 0.0f});
	const Color32 half = Fixture::PixelAt(*image, camera, {-1.5f, 0.6f, 0.0f});
	EXPECT_GT(opaque.b, 100) << "the opaque body";
	// The two limits form a loose band around one half: with an opaque blue of 200, the faded blue
	// has to lie between 40 and 140.
	EXPECT_LT(half.b, opaque.b * 0.7f) << "the faded body lets the black background through";
	EXPECT_GT(half.b, opaque.b * 0.2f) << "the faded body is still drawn";
	EXPECT_GT(half.b, half.r);

	// The held rifles: grey metal in front of the blue body, faded with the body on the faded unit.
	const Color32 gun = Fixture::PixelAt(*image, camera, HeldWeaponBarrel(opaqueUnit));
	const Color32 fadedGun = Fixture::PixelAt(*image, camera, HeldWeaponBarrel(faded));
	EXPECT_GT(gun.r, 60) << "the rifle is drawn";
	EXPECT_LT(std::abs(int(gun.r) - int(gun.b)), 40) << "grey metal, not the blue body";
	EXPECT_LT(fadedGun.r, gun.r * 0.8f) << "the faded unit's rifle fades with it";
	EXPECT_GT(fadedGun.r, gun.r * 0.2f) << "and is still drawn";

	const platform::core::Transform& place = barObject.GetTransform();
	// Takes the angle in the bar's own plane and samples at radius 0.4, the value given to
	// SetRadius, so the point falls on the ring.
	const auto onArc = [&](float degrees) {
		const float radians = degrees * 3.14159265f / 180.0f;
		return Fixture::PixelAt(*image, camera, place.TransformPoint({0.4f * std::cos(radians), 0.4f * std::sin(radians), 0.0f}));
	};
	// A fill of 0.25 covers 0 to 90 degrees from the start angle 0. 45 is the middle of that
	// quarter, and 135, 225 and 315 are the middles of the three left unfilled.
	const Color32 filled = onArc(45.0f);
	EXPECT_GT(filled.g, 150) << "the quarter filled";
	EXPECT_LT(filled.r, 80);
	for (const float degrees : {135.0f, 225.0f, 315.0f})
	{
		// The background arc's 0.35 per channel becomes 0.35 * 255 = 89.25, stored as 89.
		Fixture::ExpectColor(onArc(degrees), Color32(89, 89, 89, 255), "the background ring");
	}
	EXPECT_EQ(Fixture::PixelAt(*image, camera, place.Position()), Color32(0, 0, 0, 255)) << "the ring is hollow";
}

} // namespace
