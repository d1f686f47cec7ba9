/*
 * Tests many scene objects sharing one particle system, each showing itself as a single particle.
 * Enabling a proxy looks up its cache and system and emits a particle; each app step then copies
 * the proxy's placing and colour to that particle or lets the particle of a departed proxy die.
 * The fixture builds objects inactive, configures them and activates them last, since activation
 * starts the work. Results are read back from the system's live particles and from captured log
 * messages. A second fixture adds a camera whose view angle drives size and alpha.
 */
#include "libs/utils/particles/ParticlesCache.h"

#include "libs/utils/ITopCameraSource.h"
#include "libs/utils/particles/ParticlesCacheProxy.h"
#include "libs/utils/particles/ParticlesCacheProxyAngleDependent.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/core/EngineObject.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/LogCapture.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "shell/core/ContainerHolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using platform::anim::Particle;
using platform::anim::ParticleSystem;
using platform::core::SceneObject;
using platform::math::Color32;
using platform::math::Vector3;
using TavrikLib::Utils::ParticlesCache;
using TavrikLib::Utils::ParticlesCacheProxy;
using TavrikLib::Utils::ParticlesCacheProxyAngleDependent;

/// A camera source whose top camera the test sets.
class FakeTopCamera : public platform::core::Component, public TavrikLib::Utils::ITopCameraSource
{
public:
	// Not owned; null stands for having no top camera at the moment.
	platform::render::Camera* Top = nullptr;
	platform::render::Camera* TopCamera() const override { return Top; }
};

/// A fresh root container, a headless engine and a log capture.
class ParticlesCacheTest : public testing::Test
{
protected:
	ParticlesCacheTest()
	{
		platform::core::Log::SetConsoleEnabled(false);
		// A new container for each test keeps a cache registered by one test from being found by
		// the next.
		DependencyInjectionCore::ContainerHolder::SetContainer(std::make_unique<DependencyInjectionCore::Container>());
	}
	~ParticlesCacheTest() override
	{
		// This body runs before the members are destroyed, so the container is released while app
		// and logs still exist.
		DependencyInjectionCore::ContainerHolder::SetContainer(nullptr);
		platform::core::Log::SetConsoleEnabled(true);
	}

	/// A cache at (10, 0, 0) holding one system "Glint" of maxParticles particles (child placed off the cache, so
	/// that waking must reset it). The system neither emits nor moves nor ages noticeably by itself.
	ParticlesCache& MakeCache(int maxParticles)
	{
		SceneObject& root = SceneObject::Create("Cache");
		// Kept inactive until the system is configured and the cache component added. Otherwise
		// the components could wake with default settings, for instance before playOnAwake is
		// cleared.
		root.SetActive(false);
		root.GetTransform().SetPosition({10, 0, 0});
		SceneObject& child = SceneObject::Create("Glint", &root);
		child.GetTransform().SetLocalPosition({0, 3, 0});
		// Refers to the system of the latest MakeCache call; the scene owns it.
		glint = &child.AddComponent<ParticleSystem>();
		glint->playOnAwake = false;
		glint->rateOverTime = 0.0f;
		glint->startSpeed = 0.0f;
		glint->startLifetime = 1000.0f;
		glint->maxParticles = maxParticles;
		ParticlesCache& cache = root.AddComponent<ParticlesCache>();
		root.SetActive(true);
		return cache;
	}

	/// A proxy of system at position; cache nullptr leaves it to the root container.
	template <class Proxy = ParticlesCacheProxy>
	Proxy& MakeProxy(std::string_view name, Vector3 position, ParticlesCache* cache, std::string system = "Glint")
	{
		SceneObject& object = SceneObject::Create(name);
		// Enabling is the moment when the proxy looks up its system and emits, so the cache and
		// the name have to be set before the object becomes active.
		object.SetActive(false);
		object.GetTransform().SetPosition(position);
		Proxy& proxy = object.AddComponent<Proxy>();
		proxy.SetParticlesCache(cache);
		proxy.SetParticleSystemName(std::move(system));
		object.SetActive(true);
		return proxy;
	}

	std::vector<Vector3> ParticlePositions() const
	{
		std::vector<Vector3> positions;
		for (const Particle& particle : glint->GetParticles())
		{
			positions.push_back(particle.Position);
		}
		return positions;
	}

	// Members are constructed before the fixture's constructor body runs and in this order, so the
	// engine exists before the log capture and outlives it.
	platform::core::HeadlessApp app;
	platform::core::LogCapture logs;
	ParticleSystem* glint = nullptr;
};

