/*
 * Checks how world points map to normalised screen coordinates and when such a point counts as
 * inside a viewport. A fixture builds one perspective and one orthographic camera. The first test
 * pins the projection itself; the second then uses that projection as the expected value for the
 * point that the viewport check writes out. The second test runs from a table, so a new rule for
 * edges, margins or depth becomes a new row.
 */
#include "libs/utils/scene/CameraExtensions.h"

#include "platform/core/Application.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using OlvernLib::Extensions::CameraExtensions;
using platform::math::Vector2;
using platform::math::Vector3;
using platform::render::Camera;

// Two cameras at the origin looking along +z on a 1920x1080 screen: a perspective one (60 degrees, 16:9) and an
// orthographic one whose view spans x in -10..10 and y in -5..5, so that its edges are exact world values.
class CameraExtensionsTest : public ::testing::Test
{
protected:
	// The member initialisers have already made both cameras when this body runs. A half height of
	// 5 and an aspect of 2 give a half width of 10, so x = -5 normalises to (-5 + 10) / 20 = 0.25.
	CameraExtensionsTest()
	{
		platform::core::Application::Current().SetScreenSize(1920, 1080);
		orthographic.SetOrthographic(true);
		orthographic.SetOrthographicSize(5.0f);
		orthographic.SetAspect(2.0f);
	}

	static Camera& MakeCamera(const char* name)
	{
		return platform::core::SceneObject::Create(name).AddComponent<Camera>();
	}

	// Declared before the cameras because members are initialised in declaration order, and
	// creating scene objects comes after the engine is up. The camera members are references and
	// own nothing.
	platform::core::HeadlessApp app;
	Camera& perspective = MakeCamera("Perspective");
	Camera& orthographic = MakeCamera("Orthographic");
};

TEST_F(CameraExtensionsTest, NormalisedPointDividesByThePixelSizeAndKeepsTheDepth)
{
	const Vector3 centre = CameraExtensions::WorldToScreenPointNormalized(perspective, {0, 0, 10});
	EXPECT_NEAR(centre.x, 0.5f, 1e-6f);
	EXPECT_NEAR(centre.y, 0.5f, 1e-6f);
	EXPECT_NEAR(centre.z, 10.0f, 1e-5f);

	const Vector3 corner = CameraExtensions::WorldToScreenPointNormalized(orthographic, {10, 5, 3});
	// Exact, so that the edge cases below sit on the edge and not a rounding step off it.
	EXPECT_EQ(corner.x, 1.0f);
	EXPECT_EQ(corner.y, 1.0f);
	const Vector3 quarter = CameraExtensions::WorldToScreenPointNormalized(orthographic, {-5, -2.5f, 3});
	EXPECT_FLOAT_EQ(quarter.x, 0.25f);
	EXPECT_FLOAT_EQ(quarter.y, 0.25f);

	// Behind a perspective camera the projection mirrors x and y, and the depth turns negative.
	const Vector3 behind = CameraExtensions::WorldToScreenPointNormalized(perspective, {3, 1, -5});
	EXPECT_LT(behind.x, 0.5f);
	EXPECT_LT(behind.y, 0.5f);
	EXPECT_LT(behind.z, 0.0f);
}

// One row of the viewport table. The margins are normalised bounds, lower and upper per axis, and
// a point lying exactly on either bound is expected to be inside.
struct ViewportCase
{
	const char* name;
	bool useOrthographic;
	Vector3 world;
	Vector2 marginsMin;
	Vector2 marginsMax;
	bool inside;
};

// Equal components, NaN matching NaN (a point on a perspective camera's plane projects to NaN).
bool SamePoint(Vector3 a, Vector3 b)
{
	// NaN never equals itself, so a plain comparison would fail for the row at the camera itself,
	// where both sides are NaN.
	const auto same = [](float x, float y) { return x == y || (std::isnan(x) && std::isnan(y)); };
	return same(a.x, b.x) && same(a.y, b.y) && same(a.z, b.z);
}

