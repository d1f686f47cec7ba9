/*
 * Renders one pistol shot into a real GL window and checks the pixels of its trace. The test
 * builds a camera looking straight down, a weapon with a hand-written definition and a fire point
 * aimed along +X, then steps the app so that the bullet moves and drags its trace behind it. World
 * points on and off the flight line are projected through the camera and their colours compared.
 * Component types and the resource root have to be set up before the scene is built.
 */
#include "match/combat/AmmoReserve.h"
#include "match/combat/IWeaponOwner.h"
#include "match/combat/StatsManager.h"
#include "match/combat/Weapon.h"
#include "match/combat/weapons/BulletShotProcessor.h"
#include "match/combat/weapons/WeaponComponentTypes.h"
#include "match/world/NetworkEntity.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsComponentTypes.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderDocumentTypes.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture2D.h"
#include "tests/fixtures/render/GlWindowFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace
{

using platform::core::SceneObject;
using platform::math::Color32;
using platform::math::Vector3;

constexpr int Width = 480;
constexpr int Height = 320;

// Falls back to the working directory when the variable is unset, so a run without it must start
// from the folder that holds data.
std::filesystem::path DataRoot()
{
	const char* root = std::getenv("ZARNOK_SOURCE_DIR");
	return std::filesystem::path(root != nullptr ? root : ".") / "data";
}

/// The carrier of the test gun: standing still.
class StandingOwner final : public Zarnok::IWeaponOwner
{
public:
	// Standing still keeps movement out of the shot, so the bullet can be expected on a straight
	// line.
	float MovementFactor() const override { return 0.0f; }
	Zarnok::AmmoReserve& Ammo() override { return reserve; }
	Vector3 Position() const override { return {}; }

private:
	Zarnok::AmmoReserve reserve;
};

class ShotTraceGlTest : public Fixture::GlRenderSystemTest
{
protected:
	ShotTraceGlTest() : Fixture::GlRenderSystemTest({"zarnok shot trace", Width, Height, true, true, false}) {}

	// A derived member is constructed after the base fixture and destroyed before it.
	platform::core::HeadlessApp app;
};

/// A shot of the shipped bullet seen from above: its trace is drawn from the fire point to the flying bullet.
TEST_F(ShotTraceGlTest, AShotLeavesAVisibleTraceFromTheFirePointToTheBullet)
{
	platform::render::RegisterRenderComponentTypes();
	platform::physics::RegisterPhysicsComponentTypes();
	Zarnok::RegisterWeaponComponentTypes();
	platform::core::Resources::SetRoot(DataRoot());

	platform::render::Camera& camera = SceneObject::Create("Camera").AddComponent<platform::render::Camera>();
	// From 6 m up and pitched by 90 degrees, the view is centred on x = 3, z = 0, which puts the
	// whole 5 m flight and some empty floor in the picture.
	camera.GetTransform().SetPosition({3.0f, 6.0f, 0.0f});
	camera.GetTransform().SetEulerAngles({90.0f, 0.0f, 0.0f});
	camera.SetClearFlags(platform::render::CameraClearFlags::SolidColor);
	camera.SetBackgroundColor(platform::math::Color::Black());

	Zarnok::RangeWeaponDef def;
	def.Id = "Pistol";
	def.ShotProcessorType = "BulletProjectile";
	def.ProjectileName = "bullet";
	def.MagazineCount = 15;
	def.BulletCount = 1;
	def.BulletDamage = 14;
	def.ProjectileSpeed = 36.0f; // 20 m/s
	// The 5 m flown by the time of the capture is well under this distance, and the flight is far
	// shorter than the 2 s lifetime, so the bullet is still in the air.
	def.ProjectileFlyDist = 40.0f;
	def.ProjectileLifetime = 2.0f;
	SceneObject& unit = SceneObject::Create("Unit");
	auto& entity = unit.AddComponent<Zarnok::NetworkEntity>();
	SceneObject& firePoint = SceneObject::Create("FirePoint", &unit);
	firePoint.GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
	// The yaw of 90 degrees turns the forward direction onto +X, so the trace runs at y = 1, z =
	// 0, the line the samples below lie on.
	firePoint.GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});
	Zarnok::StatsManager stats;
	StandingOwner owner;
	auto& weapon = SceneObject::Create("Weapon").AddComponent<Zarnok::Weapon>();
	weapon.Setup(def, 15, stats.CreateMonoStatsController(def, weapon.GetTransform()), owner,
	             std::make_unique<Zarnok::BulletShotProcessor>(firePoint.GetTransform(), entity, nullptr, 1));

	app.Step(0.1);
	weapon.SingleShotForce();
	app.Step(0.1);
	app.Step(0.05);
	// The bullet flew 0.1 s in the frame of the shot and in each of the next two: 5 m along +X.
	const std::shared_ptr<platform::render::Texture2D> image = Fixture::ReadScreenColor(*system);
	const std::vector<uint8_t> png = image->EncodeToPNG();
	// Written before the pixel checks, so the picture is there to look at when one of them fails.
	// Each run overwrites it.
	std::ofstream(std::filesystem::temp_directory_path() / "zarnok_shot_trace.png", std::ios::binary)
		.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));

	for (const float x : {2.5f, 3.5f, 4.5f})
	{
		const Color32 trace = Fixture::PixelAt(*image, camera, {x, 1.0f, 0.0f});
		// Lower bounds are used in place of exact colours, because the trace changes in brightness
		// along its length.
		EXPECT_GT(trace.r, 120) << "trace at x " << x;
		EXPECT_GT(trace.g, 90) << "trace at x " << x;
		EXPECT_GT(trace.r, trace.b) << "warm trace colour at x " << x;
	}
	// Brighter toward the bullet (the trace fades in from the muzzle).
	EXPECT_GT(Fixture::PixelAt(*image, camera, {4.5f, 1.0f, 0.0f}).g,
	          Fixture::PixelAt(*image, camera, {0.5f, 1.0f, 0.0f}).g);
	// Nothing beyond the bullet, nothing beside the line.
	EXPECT_EQ(Fixture::PixelAt(*image, camera, {5.6f, 1.0f, 0.0f}), Color32(0, 0, 0, 255));
	// 0.6 m to the side of the line must show the plain black background, which limits how wide
	// the trace may be.
	EXPECT_EQ(Fixture::PixelAt(*image, camera, {3.0f, 1.0f, 0.6f}), Color32(0, 0, 0, 255));
}

} // namespace
