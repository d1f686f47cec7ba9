/*
 * Pins down the camera's conversions between world, viewport and screen space, its pixel rect, the
 * main camera lookup and the frustum planes used for culling. Most projection tests share
 * MakeTestCamera, whose round numbers allow the expected values to be worked out by hand.
 * Conversions are checked in both directions, and fixed values back up the round trips. The later
 * tests use plain fixture cameras, because they depend on the screen size, tags or clip planes
 * instead.
 */
#include "RenderTestSupport.h"
#include "platform/core/EngineObject.h"
#include "platform/render/GeometryUtility.h"

namespace platform::render::testing
{
namespace
{

using math::Vector3;

constexpr float Tolerance = 1e-3f;

// Checks each component on its own without stopping the test, so one run reports every wrong axis
// and the label tells which case it belongs to.
void ExpectNear(Vector3 actual, Vector3 expected, const std::string& label)
{
	EXPECT_NEAR(actual.x, expected.x, Tolerance) << label;
	EXPECT_NEAR(actual.y, expected.y, Tolerance) << label;
	EXPECT_NEAR(actual.z, expected.z, Tolerance) << label;
}

class CameraTest : public RenderFixture
{
protected:
	// The screen is 320 x 240; these cameras use a 200 x 100 target through a render texture so that the aspect
	// is 2 and the arithmetic stays readable.
	Camera& MakeTestCamera(Vector3 position, Vector3 euler, bool orthographic)
	{
		Camera& camera = MakeCamera("Camera", position, euler);
		camera.SetTargetTexture(std::make_shared<RenderTexture>(200, 100, 24, RenderTextureFormat::ARGB32));
		camera.SetFieldOfView(90.0f);
		camera.SetOrthographic(orthographic);
		// This is half the visible height: with aspect 2 the view reaches 10 to each side and 5 up
		// and down, so world (5, 2.5) lands at screen (150, 75). Field of view and size are both
		// set whatever the mode, so a test can switch modes on the same camera.
		camera.SetOrthographicSize(5.0f);
		return camera;
	}
};

TEST_F(CameraTest, WorldToScreenPointMatchesHandComputedValues)
{
	struct Case
	{
		const char* label;
		bool orthographic;
		Vector3 position;
		Vector3 euler;
		Vector3 world;
		Vector3 screen;
	};
	// fov 90: tan(45) = 1, so ndc x = x / (z * 2) and ndc y = y / z; screen = (ndc + 1) / 2 * (200, 100).
	const Case cases[] = {
		{"centre", false, {0, 0, 0}, {0, 0, 0}, {0, 0, 10}, {100, 50, 10}},
		{"right", false, {0, 0, 0}, {0, 0, 0}, {10, 0, 10}, {150, 50, 10}},
		{"up", false, {0, 0, 0}, {0, 0, 0}, {0, 5, 10}, {100, 75, 10}},
		{"moved camera", false, {3, 0, -4}, {0, 0, 0}, {3, 0, 6}, {100, 50, 10}},
		{"turned right 90", false, {0, 0, 0}, {0, 90, 0}, {10, 0, 0}, {100, 50, 10}},
		{"looking down", false, {0, 10, 0}, {90, 0, 0}, {1, 0, 1}, {105, 55, 10}},
		{"ortho", true, {0, 0, 0}, {0, 0, 0}, {5, 2.5f, 3}, {150, 75, 3}},
		{"ortho ignores distance", true, {0, 0, 0}, {0, 0, 0}, {5, 2.5f, 300}, {150, 75, 300}},
	};
	// Example "looking down": the camera is at y = 10 and pitched 90 degrees, so the ground is at
	// depth 10 and world +z points up on screen. The point (1, 0, 1) gives ndc x = 1 / 20 and ndc
	// y = 1 / 10, hence (105, 55).
	for (const Case& c : cases)
	{
		Camera& camera = MakeTestCamera(c.position, c.euler, c.orthographic);
		ExpectNear(camera.WorldToScreenPoint(c.world), c.screen, c.label);
		// Viewport x and y are the screen position as a fraction of the target, while z stays the
		// unscaled distance along the view direction.
		const Vector3 viewport = camera.WorldToViewportPoint(c.world);
		ExpectNear(viewport, {c.screen.x / 200.0f, c.screen.y / 100.0f, c.screen.z},
		           std::string(c.label) + " viewport");
		core::EngineObject::DestroyNow(camera.Object());
	}
}

TEST_F(CameraTest, PointsBehindTheCameraHaveNegativeDepthAndMirroredPosition)
{
	Camera& camera = MakeTestCamera({0, 0, 0}, {0, 0, 0}, false);
	const Vector3 behind = camera.WorldToScreenPoint({10, 0, -10});
	EXPECT_NEAR(behind.z, -10.0f, Tolerance);
	// In front the point would land right of centre (150); behind, the divide by the negative w mirrors it.
	EXPECT_NEAR(behind.x, 50.0f, Tolerance);
	// At the camera's own position the perspective divide has w = 0, so only the sign of z is
	// meaningful. Depth zero must not count as in front, yet a point 0.001 ahead must.
	EXPECT_LE(camera.WorldToScreenPoint({0, 0, 0}).z, 0.0f);
	EXPECT_GT(camera.WorldToScreenPoint({0, 0, 0.001f}).z, 0.0f);
}

TEST_F(CameraTest, ScreenToWorldPointInvertsWorldToScreenPoint)
{
	for (const bool orthographic : {false, true})
	{
		// The camera is moved and turned about two axes, so a wrong order of rotation and
		// translation can't cancel out as it could at the origin.
		Camera& camera = MakeTestCamera({1, 2, -3}, {20, 30, 0}, orthographic);
		for (const Vector3 screen :
		     {Vector3(100, 50, 10), Vector3(0, 0, 1), Vector3(200, 100, 55), Vector3(37, 81, 0.5f)})
		{
			const Vector3 world = camera.ScreenToWorldPoint(screen);
			ExpectNear(camera.WorldToScreenPoint(world), screen, orthographic ? "ortho round trip" : "round trip");
		}
		core::EngineObject::DestroyNow(camera.Object());
	}
	// A round trip also passes when both directions share the same error, so one value is fixed by
	// hand: screen x 150 is ndc 0.5, and 0.5 * 10 * 2 = 10.
	Camera& camera = MakeTestCamera({0, 0, 0}, {0, 0, 0}, false);
	ExpectNear(camera.ScreenToWorldPoint({150, 50, 10}), {10, 0, 10}, "hand computed");
}

TEST_F(CameraTest, ScreenPointToRayStartsOnTheNearPlane)
{
	Camera& camera = MakeTestCamera({0, 0, 0}, {0, 0, 0}, false);
	const math::Ray centre = camera.ScreenPointToRay({100, 50, 0});
	ExpectNear(centre.origin, {0, 0, camera.NearClipPlane()}, "origin");
	ExpectNear(centre.direction, {0, 0, 1}, "direction");
	const math::Ray corner = camera.ScreenPointToRay({200, 100, 0});
	// Top right corner at depth z is (2z, z, z) for fov 90 and aspect 2.
	ExpectNear(corner.direction, Vector3(2, 1, 1).Normalized(), "corner direction");

	// Orthographic rays are parallel: moving the screen point shifts the origin, here to (5, 2.5),
	// and leaves the direction alone.
	camera.SetOrthographic(true);
	const math::Ray ortho = camera.ScreenPointToRay({150, 75, 0});
	ExpectNear(ortho.origin, {5, 2.5f, camera.NearClipPlane()}, "ortho origin");
	ExpectNear(ortho.direction, {0, 0, 1}, "ortho direction");
}

TEST_F(CameraTest, PixelRectFollowsTheViewportAndTheScreen)
{
	Camera& camera = MakeCamera("Camera", {0, 0, 0});
	EXPECT_EQ(camera.GetPixelRect(), (PixelRect{0, 0, ScreenWidth, ScreenHeight}));
	EXPECT_FLOAT_EQ(camera.Aspect(), 320.0f / 240.0f);
	// The viewport rect is in fractions of the target: 0.5 * 320 = 160 for x and width, 0.5 * 240
	// = 120 for height.
	camera.SetViewportRect({0.5f, 0.0f, 0.5f, 0.5f});
	EXPECT_EQ(camera.GetPixelRect(), (PixelRect{160, 0, 160, 120}));
	// Screen points count from the target's corner, so the viewport centre is at (240, 60).
	const Vector3 centre = camera.WorldToScreenPoint({0, 0, 5});
	EXPECT_NEAR(centre.x, 240.0f, Tolerance);
	EXPECT_NEAR(centre.y, 60.0f, Tolerance);
	// Only the screen changes here, so the pixel rect must be worked out again from the stored
	// fractions rather than kept from the earlier call.
	core::Application::Current().SetScreenSize(640, 480);
	EXPECT_EQ(camera.GetPixelRect(), (PixelRect{320, 0, 320, 240}));
	camera.SetViewportRect({0, 0, 0, 0});
	EXPECT_EQ(camera.PixelWidth(), 1) << "the pixel rect is at least 1 x 1";
}

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCameraAndIsLookedUpAgainAfterDestroy)
{
	Camera& untagged = MakeCamera("Untagged", {0, 0, 0});
	Camera& first = MakeCamera("First", {0, 0, 0});
	Camera& second = MakeCamera("Second", {0, 0, 0});
	first.Object().SetTag(Camera::MainCameraTag);
	second.Object().SetTag(Camera::MainCameraTag);
	EXPECT_EQ(Camera::Main(), &first);
	first.SetEnabled(false);
	EXPECT_EQ(Camera::Main(), &second);
	first.SetEnabled(true);
	// The destroyed camera was the last one Main returned before the enabled state changed, so a
	// remembered pointer to it must not survive.
	core::EngineObject::DestroyNow(second.Object());
	EXPECT_EQ(Camera::Main(), &first);
	core::EngineObject::DestroyNow(first.Object());
	EXPECT_EQ(Camera::Main(), nullptr);
	// An enabled camera still exists at this point, which shows that Main returns null rather than
	// falling back to an untagged one.
	EXPECT_TRUE(untagged.IsActiveAndEnabled());
}

TEST_F(CameraTest, FrustumPlanesFaceInwardsInTheDocumentedOrder)
{
	Camera& camera = MakeCamera("Camera", {0, 0, 0});
	camera.SetFieldOfView(90.0f);
	camera.SetAspect(1.0f);
	camera.SetNearClipPlane(1.0f);
	camera.SetFarClipPlane(100.0f);
	const auto planes = GeometryUtility::CalculateFrustumPlanes(camera);
	// With a 90 degree view and aspect 1 the side planes lie at 45 degrees, so both non-zero parts
	// of their unit normals are sqrt(0.5), about 0.707.
	const float h = std::sqrt(0.5f);
	ExpectNear(planes[0].normal, {h, 0, h}, "left");
	ExpectNear(planes[1].normal, {-h, 0, h}, "right");
	ExpectNear(planes[2].normal, {0, h, h}, "bottom");
	ExpectNear(planes[3].normal, {0, -h, h}, "top");
	ExpectNear(planes[4].normal, {0, 0, 1}, "near");
	// A point p is on a plane when dot(normal, p) + distance = 0. The near plane at z = 1 facing
	// +z therefore has distance -1, and the far plane at z = 100 facing -z has 100.
	EXPECT_NEAR(planes[4].distance, -1.0f, Tolerance);
	ExpectNear(planes[5].normal, {0, 0, -1}, "far");
	EXPECT_NEAR(planes[5].distance, 100.0f, 0.01f);

	struct Case
	{
		const char* label;
		Vector3 centre;
		float size;
		bool visible;
	};
	// The right edge at depth 10 is x = 10. The straddling box has its centre outside at 10.4 but
	// reaches back across the edge, so it must stay visible; a box is culled only when it is
	// wholly outside.
	const Case cases[] = {
		{"ahead", {0, 0, 10}, 1, true},           {"behind", {0, 0, -10}, 1, false},
		{"beyond far", {0, 0, 200}, 1, false},    {"before near", {0, 0, 0.25f}, 0.2f, false},
		{"left of view", {-20, 0, 10}, 1, false}, {"straddles right edge", {10.4f, 0, 10}, 1, true},
		{"above view", {0, 30, 10}, 1, false},    {"surrounds camera", {0, 0, 0}, 50, true},
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(GeometryUtility::TestPlanesAABB(planes, math::Bounds(c.centre, Vector3::One() * c.size)), c.visible)
			<< c.label;
	}
}

} // namespace
} // namespace platform::render::testing
