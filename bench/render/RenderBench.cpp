/*
 * Times one frame of a fixed scene twice: once on an OpenGL window's backend and once on a null
 * backend, so the gap between the results shows what real drawing adds. Both benchmarks clear the
 * current application, set the screen size, create the app and then the render system, build the
 * scene and enter the same frame loop. In the loop the particle positions move first, then the app
 * steps and the render system finishes. The quads' corners are computed in the geometry callback,
 * because they depend on the view that asks for them.
 */
#include "platform/core/Application.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshPrimitives.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Shader.h"
#include "platform/render/Window.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace platform;
using math::Vector3;

constexpr int MeshCount = 2000;
constexpr int ParticleCount = 10000;
constexpr int ScreenWidth = 1280;
constexpr int ScreenHeight = 720;

/// 10,000 camera-facing quads rebuilt into one mesh every frame, as the particle renderer draws them.
class ParticleQuads : public render::Renderer
{
public:
	ParticleQuads() : mesh(std::make_shared<render::Mesh>("Particles"))
	{
		mesh->SetIndexFormat(render::IndexFormat::UInt32);
		positions.resize(ParticleCount);
		for (int i = 0; i < ParticleCount; ++i)
		{
			// The layout is computed, not random, so every run draws the same scene. For i = 100
			// the radius is 2 + 3 * 0.18 = 2.54 and the height 9 * 0.3 = 2.7; the largest radius
			// is 19.28.
			const float angle = static_cast<float>(i) * 0.61803f;
			const float radius = 2.0f + static_cast<float>(i % 97) * 0.18f;
			positions[static_cast<std::size_t>(i)] = {radius * std::cos(angle), static_cast<float>(i % 13) * 0.3f,
			                                          radius * std::sin(angle)};
		}
		indices.reserve(static_cast<std::size_t>(ParticleCount) * 6);
		for (std::uint32_t i = 0; i < ParticleCount; ++i)
		{
			// Quad i owns vertices 4i to 4i + 3, split into two triangles along the first-to-third
			// diagonal. Quad 2 gives 8, 9, 10 and 8, 10, 11.
			const std::uint32_t base = i * 4;
			indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
		}
		vertices.resize(static_cast<std::size_t>(ParticleCount) * 4);
		colors.assign(vertices.size(), math::Color32(255, 180, 60, 200));
	}

	// Takes the total time, not a step: each height is recomputed from the index, so no rounding
	// error builds up. Heights wrap at 4; i = 12 at time 0.5 goes from 4.1 to about 0.1.
	void Advance(float time)
	{
		for (std::size_t i = 0; i < positions.size(); ++i)
		{
			positions[i].y = std::fmod(static_cast<float>(i % 13) * 0.3f + time, 4.0f);
		}
	}

	// A constant, so asking for it costs no walk over 10,000 positions. It has to be revised by
	// hand if the radius or height range of the layout changes.
	math::Bounds Bounds() const override { return math::Bounds({0, 2, 0}, {40, 8, 40}); }

	std::optional<render::RendererGeometry> Geometry(const render::ViewInfo& view) override
	{
		// Half the quad's width, so each quad is 0.2 units across. The product vanishes for a view
		// straight along Up, which the scene's 45 degree camera pitch avoids.
		const Vector3 right = Vector3::Cross(Vector3::Up(), view.forward).Normalized() * 0.1f;
		const Vector3 up = Vector3::Cross(view.forward, right).Normalized() * 0.1f;
		for (std::size_t i = 0; i < positions.size(); ++i)
		{
			const Vector3 p = positions[i];
			// The corners run around the quad in the order the index pattern expects; reordering
			// them would fold the two triangles over each other.
			vertices[i * 4] = p - right - up;
			vertices[i * 4 + 1] = p - right + up;
			vertices[i * 4 + 2] = p + right + up;
			vertices[i * 4 + 3] = p + right - up;
		}
		mesh->SetVertices(vertices);
		mesh->SetColors(colors);
		// The indices never change, so they are uploaded once, after the vertices they refer to
		// are in place.
		if (mesh->IndexCount() == 0)
		{
			mesh->SetTriangles(indices, 0);
		}
		// The corners are already in world space, hence the identity matrix; this object's own
		// transform has no effect on the quads.
		return render::RendererGeometry{mesh, math::Matrix4x4::Identity(), nullptr};
	}

private:
	std::shared_ptr<render::Mesh> mesh;
	std::vector<Vector3> positions;
	std::vector<Vector3> vertices;
	std::vector<math::Color32> colors;
	std::vector<std::uint32_t> indices;
};

