/*
 * Turns JSON template text into live objects and checks what reaches their Animator and
 * ParticleSystem components. The fixture writes a small controller document into a temporary
 * resource root, and the tests pass component text through Make or TemplateFromText and read the
 * result. Two kinds of failure are kept apart: a malformed field refuses the whole template, while
 * a well-formed reference to a controller that does not exist still yields an object and logs an
 * error.
 */
#include "platform/anim/AnimDocumentTypes.h"

#include "platform/anim/Animator.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/core/Application.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/Instantiate.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "tests/fixtures/core/DocumentText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace platform::anim
{
namespace
{

using testing_fixtures::FirstError;
using testing_fixtures::TemplateFromText;

// Lit defaults to 1, so the condition from Off to On holds from the start and the first update
// takes the transition. The test can thus tell waking (Off) from updating (On) without setting a
// parameter.
constexpr const char* Blinker = R"({
	"parameters": [{"name": "Lit", "type": "Bool", "default": 1}, {"name": "Rate", "type": "Float", "default": 2}],
	"clips": [{"name": "off", "length": 1}, {"name": "on", "length": 1}],
	"layers": [{"name": "Base", "defaultState": "Off",
		"states": [{"name": "Off", "clip": "off"}, {"name": "On", "clip": "on"}],
		"transitions": [{"from": "Off", "to": "On", "conditions": [{"parameter": "Lit", "mode": "If"}]}]}]})";

/// A headless engine, the animation types registered and a resource root with the controller "Animators/Blinker".
class AnimDocumentTypesTest : public ::testing::Test
{
protected:
	// The members are built before this body runs, so app already exists when the current
	// application is cleared.
	AnimDocumentTypesTest()
	{
		core::Application::SetCurrent(nullptr);
		RegisterAnimComponentTypes();
		RegisterAnimComponentTypes(); // a second call does nothing
		// The test's name is part of the folder, so two tests running side by side do not share
		// files. Removing the folder first clears what an aborted run may have left.
		root = std::filesystem::path(::testing::TempDir()) /
		       ("anim-documents-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
		std::filesystem::remove_all(root);
		std::filesystem::create_directories(root / "Animators");
		// The temporary stream closes at the end of the statement, so the document is complete on
		// disk before a test loads it.
		std::ofstream(root / "Animators" / "Blinker.json") << Blinker;
		core::Resources::SetRoot(root);
	}
	~AnimDocumentTypesTest() override
	{
		std::filesystem::remove_all(root);
		core::Application::SetCurrent(nullptr);
	}

	/// The root object the one-object template text makes (woken at once); nullptr when the text is refused.
	static core::SceneObject* Make(std::string_view text)
	{
		// Uses EXPECT because gtest's ASSERT macros need a function that returns void. A refused
		// text therefore comes back as nullptr, and callers have to assert on the result before
		// using it.
		core::DocumentDiagnostics diagnostics;
		const auto source = TemplateFromText(text, "Prefabs/Test", diagnostics);
		EXPECT_NE(source, nullptr) << FirstError(diagnostics);
		return source != nullptr ? &core::Instantiate(*source) : nullptr;
	}

	core::HeadlessApp app;
	std::filesystem::path root;
};

TEST_F(AnimDocumentTypesTest, AnAnimatorStartsItsDocumentControllerWhenItWakes)
{
	// The reference has no extension: "Animators/Blinker" finds Animators/Blinker.json under the
	// resource root. The culling mode is given as a number here, 2 for CullCompletely.
	core::SceneObject* object = Make(R"({"objects": [{"name": "Lamp", "components": [
		{"type": "Animator", "controller": {"res": "Animators/Blinker"}, "applyRootMotion": true, "cullingMode": 2}]}]})");
	ASSERT_NE(object, nullptr);
	Animator* animator = object->GetComponent<Animator>();
	ASSERT_NE(animator->Controller(), nullptr);
	EXPECT_TRUE(animator->ApplyRootMotion());
	EXPECT_EQ(animator->CullingMode(), AnimatorCullingMode::CullCompletely);
	ASSERT_EQ(animator->LayerCount(), 1);
	// Waking puts the layer in its default state but evaluates no transition yet. The update of 0
	// s below is enough to take it, as it waits for neither an exit time nor a fade.
	ASSERT_TRUE(animator->GetCurrentStateInfo(0).has_value());
	EXPECT_EQ(animator->GetCurrentStateInfo(0)->Name, "Off");
	EXPECT_FLOAT_EQ(animator->GetFloat("Rate"), 2.0f) << "parameters start at their defaults";
	animator->ManualUpdate(0.0f);
	EXPECT_EQ(animator->GetCurrentStateInfo(0)->Name, "On");
}

