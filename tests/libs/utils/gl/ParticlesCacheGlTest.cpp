/*
 * Renders particles requested by proxies through one shared particle system and checks the result
 * both as draw commands and as pixels. SetUp builds the container, the camera and the cache; a
 * test then adds proxies by position and colour, steps one frame and samples the screen at world
 * positions. The shared system emits nothing by itself, so the coloured quads come from the
 * proxies.
 */
#include "libs/utils/particles/ParticlesCache.h"
#include "libs/utils/particles/ParticlesCacheProxy.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystemRenderer.h"
#include "platform/render/RenderCommand.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture2D.h"
#include "shell/core/ContainerHolder.h"
#include "tests/fixtures/render/GlWindowFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace
{

using platform::core::SceneObject;
using platform::math::Color32;
using platform::math::Vector3;
using namespace platform::render;
using Fixture::ExpectColor;
using TavrikLib::Utils::ParticlesCache;
using TavrikLib::Utils::ParticlesCacheProxy;

constexpr int Width = 160;
constexpr int Height = 120;

/// A GL window, a camera at z = -10 looking along +z at a black background, and a cache whose one system "Dot"
/// draws through a ParticleSystemRenderer.
class ParticlesCacheGlTest : public Fixture::GlRenderSystemTest
{
protected:
	ParticlesCacheGlTest() : Fixture::GlRenderSystemTest({"zarnok particles test", Width, Height, true, true, false}) {}

	void SetUp() override
	{
		Fixture::GlRenderSystemTest::SetUp();
		// A skip in the base SetUp does not leave this override, so it has to return by itself
		// before it builds a scene.
		if (IsSkipped())
		{
			return;
		}
		DependencyInjectionCore::ContainerHolder::SetContainer(std::make_unique<DependencyInjectionCore::Container>());

		camera = &SceneObject::Create("Camera").AddComponent<Camera>();
		camera->GetTransform().SetPosition({0, 0, -10});
		camera->SetClearFlags(CameraClearFlags::SolidColor);
		camera->SetBackgroundColor(platform::math::Color::Black());

		SceneObject& root = SceneObject::Create("Cache");
		// The root stays inactive while it is built, so the cache first becomes active when its
		// child \"Dot\" already has a system and a renderer.
		root.SetActive(false);
		SceneObject& dot = SceneObject::Create("Dot", &root);
		platform::anim::ParticleSystem& particles = dot.AddComponent<platform::anim::ParticleSystem>();
		// No emission of its own, no movement and a lifetime far beyond the few frames of a test:
		// the particles stay where the proxies put them.
		particles.playOnAwake = false;
		particles.rateOverTime = 0.0f;
		particles.startSpeed = 0.0f;
		particles.startLifetime = 1000.0f;
		dot.AddComponent<ParticleSystemRenderer>();
		cache = &root.AddComponent<ParticlesCache>();
		root.SetActive(true);
	}
	void TearDown() override
	{
		// The base fixture is torn down while the container is still set; the container goes last.
		Fixture::GlRenderSystemTest::TearDown();
		DependencyInjectionCore::ContainerHolder::SetContainer(nullptr);
	}

	ParticlesCacheProxy& MakeProxy(std::string_view name, Vector3 position, Color32 color)
	{
		SceneObject& object = SceneObject::Create(name);
		// Inactive until the system name, colour and size are set, so the proxy never becomes
		// active half configured.
		object.SetActive(false);
		object.GetTransform().SetPosition(position);
		ParticlesCacheProxy& proxy = object.AddComponent<ParticlesCacheProxy>();
		proxy.SetParticleSystemName("Dot");
		proxy.StartColor = color;
		proxy.StartSize = 1.5f;
		object.SetActive(true);
		return proxy;
	}

	/// The screen colour texture's pixels after one frame.
	std::shared_ptr<Texture2D> RenderAndRead()
	{
		app.Step();
		return Fixture::ReadScreenColor(*system);
	}

	Color32 PixelAt(const Texture2D& image, Vector3 world) const { return Fixture::PixelAt(image, *camera, world); }

	long ParticleDraws() const
	{
		// Draws are recognised by the start of their description text, so a change to that wording
		// makes the count 0 rather than a compile error.
		const std::vector<RenderCommand>& commands = system->LastFrameCommands();
		return std::count_if(commands.begin(), commands.end(),
		                     [](const RenderCommand& command)
		                     { return DescribeCommand(command).starts_with("DrawMesh ParticleSystemRenderer"); });
	}

	platform::core::HeadlessApp app;
	// Set in SetUp and dereferenced by PixelAt, so it stays null when the test is skipped.
	Camera* camera = nullptr;
	ParticlesCache* cache = nullptr;
};

TEST_F(ParticlesCacheGlTest, ProxiesShowTheirParticlesInOneDrawAndADisabledProxyDisappears)
{
	ParticlesCacheProxy& red = MakeProxy("Red", {-3, 0, 0}, {255, 0, 0, 255});
	MakeProxy("Green", {3, 0, 0}, {0, 255, 0, 255});
	MakeProxy("Blue", {0, 2, 0}, {0, 0, 255, 255});
	const std::shared_ptr<Texture2D> image = RenderAndRead();
	// Three proxies name the same system, so their particles share one draw instead of needing
	// three.
	EXPECT_EQ(ParticleDraws(), 1);
	ExpectColor(PixelAt(*image, {-3, 0, 0}), {255, 0, 0, 255}, "red proxy");
	ExpectColor(PixelAt(*image, {3, 0, 0}), {0, 255, 0, 255}, "green proxy");
	ExpectColor(PixelAt(*image, {0, 2, 0}), {0, 0, 255, 255}, "blue proxy");
	ExpectColor(PixelAt(*image, {0, -2, 0}), {0, 0, 0, 255}, "background");
	// The size 1.5 reaches 0.75 from the centre, so a point 1.2 above it is already background.
	ExpectColor(PixelAt(*image, {-3, 1.2f, 0}), {0, 0, 0, 255}, "beyond the red quad's edge");

	red.SetEnabled(false);
	const std::shared_ptr<Texture2D> after = RenderAndRead();
	// Two proxies remain, so the count stays at 1; the pixels below show whose particle has gone.
	EXPECT_EQ(ParticleDraws(), 1);
	ExpectColor(PixelAt(*after, {-3, 0, 0}), {0, 0, 0, 255}, "where the disabled proxy was");
	ExpectColor(PixelAt(*after, {3, 0, 0}), {0, 255, 0, 255}, "green proxy stays");
}

} // namespace