TEST_F(ParticlesCacheTest, EnabledProxiesEachPlaceOneParticleAndADisabledOneLetsItsParticleGo)
{
	ParticlesCache& cache = MakeCache(10);
	EXPECT_EQ(glint->GetTransform().Position(), (Vector3{10, 0, 0})) << "the system sits at the cache";
	ParticlesCacheProxy& red = MakeProxy("Red", {1, 0, 0}, &cache);
	ParticlesCacheProxy& green = MakeProxy("Green", {2, 0, 0}, &cache);
	ParticlesCacheProxy& blue = MakeProxy("Blue", {3, 0, 0}, &cache);
	// The colours are set after the proxies have already emitted, so the check further down shows
	// that a step carries them over to existing particles.
	red.StartColor = {255, 0, 0, 255};
	green.StartColor = {0, 255, 0, 255};
	blue.StartColor = {0, 0, 255, 255};
	EXPECT_EQ(glint->ParticleCount(), 3) << "each enabling emits one particle at once";

	app.Step();
	ASSERT_EQ(glint->ParticleCount(), 3);
	EXPECT_EQ(ParticlePositions(), (std::vector<Vector3>{{1, 0, 0}, {2, 0, 0}, {3, 0, 0}}));
	EXPECT_EQ(static_cast<Color32>(glint->GetParticles()[1].StartColor), (Color32{0, 255, 0, 255}));

	green.GetTransform().SetPosition({2, 5, 0});
	app.Step();
	EXPECT_EQ(ParticlePositions()[1], (Vector3{2, 5, 0})) << "the particle follows its proxy";

	red.SetEnabled(false);
	// The proxy gives up its particle immediately, but the system drops it only during the
	// following step.
	EXPECT_FALSE(red.HasParticle());
	app.Step();
	// Compared without regard to order, because removing a particle may rearrange the ones that
	// remain.
	EXPECT_THAT(ParticlePositions(), testing::UnorderedElementsAre(Vector3{2, 5, 0}, Vector3{3, 0, 0}));
	EXPECT_EQ(logs.Count(platform::core::LogLevel::Error), 0u);
}

TEST_F(ParticlesCacheTest, AnUnknownSystemNameIsLoggedOncePerEnablingAndShowsNothing)
{
	ParticlesCache& cache = MakeCache(10);
	ParticlesCacheProxy& lost = MakeProxy("Lost", {1, 0, 0}, &cache, "Sparkle");
	EXPECT_TRUE(logs.Contains(platform::core::LogLevel::Error, "Cache doesn't contain Sparkle"));
	EXPECT_FALSE(lost.HasParticle());
	// Two steps add no further error: the failed lookup is not repeated on each frame, only when
	// the proxy is enabled again.
	app.Step();
	app.Step();
	EXPECT_EQ(glint->ParticleCount(), 0);
	EXPECT_EQ(logs.Count(platform::core::LogLevel::Error), 1u);
	lost.SetEnabled(false);
	lost.SetEnabled(true);
	EXPECT_EQ(logs.Count(platform::core::LogLevel::Error), 2u);
}

TEST_F(ParticlesCacheTest, ProxiesBeyondTheMaximumShowNothingUntilAPlaceFreesUp)
{
	ParticlesCache& cache = MakeCache(2);
	ParticlesCacheProxy& first = MakeProxy("First", {1, 0, 0}, &cache);
	MakeProxy("Second", {2, 0, 0}, &cache);
	MakeProxy("Third", {3, 0, 0}, &cache);
	app.Step();
	// The system holds two particles, so the third proxy goes without, and the earlier two keep
	// theirs.
	EXPECT_EQ(ParticlePositions(), (std::vector<Vector3>{{1, 0, 0}, {2, 0, 0}}));

	first.SetEnabled(false);
	app.Step();
	// Nothing is called on the third proxy, so it must obtain the freed place by itself during the
	// step.
	EXPECT_THAT(ParticlePositions(), testing::UnorderedElementsAre(Vector3{2, 0, 0}, Vector3{3, 0, 0}));
}

