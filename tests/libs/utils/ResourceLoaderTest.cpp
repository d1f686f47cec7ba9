/*
 * Exercises the resource loader against a real resource directory: plain loads, copies placed in
 * the scene, and the asynchronous forms of both. The fixture writes the resources and registers
 * the component names first, because the lamp template refers to its component by a registered
 * name. Each test then goes through the fixture's loader and checks the returned asset or the
 * placed object, and the captured log tells how a failure was reported. A missing text is expected
 * to give null without an error, while a missing template or component must give null and log one.
 */
#include "libs/utils/ResourceLoader.h"

#include "platform/core/DocumentTypes.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/LogCapture.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TextAsset.h"
#include "tests/platform/core/ResourceTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{

using Kuv::ResourceLoader::ResourceLoader;
using platform::core::LogLevel;
using platform::core::SceneObject;
using platform::core::TextAsset;

// The lamp template carries this component under its registered document name, so a typed load of
// the lamp can find it.
class Bulb : public platform::core::Component
{
};

// Registered like Bulb but absent from the lamp template, so asking for it fails on the missing
// component and not on an unknown type.
class Switch : public platform::core::Component
{
};

/// A headless engine and a resource root with two texts and a lamp template carrying a Bulb.
class ResourceLoaderTest : public platform::core::resource_testing::ResourceTest
{
protected:
	void SetUp() override
	{
		ResourceTest::SetUp();
		// The initializer of a function-local static runs once per process, so the type names are
		// registered a single time although SetUp runs for each test.
		static const bool registered = []
		{
			platform::core::DocumentTypes::RegisterComponent<Bulb>("Bulb", "Tests.Loader.Bulb");
			platform::core::DocumentTypes::RegisterComponent<Switch>("Switch", "Tests.Loader.Switch");
			return true;
		}();
		ASSERT_TRUE(registered);
		// Written before a.txt, so the order ay, bee expected from LoadAllResources differs from
		// the order of creation.
		root.Write("Texts/b.txt", "bee");
		root.Write("Texts/a.txt", "ay");
		root.Write("Prefabs/Lamp.json", R"({"objects": [{"name": "Lamp", "transform": {"position": [1, 0, 0]},
			"components": [{"type": "Bulb"}]}]})");
	}

	// Members are built in declaration order, so the app exists before `parent` is created in its
	// scene, and it is destroyed after the loader, the log and the root.
	platform::core::HeadlessApp app;
	platform::core::resource_testing::TemporaryRoot root;
	platform::core::LogCapture log;
	ResourceLoader loader;
	SceneObject& parent = SceneObject::Create("Parent");
};

TEST_F(ResourceLoaderTest, LoadsByFullPathOrPathAndNameAndGivesNoneQuietlyForAMissingOne)
{
	ASSERT_NE(loader.LoadResource<TextAsset>("Texts/a"), nullptr);
	EXPECT_EQ(loader.LoadResource<TextAsset>("Texts/a")->Text(), "ay");
	ASSERT_NE(loader.LoadResource<TextAsset>("Texts/", "b"), nullptr);
	EXPECT_EQ(loader.LoadResource<TextAsset>("Texts/", "b")->Text(), "bee");
	EXPECT_EQ(loader.LoadResource<TextAsset>("Texts/c"), nullptr);
	EXPECT_EQ(log.Count(LogLevel::Error), 0u);

	std::vector<std::string> texts;
	for (const auto& text : loader.LoadAllResources<TextAsset>("Texts"))
	{
		texts.push_back(text->Text());
	}
	EXPECT_EQ(texts, (std::vector<std::string>{"ay", "bee"}));
}