TEST_F(AnimDocumentTypesTest, AParticleSystemKeepsItsSettings)
{
	core::SceneObject* object = Make(R"({"objects": [{"name": "Smoke", "components": [
		{"type": "ParticleSystem", "duration": 2, "looping": false, "playOnAwake": false, "startLifetime": 1.5,
		 "startSpeed": 0.5, "startSize": 0.25, "startColor": "#FF000080", "startRotation3D": [0, 0, 90],
		 "maxParticles": 40, "rateOverTime": 0, "bursts": [{"time": 0.5, "count": 12}], "shapeRadius": 0,
		 "colorOverLifetime": {"mode": "Fixed", "colorKeys": [{"color": "#00FF00FF", "time": 0}]},
		 "sizeOverLifetime": [{"time": 0, "value": 2}, {"time": 1, "value": 0}]},
		{"type": "ParticleSystem", "colorOverLifetime": null}]}]})");
	ASSERT_NE(object, nullptr);
	const ParticleSystem* smoke = object->GetComponent<ParticleSystem>();
	EXPECT_FLOAT_EQ(smoke->duration, 2.0f);
	EXPECT_FALSE(smoke->looping);
	EXPECT_FALSE(smoke->playOnAwake);
	// The object has already woken inside Make, so this shows that playOnAwake was read before the
	// system could start.
	EXPECT_FALSE(smoke->IsPlaying());
	EXPECT_FLOAT_EQ(smoke->startLifetime, 1.5f);
	EXPECT_FLOAT_EQ(smoke->startSpeed, 0.5f);
	EXPECT_FLOAT_EQ(smoke->startSize, 0.25f);
	// The alpha byte 80 is hexadecimal, 128 of 255.
	EXPECT_EQ(smoke->startColor, (math::Color{1, 0, 0, 128.0f / 255.0f}));
	EXPECT_EQ(smoke->startRotation3D, (math::Vector3{0, 0, 90}));
	EXPECT_EQ(smoke->maxParticles, 40);
	EXPECT_FLOAT_EQ(smoke->rateOverTime, 0.0f);
	ASSERT_EQ(smoke->bursts.size(), 1u);
	EXPECT_FLOAT_EQ(smoke->bursts[0].Time, 0.5f);
	EXPECT_EQ(smoke->bursts[0].Count, 12);
	EXPECT_FLOAT_EQ(smoke->shapeRadius, 0.0f);
	ASSERT_TRUE(smoke->colorOverLifetime.has_value());
	// With a single Fixed key the colour is the same over the whole lifetime, so any time would
	// give green.
	EXPECT_EQ(smoke->colorOverLifetime->Evaluate(0.5f), math::Color::Green());
	ASSERT_TRUE(smoke->sizeOverLifetime.has_value());
	EXPECT_FLOAT_EQ(smoke->sizeOverLifetime->Evaluate(0.0f), 2.0f);
	// The second system covers both ways of leaving a module off: colorOverLifetime is an explicit
	// null, sizeOverLifetime is absent, and both end as empty optionals.
	const ParticleSystem* plain = object->GetComponents<ParticleSystem>()[1];
	EXPECT_FALSE(plain->colorOverLifetime.has_value());
	EXPECT_FALSE(plain->sizeOverLifetime.has_value());
}

TEST_F(AnimDocumentTypesTest, BadValuesAreRefusedAndAMissingControllerIsReported)
{
	struct Case
	{
		const char* component;
		// A piece of the expected message, not the whole of it. It names the field at fault and,
		// for a list, the index of the item.
		const char* problem;
	};
	const Case cases[] = {
		{R"({"type": "Animator", "controller": "Animators/Blinker"})", "field 'controller': expected {\"res\""},
		{R"({"type": "Animator", "controller": {"res": "/abs"}})", "field 'controller'"},
		{R"({"type": "Animator", "cullingMode": "Sometimes"})", "field 'cullingMode'"},
		{R"({"type": "ParticleSystem", "bursts": [{"time": 0, "amount": 3}]})", "field 'bursts': item 0"},
		{R"({"type": "ParticleSystem", "colorOverLifetime": {"mode": "Smooth"}})", "field 'colorOverLifetime'"},
		{R"({"type": "ParticleSystem", "sizeOverLifetime": 3})", "field 'sizeOverLifetime'"},
	};
	for (const Case& testCase : cases)
	{
		// Wraps the component in the smallest complete template, so the component is what the
		// reported error is about.
		const std::string text =
			std::string(R"({"objects": [{"name": "Bad", "components": [)") + testCase.component + "]}]}";
		core::DocumentDiagnostics diagnostics;
		EXPECT_EQ(TemplateFromText(text, "Prefabs/Bad", diagnostics), nullptr) << testCase.component;
		const std::string error = FirstError(diagnostics);
		EXPECT_NE(error.find(testCase.problem), std::string::npos) << testCase.component << " -> " << error;
	}

	// Has to exist before Make, because the load error is logged while the object is being made
	// and woken.
	const core::LogCapture log;
	core::SceneObject* object = Make(
		R"({"objects": [{"name": "Lost", "components": [{"type": "Animator", "controller": {"res": "Animators/Gone"}}]}]})");
	ASSERT_NE(object, nullptr);
	EXPECT_EQ(object->GetComponent<Animator>()->Controller(), nullptr);
	EXPECT_EQ(object->GetComponent<Animator>()->LayerCount(), 0);
	EXPECT_TRUE(log.Contains(core::LogLevel::Error, "the animator controller 'Animators/Gone' did not load"));
}

} // namespace
} // namespace platform::anim