TEST_F(ParticlesCacheTest, SizeAndRotationApplyOnlyWhenAskedFor)
{
	ParticlesCache& cache = MakeCache(10);
	// Values that differ from the proxy's size 3 and rotation (0, 0, 45), so that untouched
	// particles can be recognised.
	glint->startSize = 0.25f;
	glint->startRotation3D = {1, 2, 3};
	const struct
	{
		bool applyRotation;
		bool applyStartSize;
		float expectedSize;
		Vector3 expectedRotation;
	} cases[] = {
		{false, false, 0.25f, {1, 2, 3}},
		{true, true, 3.0f, {0, 0, 45}},
	};
	for (const auto& c : cases)
	{
		SceneObject& object = SceneObject::Create("Turned");
		object.SetActive(false);
		object.GetTransform().SetEulerAngles({0, 0, 45});
		ParticlesCacheProxy& proxy = object.AddComponent<ParticlesCacheProxy>();
		proxy.SetParticlesCache(&cache);
		proxy.SetParticleSystemName("Glint");
		proxy.SetApplyRotation(c.applyRotation);
		proxy.StartSize = 3.0f;
		proxy.ApplyStartSize = c.applyStartSize;
		object.SetActive(true);
		app.Step();
		ASSERT_EQ(glint->ParticleCount(), 1);
		const Particle& particle = glint->GetParticles().front();
		EXPECT_FLOAT_EQ(particle.StartSize, c.expectedSize);
		EXPECT_NEAR(particle.Rotation3D.z, c.expectedRotation.z, 1e-3f);
		EXPECT_NEAR(particle.Rotation3D.x, c.expectedRotation.x, 1e-3f);
		// Removing the proxy at the end of each case brings the count back to 0, which the next
		// case needs for its expectation of exactly one particle.
		platform::core::EngineObject::DestroyNow(object);
		app.Step();
		EXPECT_EQ(glint->ParticleCount(), 0) << "the destroyed proxy's particle dies at the next pass";
	}
}

TEST_F(ParticlesCacheTest, ProxiesWithoutACacheTakeTheRegisteredOneAndWithoutOneLogAndShowNothing)
{
	// Enabled before there is any cache, with no cache given and none registered.
	ParticlesCacheProxy& early = MakeProxy("Early", {1, 0, 0}, nullptr);
	EXPECT_FALSE(early.HasParticle());
	EXPECT_TRUE(logs.Contains(platform::core::LogLevel::Error, "no ParticlesCache set or registered"));
	app.Step();

	ParticlesCache& cache = MakeCache(10);
	// This proxy is given no cache either and has its particle at once, so waking the cache must
	// have registered it in the container.
	ParticlesCacheProxy& served = MakeProxy("Served", {2, 0, 0}, nullptr);
	EXPECT_TRUE(served.HasParticle());
	// A cache that appears later is picked up on the next enabling, hence the switch off and on.
	early.SetEnabled(false);
	early.SetEnabled(true);
	EXPECT_TRUE(early.HasParticle()) << "looked up again when enabled";
	app.Step();
	EXPECT_THAT(ParticlePositions(), testing::UnorderedElementsAre(Vector3{1, 0, 0}, Vector3{2, 0, 0}));

	// Destroying the cache also has to end its registration, or later proxies would be handed a
	// dead object.
	platform::core::EngineObject::DestroyNow(cache.Object());
	EXPECT_FALSE(DependencyInjectionCore::ContainerHolder::Container().IsRegistred<ParticlesCache>());
	// Without this the earlier message of the same text would satisfy the check below.
	logs.Clear();
	ParticlesCacheProxy& late = MakeProxy("Late", {3, 0, 0}, nullptr);
	EXPECT_FALSE(late.HasParticle());
	EXPECT_TRUE(logs.Contains(platform::core::LogLevel::Error, "no ParticlesCache set or registered"));
	app.Step();
	served.SetEnabled(false); // its cache is gone: letting go touches nothing freed
	app.Step();
}

/// A cache, a camera at the origin looking along +z served as the top camera, and angle-dependent proxies whose
/// curve maps facing f to 0.2 + 1.2 f.
class AngleDependentProxyTest : public ParticlesCacheTest
{
protected:
	// The base constructor has already installed the fresh container, so the cache and the camera
	// source can be registered here.
	AngleDependentProxyTest()
	{
		cache = &MakeCache(10);
		SceneObject& cameraObject = SceneObject::Create("Camera");
		camera = &cameraObject.AddComponent<platform::render::Camera>();
		source = &SceneObject::Create("Stack").AddComponent<FakeTopCamera>();
		source->Top = camera;
		// Registered under the interface, which is how the proxies find it: the tests never hand
		// them the source directly.
		DependencyInjectionCore::ContainerHolder::Container()
			.RegisterInstance<TavrikLib::Utils::ITopCameraSource, FakeTopCamera>(
				platform::core::Handle<FakeTopCamera>(source));
	}

