/*
 * Checks how live particles become one camera-facing mesh, mostly by asking the renderer for its
 * geometry directly and comparing vertices. Particles are emitted one at a time with known
 * position, size, colour and rotation, so that the expected corners can be worked out by hand.
 * Geometry takes a view position and direction and returns an empty optional when there is nothing
 * to draw. Tests that look at the recorded draws also need a camera in the scene and a step of the
 * app.
 */
#include "platform/render/ParticleSystemRenderer.h"

#include "RenderTestSupport.h"
#include "platform/anim/ParticleSystem.h"

#include <cmath>

namespace platform::render::testing
{
namespace
{

using anim::EmitParams;
using anim::ParticleSystem;
using math::Vector3;

class ParticleSystemRendererTest : public RenderFixture
{
protected:
	/// A particle system that emits nothing by itself, with a renderer, at the origin.
	ParticleSystemRendererTest()
	{
		core::SceneObject& object = core::SceneObject::Create("Sparks");
		// The object is inactive while its components are added and set up, so the settings are in
		// place before it is activated.
		object.SetActive(false);
		system = &object.AddComponent<ParticleSystem>();
		system->playOnAwake = false;
		system->rateOverTime = 0.0f;
		// Without a start speed a particle stays where it was emitted, even after the app has
		// stepped.
		system->startSpeed = 0.0f;
		renderer = &object.AddComponent<ParticleSystemRenderer>();
		object.SetActive(true);
	}

	// Emits exactly one particle with explicit values in place of the system's start values, so
	// the order of calls is the order of the quads in the mesh.
	void Emit(Vector3 position, math::Color color, float size, Vector3 rotation)
	{
		EmitParams params;
		params.Position = position;
		params.StartColor = color;
		params.StartSize = size;
		params.Rotation3D = rotation;
		system->Emit(params, 1);
	}

	std::vector<std::string> ParticleDraws() const { return Filter(LastFrame(), "DrawMesh ParticleSystemRenderer"); }