TEST_F(ResourceLoaderTest, PlacesCopiesUnderAParentOrAtAPose)
{
	// Raising the parent to y = 5 tells the two placements apart. With true the template's (1, 0,
	// 0) is kept as the world position; with false it is taken relative to the parent, giving (0 +
	// 1, 5 + 0, 0 + 0) = (1, 5, 0).
	parent.GetTransform().SetPosition({0, 5, 0});
	Bulb* kept = loader.LoadResourceOnScene<Bulb>("Prefabs/Lamp", &parent.GetTransform(), true);
	ASSERT_NE(kept, nullptr);
	EXPECT_EQ(kept->Object().Name(), "Lamp(Clone)");
	EXPECT_EQ(kept->GetTransform().Parent(), &parent.GetTransform());
	EXPECT_EQ(kept->GetTransform().Position(), (platform::math::Vector3{1, 0, 0}));

	SceneObject* local = loader.LoadResourceOnScene<SceneObject>("Prefabs/Lamp", &parent.GetTransform(), false);
	ASSERT_NE(local, nullptr);
	EXPECT_EQ(local->GetTransform().Position(), (platform::math::Vector3{1, 5, 0}));

	// A given pose replaces the template's own position, and with a null parent the copy becomes a
	// root object at exactly that pose.
	Bulb* posed =
		loader.LoadResourceOnScene<Bulb>("Prefabs/Lamp", {3, 3, 3}, platform::math::Quaternion::Identity(), nullptr);
	ASSERT_NE(posed, nullptr);
	EXPECT_EQ(posed->GetTransform().Parent(), nullptr);
	EXPECT_EQ(posed->GetTransform().Position(), (platform::math::Vector3{3, 3, 3}));
	EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(ResourceLoaderTest, AMissingTemplateOrComponentIsLoggedAndNothingStays)
{
	EXPECT_EQ(loader.LoadResourceOnScene<Bulb>("Prefabs/None", nullptr, false), nullptr);
	EXPECT_TRUE(log.Contains(LogLevel::Error, "prefab to spawn is null Prefabs/None"));
	// The lamp exists here but has no Switch. The loader reports this with the same message as a
	// missing template, and the Find below checks that no copy is left behind in the scene.
	EXPECT_EQ(loader.LoadResourceOnScene<Switch>("Prefabs/Lamp", nullptr, false), nullptr);
	EXPECT_TRUE(log.Contains(LogLevel::Error, "prefab to spawn is null Prefabs/Lamp"));
	EXPECT_EQ(SceneObject::Find("Lamp(Clone)"), nullptr);
}

TEST_F(ResourceLoaderTest, AsynchronousFormsCompleteOnALaterFrame)
{
	std::optional<std::string> text;
	bool missingDone = false;
	// Starts as a non-null asset, so a null seen later proves that the callback ran and delivered
	// null.
	std::shared_ptr<const TextAsset> missing = std::make_shared<TextAsset>("x", "x");
	Bulb* placed = nullptr;
	bool placedDone = false;
	Bulb* notPlaced = nullptr;
	// The pointer is null both before and after a failed placement, so this flag is what shows
	// that the callback was called.
	bool notPlacedDone = false;

	loader.LoadResourceAsync<TextAsset>("Texts/", "a",
	                                    [&](std::shared_ptr<const TextAsset> asset) { text = asset->Text(); });
	loader.LoadResourceAsync<TextAsset>("Texts/none",
	                                    [&](std::shared_ptr<const TextAsset> asset)
	                                    {
											missing = asset;
											missingDone = true;
										});
	loader.LoadResourceOnSceneAsync<Bulb>(
		"Prefabs/Lamp",
		[&](Bulb* bulb)
		{
			placed = bulb;
			placedDone = true;
		},
		{2, 0, 0}, platform::math::Quaternion::Identity(), &parent.GetTransform());
	loader.LoadResourceOnSceneAsync<Bulb>(
		"Prefabs/None",
		[&](Bulb* bulb)
		{
			notPlaced = bulb;
			notPlacedDone = true;
		},
		nullptr, false);
	// The requests must not complete inside the call that starts them; callers can rely on the
	// callback coming on a later frame.
	EXPECT_FALSE(text.has_value());
	EXPECT_FALSE(placedDone);

	// The four results are awaited together, so the checks do not depend on the order in which the
	// requests finish.
	ASSERT_TRUE(app.StepUntil([&] { return text && missingDone && placedDone && notPlacedDone; }, 5));
	EXPECT_EQ(*text, "ay");
	EXPECT_EQ(missing, nullptr);
	ASSERT_NE(placed, nullptr);
	EXPECT_EQ(placed->GetTransform().Parent(), &parent.GetTransform());
	EXPECT_EQ(placed->GetTransform().Position(), (platform::math::Vector3{2, 0, 0}));
	EXPECT_EQ(notPlaced, nullptr);
	EXPECT_TRUE(log.Contains(LogLevel::Error, "prefab to spawn is null Prefabs/None"));
}

} // namespace