const Vector2 Zero{0, 0};
const Vector2 One{1, 1};
const Vector2 Inner{0.25f, 0.25f};
const Vector2 InnerMax{0.75f, 0.75f};

TEST_F(CameraExtensionsTest, PointIsInsideViewportIncludesTheEdgesAndIgnoresDepth)
{
	// Depth has no say in the result: a point at x = 3 behind the perspective camera mirrors to
	// about 0.21 and is inside, while x = 8 mirrors to about -0.28 and is outside. At the camera
	// itself the coordinates are NaN, and the expected answer is outside.
	const ViewportCase cases[] = {
		{"centre in front", false, {0, 0, 10}, Zero, One, true},
		{"right edge exactly", true, {10, 0, 5}, Zero, One, true},
		{"left edge exactly", true, {-10, 0, 5}, Zero, One, true},
		{"top edge exactly", true, {0, 5, 5}, Zero, One, true},
		{"just past the right edge", true, {10.01f, 0, 5}, Zero, One, false},
		{"just below the bottom edge", true, {0, -5.01f, 5}, Zero, One, false},
		{"left of a perspective view", false, {-8, 0, 5}, Zero, One, false},
		{"above a perspective view", false, {0, 4, 5}, Zero, One, false},
		{"behind the camera, projected to the centre", false, {0, 0, -10}, Zero, One, true},
		{"behind the camera on the right, mirrored into the view", false, {3, 0, -5}, Zero, One, true},
		{"behind the camera, mirrored past the left edge", false, {8, 0, -5}, Zero, One, false},
		{"behind an orthographic camera", true, {5, 2, -50}, Zero, One, true},
		{"at the camera itself", false, {0, 0, 0}, Zero, One, false},
		{"centre within inner margins", true, {0, 0, 5}, Inner, InnerMax, true},
		{"on the lower inner margins", true, {-5, -2.5f, 5}, Inner, InnerMax, true},
		{"on the upper inner margins", true, {5, 2.5f, 5}, Inner, InnerMax, true},
		{"inside the view, right of the inner margin", true, {6, 0, 5}, Inner, InnerMax, false},
		{"inside the view, above the inner margin", true, {0, 3, 5}, Inner, InnerMax, false},
		{"inside the view, left of the inner margin", true, {-6, 0, 5}, Inner, InnerMax, false},
		{"inside the view, below the inner margin", true, {0, -3, 5}, Inner, InnerMax, false},
	};
	for (const ViewportCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		const Camera& camera = c.useOrthographic ? orthographic : perspective;
		const Vector3 expected = CameraExtensions::WorldToScreenPointNormalized(camera, c.world);
		// The value -7 matches no expected projection in the table, so a call that leaves the
		// output untouched is noticed, also for points outside.
		Vector3 written{-7, -7, -7};
		EXPECT_EQ(CameraExtensions::PointIsInsideViewport(camera, c.world, c.marginsMin, c.marginsMax, written),
		          c.inside);
		EXPECT_TRUE(SamePoint(written, expected)) << "the point is written inside or not";
		EXPECT_EQ(CameraExtensions::PointIsInsideViewport(camera, c.world, c.marginsMin, c.marginsMax), c.inside);
		// The overloads without margins must agree with the explicit range 0 to 1, so they are
		// compared just for rows that use that range.
		if (c.marginsMin == Zero && c.marginsMax == One)
		{
			EXPECT_EQ(CameraExtensions::PointIsInsideViewport(camera, c.world), c.inside);
			Vector3 writtenByDefaultForm{-7, -7, -7};
			EXPECT_EQ(CameraExtensions::PointIsInsideViewport(camera, c.world, writtenByDefaultForm), c.inside);
			EXPECT_TRUE(SamePoint(writtenByDefaultForm, expected));
		}
	}
}

} // namespace