	ParticleSystem* system = nullptr;
	ParticleSystemRenderer* renderer = nullptr;
};

// Compares by component with a tolerance, because the corners come out of rotations and are rarely
// exact.
void ExpectNear(Vector3 actual, Vector3 expected, const std::string& label)
{
	EXPECT_NEAR(actual.x, expected.x, 1e-4f) << label;
	EXPECT_NEAR(actual.y, expected.y, 1e-4f) << label;
	EXPECT_NEAR(actual.z, expected.z, 1e-4f) << label;
}

TEST_F(ParticleSystemRendererTest, EveryParticleOfASystemIsOneQuadOfOneDrawWithTheParticlesShader)
{
	MakeCamera("Camera", {0, 0, -10});
	ASSERT_NE(renderer->SharedMaterial(), nullptr);
	EXPECT_EQ(renderer->SharedMaterial()->GetShader().Name(), ParticleSystemRenderer::DefaultShaderName);
	// The draw log prints the material's name, so a fixed name makes the expected line below
	// predictable.
	renderer->SharedMaterial()->SetName("Particles");
	Emit({1, 2, 0}, math::Color::Red(), 2.0f, {});
	Emit({-3, 0, 1}, math::Color::Green(), 1.0f, {});
	Emit({0, -2, 2}, math::Color::Blue(), 0.5f, {});

	app.Step();
	EXPECT_EQ(ParticleDraws(), std::vector<std::string>{"DrawMesh ParticleSystemRenderer Particles submesh 0 pass 0"});

	// The same view as the camera above. Three particles give 3 x 4 = 12 vertices and 3 x 6 = 18
	// indices.
	const std::optional<RendererGeometry> geometry = renderer->Geometry({{0, 0, -10}, Vector3::Forward()});
	ASSERT_TRUE(geometry.has_value());
	const Mesh& mesh = *geometry->mesh;
	ASSERT_EQ(mesh.VertexCount(), 12);
	EXPECT_EQ(mesh.GetTriangles(0).size(), 18u);
	// The first particle: a 2 x 2 square around (1, 2, 0) in the view plane, counter-clockwise from the lower left.
	const Vector3 corners[] = {{0, 1, 0}, {2, 1, 0}, {2, 3, 0}, {0, 3, 0}};
	for (int corner = 0; corner < 4; ++corner)
	{
		ExpectNear(mesh.Vertices()[corner], corners[corner], "corner " + std::to_string(corner));
	}
	EXPECT_EQ(mesh.Colors()[0], (math::Color32{255, 0, 0, 255}));
	// Each particle owns four consecutive vertices: 0 to 3, 4 to 7 and 8 to 11. Index 4 is the
	// second particle's first corner and index 11 the third one's last.
	EXPECT_EQ(mesh.Colors()[4], (math::Color32{0, 255, 0, 255}));
	EXPECT_EQ(mesh.Colors()[11], (math::Color32{0, 0, 255, 255}));
	// The third particle has size 0.5 and centre (0, -2, 2), so its lower left corner lies 0.25 to
	// the left of and below the centre.
	ExpectNear(mesh.Vertices()[8], {-0.25f, -2.25f, 2}, "third particle, lower left");
}

TEST_F(ParticleSystemRendererTest, QuadsFaceTheViewAndTurnByTheParticleRotation)
{
	// The lower left corner is minus the view's right minus its up. Looking along +x, right is -z
	// and up is +y, which gives (0, -1, 1). A quarter turn about z takes (-1, -1, 0) to (1, -1,
	// 0).
	const struct
	{
		Vector3 forward;
		Vector3 rotation;
		Vector3 lowerLeft; // of a 2 x 2 quad at the origin
		const char* label;
	} cases[] = {
		{Vector3::Forward(), {}, {-1, -1, 0}, "looking along +z"},
		{Vector3::Right(), {}, {0, -1, 1}, "looking along +x: the quad lies in the y-z plane"},
		{Vector3::Down(), {}, {-1, 0, -1}, "looking straight down: right stays +x"},
		{Vector3::Forward(), {0, 0, 90}, {1, -1, 0}, "turned a quarter about the view axis"},
		{Vector3::Forward(), {0, 90, 0}, {0, -1, 1}, "turned a quarter about the view's up axis: edge-on"},
	};
	Emit({}, math::Color::White(), 2.0f, {});
	for (const auto& c : cases)
	{
		// One particle serves all the cases: it is copied out, given the case's rotation and
		// written back. The rotation is assigned and not added, so the cases do not affect each
		// other.
		anim::Particle particle = system->GetParticles().front();
		particle.Rotation3D = c.rotation;
		system->SetParticles(std::span<const anim::Particle>(&particle, 1));
		const std::optional<RendererGeometry> geometry = renderer->Geometry({-c.forward * 10.0f, c.forward});
		ASSERT_TRUE(geometry.has_value()) << c.label;
		ExpectNear(geometry->mesh->Vertices()[0], c.lowerLeft, c.label);
		// A particle rotation can tilt the quad out of the view plane, so the flatness check is
		// made only for unrotated ones.
		if (c.rotation == Vector3{})
		{
			for (const Vector3 vertex : geometry->mesh->Vertices())
			{
				EXPECT_NEAR(Vector3::Dot(vertex, c.forward), 0.0f, 1e-5f) << c.label << ": the quad faces the view";
			}
		}
	}
}

TEST_F(ParticleSystemRendererTest, ColourAndSizeFollowTheOverLifetimeModules)
{
	// Set before the particle is emitted, since its lifetime is fixed from then on and the curves
	// are read at age divided by lifetime.
	system->startLifetime = 2.0f;
	system->sizeOverLifetime = core::AnimationCurve({{0.0f, 1.0f}, {1.0f, 0.0f}});
	core::Gradient red;
	red.SetKeys({{math::Color::Red(), 0.0f}, {math::Color::Red(), 1.0f}}, {{1.0f, 0.0f}, {1.0f, 1.0f}});
	system->colorOverLifetime = red;
	Emit({}, math::Color::White(), 4.0f, {});
	system->Simulate(1.0f); // half its life: size 4 x 0.5
	const std::optional<RendererGeometry> geometry = renderer->Geometry({{0, 0, -10}, Vector3::Forward()});
	ASSERT_TRUE(geometry.has_value());
	ExpectNear(geometry->mesh->Vertices()[0], {-1, -1, 0}, "half-size quad");
	EXPECT_EQ(geometry->mesh->Colors()[0], (math::Color32{255, 0, 0, 255})) << "white start colour times red";
	const math::Bounds bounds = renderer->Bounds();
	// With half sides of 1 the half diagonal is the root of 1 + 1. Bounds of that size hold the
	// quad whichever way it is turned.
	EXPECT_NEAR(bounds.extents.x, std::sqrt(2.0f), 1e-4f) << "half the diagonal of a 2 x 2 quad";
}

TEST_F(ParticleSystemRendererTest, NoParticlesDrawNothingAndManyParticlesSwitchToWideIndices)
{
	MakeCamera("Camera", {0, 0, -10});
	app.Step();
	EXPECT_TRUE(ParticleDraws().empty());
	EXPECT_FALSE(renderer->Geometry({{0, 0, -10}, Vector3::Forward()}).has_value());
	// With no particles the bounds still have a usable centre, the transform's own position.
	EXPECT_EQ(renderer->Bounds().center, renderer->GetTransform().Position());

	// 16384 quads need 65536 vertices: one more than 16-bit indices reach.
	system->maxParticles = 16384;
	system->shapeRadius = 0.0f;
	system->Emit(16384);
	const std::optional<RendererGeometry> geometry = renderer->Geometry({{0, 0, -10}, Vector3::Forward()});
	ASSERT_TRUE(geometry.has_value());
	EXPECT_EQ(geometry->mesh->VertexCount(), 65536);
	EXPECT_EQ(geometry->mesh->GetIndexFormat(), IndexFormat::UInt32);
	// After the clear only two particles, or 8 vertices, remain. The index format follows the
	// current count and goes back to 16 bits instead of staying wide.
	system->Clear(false);
	system->Emit(2);
	const std::optional<RendererGeometry> fewer = renderer->Geometry({{0, 0, -10}, Vector3::Forward()});
	ASSERT_TRUE(fewer.has_value());
	EXPECT_EQ(fewer->mesh->GetIndexFormat(), IndexFormat::UInt16);
	app.Step();
	EXPECT_EQ(ParticleDraws().size(), 1u);
}

} // namespace
} // namespace platform::render::testing