	ParticlesCacheProxyAngleDependent& MakeAngleProxy(Vector3 euler)
	{
		// The proxy is already enabled when this returns, so the rotation, curve, size and colour
		// set below take effect at the next step.
		auto& proxy = MakeProxy<ParticlesCacheProxyAngleDependent>("Marker", {0, 0, 5}, cache);
		proxy.GetTransform().SetEulerAngles(euler);
		// The line from (0, 0.2) to (1, 1.4) has slope 1.2, so f = 0.5 gives 0.2 + 0.6 = 0.8.
		proxy.SetAngleToSize(platform::core::AnimationCurve::Linear(0.0f, 0.2f, 1.0f, 1.4f));
		proxy.StartSize = 2.0f;
		proxy.StartColor = {10, 20, 30, 40};
		return proxy;
	}

	ParticlesCache* cache = nullptr;
	platform::render::Camera* camera = nullptr;
	FakeTopCamera* source = nullptr;
};

TEST_F(AngleDependentProxyTest, AlphaAndSizeFollowHowSquarelyTheObjectFacesTheTopCamera)
{
	// With k read from the curve, the size is 2 * k and the alpha 255 * k. Turned 60 degrees from
	// head-on, f = cos 60 = 0.5 and k = 0.8, giving 1.6 and 204. Head-on, k = 1.4 leaves the size
	// at 2.8 but the alpha stops at 255. At f = 0, k = 0.2 gives 0.4 and 51.
	const struct
	{
		Vector3 euler;
		float expectedSize;
		std::uint8_t expectedAlpha;
		const char* label;
	} cases[] = {
		{{0, 180, 0}, 2.8f, 255, "head-on: k = 1.4, alpha clamped"},
		{{0, 120, 0}, 1.6f, 204, "60 degrees off: f = 0.5, k = 0.8"},
		{{0, 90, 0}, 0.4f, 51, "edge-on: the curve at 0"},
		{{0, 0, 0}, 0.4f, 51, "facing away: f clamped to 0"},
	};
	for (const auto& c : cases)
	{
		ParticlesCacheProxyAngleDependent& proxy = MakeAngleProxy(c.euler);
		app.Step();
		ASSERT_EQ(glint->ParticleCount(), 1) << c.label;
		const Particle& particle = glint->GetParticles().front();
		EXPECT_NEAR(particle.StartSize, c.expectedSize, 1e-4f) << c.label;
		// Red, green and blue pass through unchanged, while the alpha of 40 set on the proxy is
		// replaced, not multiplied.
		EXPECT_EQ(static_cast<Color32>(particle.StartColor), (Color32{10, 20, 30, c.expectedAlpha})) << c.label;
		EXPECT_EQ(particle.Position, (Vector3{0, 0, 5})) << c.label;
		// The proxy is destroyed and one more step run so that its particle is gone before the
		// next case counts.
		platform::core::EngineObject::DestroyNow(proxy.Object());
		app.Step();
	}
}

TEST_F(AngleDependentProxyTest, WithoutATopCameraOrASourceTheParticleKeepsItsLastPlacing)
{
	ParticlesCacheProxyAngleDependent& proxy = MakeAngleProxy({0, 180, 0});
	app.Step();
	ASSERT_EQ(glint->ParticleCount(), 1);
	source->Top = nullptr;
	// Both position and rotation change while there is no camera, so either one leaking through to
	// the particle would be noticed.
	proxy.GetTransform().SetPosition({4, 4, 4});
	proxy.GetTransform().SetEulerAngles({0, 90, 0});
	app.Step();
	EXPECT_EQ(glint->GetParticles().front().Position, (Vector3{0, 0, 5}));
	EXPECT_NEAR(glint->GetParticles().front().StartSize, 2.8f, 1e-4f);

	// Once a camera is back, the next step applies the changes made in the meantime, without the
	// proxy being enabled again.
	source->Top = camera;
	app.Step();
	EXPECT_EQ(glint->GetParticles().front().Position, (Vector3{4, 4, 4}));
	EXPECT_NEAR(glint->GetParticles().front().StartSize, 0.4f, 1e-4f);

	// The source itself gone: the proxy does nothing and does not fail.
	platform::core::EngineObject::DestroyNow(source->Object());
	// Moved once more so that a particle still at (4, 4, 4) proves the step left it alone.
	proxy.GetTransform().SetPosition({7, 7, 7});
	app.Step();
	EXPECT_EQ(glint->GetParticles().front().Position, (Vector3{4, 4, 4}));
}

} // namespace
