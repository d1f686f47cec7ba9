/*
 * Parses small JSON documents into object templates and checks that the particle cache proxies can
 * be built from them. The fixture puts a fresh container in place and registers the component
 * types before each test, then takes the container away again. One test follows the whole path:
 * text to template, template to live object, two app steps, then the particles read back from the
 * system under the cache. The other feeds in one broken component at a time and expects no
 * template, with a first diagnostic that names the faulty field.
 */
#include "libs/utils/particles/ParticlesDocumentTypes.h"

#include "libs/utils/particles/ParticlesCache.h"
#include "libs/utils/particles/ParticlesCacheProxyAngleDependent.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "shell/core/ContainerHolder.h"
#include "tests/fixtures/core/DocumentText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace
{

using platform::anim::Particle;
using platform::anim::ParticleSystem;
using testing_fixtures::FirstError;
using testing_fixtures::TemplateFromText;

/// A cache with the system "Glint" (still, long-lived particles) and two proxies written in the document: a red
/// one of fixed size and an angle-dependent one (its fields come from both classes).
constexpr const char* Sparkles = R"({"objects": [{"name": "Sparkles", "children": [
	{"name": "Cache", "components": [{"type": "ParticlesCache"}], "children": [
		{"name": "Glint", "components": [{"type": "ParticleSystem", "playOnAwake": false, "rateOverTime": 0,
			"startSpeed": 0, "startLifetime": 1000, "maxParticles": 4}]}]},
	{"name": "Red", "transform": {"position": [1, 2, 3]}, "components": [{"type": "ParticlesCacheProxy",
		"particlesCache": {"ref": "../Cache"}, "particleSystemName": "Glint", "StartColor": "#FF0000FF",
		"StartSize": 3, "ApplyStartSize": true}]},
	{"name": "Marker", "components": [{"type": "ParticlesCacheProxyAngleDependent",
		"particlesCache": {"ref": "../Cache"}, "particleSystemName": "Glint", "StartColor": "#00FF00FF",
		"angleToSize": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]}]}]}]})";

// The app member is built before the constructor body and destroyed after the destructor body, so
// it exists both when the container is installed and when it is removed.
class ParticlesDocumentTypesTest : public testing::Test
{
protected:
	ParticlesDocumentTypesTest()
	{
		// This switch is static and outlives the fixture, which is why the destructor turns it
		// back on for later tests.
		platform::core::Log::SetConsoleEnabled(false);
		DependencyInjectionCore::ContainerHolder::SetContainer(std::make_unique<DependencyInjectionCore::Container>());
		TavrikLib::Utils::RegisterParticlesComponentTypes();
		TavrikLib::Utils::RegisterParticlesComponentTypes(); // a second call does nothing
	}
	~ParticlesDocumentTypesTest() override
	{
		DependencyInjectionCore::ContainerHolder::SetContainer(nullptr);
		platform::core::Log::SetConsoleEnabled(true);
	}

	platform::core::HeadlessApp app;
};

TEST_F(ParticlesDocumentTypesTest, DocumentProxiesTakeParticlesOfTheirCache)
{
	platform::core::DocumentDiagnostics diagnostics;
	const auto source = TemplateFromText(Sparkles, "Prefabs/Sparkles", diagnostics);
	ASSERT_NE(source, nullptr) << FirstError(diagnostics);
	platform::core::SceneObject& sparkles = platform::core::Instantiate(*source);
	// Glint has an emission rate of 0 and does not play on awake, so particles found after these
	// steps come from the proxies. Its zero speed and long lifetime keep them alive and in place.
	app.Step();
	app.Step();

	const ParticleSystem* glint = sparkles.GetTransform().Find("Cache/Glint")->Object().GetComponent<ParticleSystem>();
	ASSERT_NE(glint, nullptr);
	const std::span<const Particle> particles = glint->GetParticles();
	ASSERT_EQ(particles.size(), 2u) << "one particle per proxy";
	// Searching by colour avoids relying on particle order: the red proxy gives r = 1, the green
	// one r = 0.
	const auto red = std::find_if(particles.begin(), particles.end(),
	                              [](const Particle& particle) { return particle.StartColor.r > 0.99f; });
	ASSERT_NE(red, particles.end());
	// The exact comparison holds because a still particle stays at the Red object's position.
	EXPECT_EQ(red->Position, (platform::math::Vector3{1, 2, 3}));
	EXPECT_FLOAT_EQ(red->StartSize, 3.0f);
	const auto marker = sparkles.GetTransform()
	                        .Find("Marker")
	                        ->Object()
	                        .GetComponent<TavrikLib::Utils::ParticlesCacheProxyAngleDependent>();
	ASSERT_NE(marker, nullptr);
	EXPECT_TRUE(marker->HasParticle());
}

TEST_F(ParticlesDocumentTypesTest, BadValuesAreRefusedNamingTheField)
{
	struct Case
	{
		const char* component;
		const char* problem;
	};
	// Each row has one faulty field, so the first error can be tied to it. The colour, for
	// instance, has three digits where the valid document above writes eight.
	const Case cases[] = {
		{R"({"type": "ParticlesCacheProxy", "StartColor": "#F00"})", "field 'StartColor'"},
		{R"({"type": "ParticlesCacheProxy", "particlesCache": {"ref": ""}})", "field 'particlesCache'"},
		{R"({"type": "ParticlesCacheProxy", "particleSystemName": 7})", "field 'particleSystemName'"},
		{R"({"type": "ParticlesCacheProxyAngleDependent", "angleToSize": {"time": 0}})", "field 'angleToSize'"},
		{R"({"type": "ParticlesCacheProxyAngleDependent", "_cameraStack": null})", "field '_cameraStack'"},
	};
	for (const Case& testCase : cases)
	{
		const std::string text =
			std::string(R"({"objects": [{"name": "Bad", "components": [)") + testCase.component + "]}]}";
		// A new collector for each case keeps an earlier case's error from being read as this
		// one's.
		platform::core::DocumentDiagnostics diagnostics;
		EXPECT_EQ(TemplateFromText(text, "Prefabs/Bad", diagnostics), nullptr) << testCase.component;
		const std::string error = FirstError(diagnostics);
		// Matching a substring leaves the rest of the message free to change.
		EXPECT_NE(error.find(testCase.problem), std::string::npos) << testCase.component << " -> " << error;
	}
}

} // namespace