/// The benchmark scene: a camera looking down at a 50 x 40 grid of lit boxes with four materials, a light, and the
/// particle quads.
ParticleQuads& BuildScene()
{
	render::Camera& camera = core::SceneObject::Create("Camera").AddComponent<render::Camera>();
	camera.GetTransform().SetPosition({0, 30, -30});
	camera.GetTransform().SetEulerAngles({45, 0, 0});
	camera.SetFarClipPlane(200.0f);
	core::SceneObject::Create("Sun").AddComponent<render::Light>().GetTransform().SetEulerAngles({50, 30, 0});
	std::shared_ptr<render::Mesh> box = render::MeshPrimitives::Box();
	std::vector<std::shared_ptr<render::Material>> materials;
	for (int i = 0; i < 4; ++i)
	{
		auto material = std::make_shared<render::Material>(*render::Shader::Find("Zarnok/SimpleLit"));
		// Red rises and blue falls with i, from (0.3, 0.6, 0.8) to (0.9, 0.6, 0.35).
		material->SetColor("_Color", math::Color(0.3f + 0.2f * static_cast<float>(i), 0.6f, 0.8f - 0.15f * i));
		materials.push_back(material);
	}
	for (int i = 0; i < MeshCount; ++i)
	{
		core::SceneObject& object = core::SceneObject::Create("Box");
		// Column i % 50 and row i / 50, shifted to surround the origin: box 1234 is column 34, row
		// 24, and lands at (9, 0, 4).
		object.GetTransform().SetPosition(
			{static_cast<float>(i % 50) - 25.0f, 0.0f, static_cast<float>(i / 50) - 20.0f});
		object.GetTransform().SetLocalScale({0.6f, 0.6f, 0.6f});
		object.AddComponent<render::MeshFilter>().SetSharedMesh(box);
		object.AddComponent<render::MeshRenderer>().SetSharedMaterial(materials[static_cast<std::size_t>(i % 4)]);
	}
	ParticleQuads& particles = core::SceneObject::Create("Particles").AddComponent<ParticleQuads>();
	particles.SetSharedMaterial(std::make_shared<render::Material>(*render::Shader::Find("Zarnok/Particles")));
	return particles;
}

void RunFrames(benchmark::State& state, render::RenderSystem& system, core::HeadlessApp& app, ParticleQuads& particles)
{
	float time = 0.0f;
	for (auto _ : state)
	{
		// A fixed step keeps the animation the same however long a frame really takes.
		time += 1.0f / 60.0f;
		particles.Advance(time);
		app.Step();
		system.Finish();
	}
	state.counters["draws/frame"] =
		benchmark::Counter(static_cast<double>(system.Stats().drawCalls) / static_cast<double>(system.Stats().frames));
}

/// The whole frame on the OpenGL renderer (Mesa software GL under Xvfb or SDL's offscreen driver): 2,000 lit
/// meshes and 10,000 particle quads at 1280 x 720, waiting for the GPU each frame.
void BM_GlFrame2000Meshes10000Particles(benchmark::State& state)
{
	core::Application::SetCurrent(nullptr);
	std::string error;
	std::unique_ptr<render::Window> window =
		render::Window::Open({"zarnok bench", ScreenWidth, ScreenHeight, false, true, false}, error);
	if (!window)
	{
		state.SkipWithError(("no OpenGL window: " + error).c_str());
		return;
	}
	core::Application::Current().SetScreenSize(window->DrawableWidth(), window->DrawableHeight());
	{
		// The inner scope destroys the render system, then the app, while the window still exists
		// and before the current application is cleared.
		core::HeadlessApp app;
		render::RenderSystem system(window->CreateRenderBackend());
		ParticleQuads& particles = BuildScene();
		state.SetLabel(window->RendererName());
		RunFrames(state, system, app, particles);
	}
	core::Application::SetCurrent(nullptr);
}
BENCHMARK(BM_GlFrame2000Meshes10000Particles)->Unit(benchmark::kMillisecond)->MinTime(2.0);

/// The same frame through the null renderer: the CPU cost of culling, sorting and recording the draw list.
void BM_NullFrame2000Meshes10000Particles(benchmark::State& state)
{
	core::Application::SetCurrent(nullptr);
	core::Application::Current().SetScreenSize(ScreenWidth, ScreenHeight);
	{
		// The same nesting as in the OpenGL run, so both are torn down before the application is
		// cleared.
		core::HeadlessApp app;
		render::RenderSystem system(std::make_unique<render::NullRenderBackend>());
		ParticleQuads& particles = BuildScene();
		RunFrames(state, system, app, particles);
	}
	core::Application::SetCurrent(nullptr);
}
BENCHMARK(BM_NullFrame2000Meshes10000Particles)->Unit(benchmark::kMillisecond);

} // namespace
