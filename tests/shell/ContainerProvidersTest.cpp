/*
 * Exercises the container providers that ContainerExtensions registers, against a headless engine
 * with real scene objects, prefabs and config assets. A test registers a type, builds the scene or
 * writes a resource file, resolves and compares the result with the engine's own object. Failed
 * lookups come back as null, with or without a message in errors, while engine warnings and errors
 * land in log. The Injections counters of the test types show on which resolve, if at all, a
 * provider injected. Destroying an object between resolves shows what a provider remembers.
 */
#include "ProviderTestTypes.h"
#include "platform/core/ConfigAssets.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "shell/core/ContainerExtensions.h"
#include "tests/platform/core/ResourceTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace container_testing;
using DependencyInjection::ContainerExtensions;
using DependencyInjectionCore::Container;
using platform::core::EngineObject;
using platform::core::LogLevel;
using platform::core::SceneObject;

/// A headless engine, an empty resource root and a container with recorded errors; Clock and Radio registered
/// for injection.
class ContainerProvidersTest : public platform::core::resource_testing::ResourceTest
{
protected:
	void SetUp() override
	{
		ResourceTest::SetUp();
		RegisterProviderTestTypes();
		// Errors of the container are kept apart from the engine messages in log, so a test can
		// tell which of the two reported.
		container.OnErrorLog.AddCallable([this](const std::string& message) { errors.push_back(message); });
		container.RegisterInstance<Clock>(std::make_shared<Clock>(Clock{42}));
		// A search by type is the starting provider for Radio; tests that register Radio again
		// replace it.
		ContainerExtensions::RegisterSceneType<Radio>(container);
	}

	/// The last error-log message; empty when none.
	std::string LastError() const { return errors.empty() ? std::string() : errors.back(); }

	platform::core::HeadlessApp app;
	platform::core::resource_testing::TemporaryRoot root;
	platform::core::LogCapture log;
	Container container;
	std::vector<std::string> errors;
};

TEST_F(ContainerProvidersTest, MaskPathsWalkRootsChildrenAndActiveChildMasks)
{
	SceneObject& sceneRoot = SceneObject::Create("Root");
	SceneObject& off = SceneObject::Create("Off", &sceneRoot);
	SceneObject::Create("Leaf", &off);
	off.SetActive(false);
	SceneObject& inner = SceneObject::Create("Inner", &sceneRoot);
	SceneObject::Create("Child", &inner);
	SceneObject& other = SceneObject::Create("Other");
	SceneObject::Create("Nested", &other);

	struct Case
	{
		std::string path;
		std::string found; // full path of the object, or empty when the resolve fails
		std::string error;
	};
	const std::vector<Case> cases = {
		{"/Root/*/Child", "Root/Inner/Child", ""},
		{"Root/Off/Leaf", "Root/Off/Leaf", ""},
		{"Nested", "Other/Nested", ""},
		{"/Nested", "", "Can't find game object \"/Nested\""},
		{"Missing/Child", "", "Can't find game object \"Missing\""},
		{"Root//Child", "", "Invalid path: Root//Child"},
		{"Root/", "", "Invalid path: Root/"},
		{"*/A", "", "Path can't start with symbol \"*\"!"},
		{"/Root/Inner/Missing", "", "Can't find game object \"/Root/Inner/Missing\""},
		{"Root/Off/*", "", "Can't find game object \"/Root/Off/*\""},
	};
	for (const Case& c : cases)
	{
		errors.clear();
		// Each pass registers SceneObject anew on the same container, and the latest registration
		// decides; errors is emptied first so the count of 1 belongs to this path alone.
		ContainerExtensions::RegisterSceneObject<SceneObject>(container, c.path);
		const std::shared_ptr<SceneObject> found = container.Resolve<SceneObject>();
		if (c.found.empty())
		{
			EXPECT_EQ(found, nullptr) << c.path;
			ASSERT_EQ(errors.size(), 1u) << c.path;
			EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
		}
		else
		{
			ASSERT_NE(found, nullptr) << c.path << ": " << LastError();
			EXPECT_EQ(found->FullPath(), c.found);
		}
	}
}

TEST_F(ContainerProvidersTest, ScenePathsGiveTheObjectTransformOrComponentAndCacheNothing)
{
	SceneObject& speakerObject = SceneObject::Create("Box");
	Radio& radio = speakerObject.AddComponent<Radio>();
	ContainerExtensions::RegisterSceneObject<platform::core::Transform>(container, "Box");
	ContainerExtensions::RegisterSceneObject<Radio>(container, "/Box");
	ContainerExtensions::RegisterSceneObject<IVolume>(container, "Box");
	ContainerExtensions::RegisterSceneObject<Speaker>(container, "Box");

	EXPECT_EQ(container.Resolve<platform::core::Transform>().get(), &speakerObject.GetTransform());
	EXPECT_EQ(container.Resolve<Radio>().get(), &radio);
	ASSERT_NE(container.Resolve<IVolume>(), nullptr);
	EXPECT_EQ(container.Resolve<IVolume>()->Volume(), 11);
	// A component handed out by the container is not owned by it.
	EXPECT_EQ(container.Resolve<Radio>().use_count(), 0);

	EXPECT_EQ(container.Resolve<Speaker>(), nullptr);
	EXPECT_NE(LastError().find("Can't find component \"Tests.Providers.Speaker\" of game object \"Box\""),
	          std::string::npos)
		<< LastError();

	// The provider searches the scene afresh on each resolve, so after the destruction it reports
	// the box as missing instead of handing out the old pointer.
	EngineObject::DestroyNow(speakerObject);
	errors.clear();
	EXPECT_EQ(container.Resolve<Radio>(), nullptr);
	EXPECT_NE(LastError().find("Can't find game object \"/Box\""), std::string::npos) << LastError();
}

TEST_F(ContainerProvidersTest, ResourceObjectsAreNewCopiesOnEveryResolve)
{
	// The three registrations below that name this prefab share one template, and each decides by
	// its type what to return from the copy: a component, or the object itself.
	root.Write("Prefabs/Radio.json", R"({"objects": [{"name": "Radio", "components": [{"type": "Radio"}]}]})");
	ContainerExtensions::RegisterResourceObject<Radio>(container, "Prefabs/Radio");
	ContainerExtensions::RegisterResourceObject<SceneObject>(container, "Prefabs/Radio");
	ContainerExtensions::RegisterResourceObject<Speaker>(container, "Prefabs/Radio");
	ContainerExtensions::RegisterResourceObject<IVolume, Radio>(container, "Prefabs/Missing");

	const std::shared_ptr<Radio> first = container.Resolve<Radio>();
	const std::shared_ptr<Radio> second = container.Resolve<Radio>();
	ASSERT_NE(first, nullptr);
	ASSERT_NE(second, nullptr);
	EXPECT_NE(first, second);
	EXPECT_EQ(first->Object().Name(), "Radio(Clone)");
	const std::shared_ptr<SceneObject> copy = container.Resolve<SceneObject>();
	ASSERT_NE(copy, nullptr);
	EXPECT_NE(copy->GetComponent<Radio>(), nullptr);
	EXPECT_TRUE(errors.empty());

	// No T on the copy: none, without an error; a missing template: none, reported.
	EXPECT_EQ(container.Resolve<Speaker>(), nullptr);
	EXPECT_TRUE(errors.empty());
	EXPECT_EQ(container.Resolve<IVolume>(), nullptr);
	EXPECT_NE(LastError().find("Prefabs/Missing"), std::string::npos) << LastError();
}

TEST_F(ContainerProvidersTest, TagSearchSkipsBareObjectsOnlyAmongSeveral)
{
	ContainerExtensions::RegisterSceneTag<Radio>(container, "Music");
	EXPECT_EQ(container.Resolve<Radio>(), nullptr);
	EXPECT_NE(LastError().find("Can't find game object with tag \"Music\""), std::string::npos) << LastError();

	// With one tagged object the lookup gets as far as the component, so the message changes from
	// a missing object to a missing component.
	SceneObject& bare = SceneObject::Create("Bare");
	bare.SetTag("Music");
	errors.clear();
	EXPECT_EQ(container.Resolve<Radio>(), nullptr);
	EXPECT_NE(LastError().find("Can't find component \"Tests.Providers.Radio\" of game object with tag \"Music\""),
	          std::string::npos)
		<< LastError();

	SceneObject& other = SceneObject::Create("WithSpeaker");
	other.SetTag("Music");
	other.AddComponent<Speaker>();
	SceneObject& third = SceneObject::Create("WithRadio");
	third.SetTag("Music");
	Radio& radio = third.AddComponent<Radio>();
	// Bare has nothing to offer and WithSpeaker has no Radio, so neither may end the search before
	// the third object is found.
	EXPECT_EQ(container.Resolve<Radio>().get(), &radio);

	// A single tagged object is looked at even when it is bare: a transform is what it has.
	ContainerExtensions::RegisterSceneTag<platform::core::Transform>(container, "Lonely");
	SceneObject& lonely = SceneObject::Create("Lonely");
	lonely.SetTag("Lonely");
	EXPECT_EQ(container.Resolve<platform::core::Transform>().get(), &lonely.GetTransform());
}

TEST_F(ContainerProvidersTest, TypeSearchYieldsNoneSilentlyWhileTheObjectProviderReports)
{
	// Speaker goes through SceneObjectProvider and Radio through the RegisterSceneType of the
	// set-up. Both give null in an empty scene, but just the first adds an error, hence the count
	// of 1.
	container.RegisterProvider<Speaker>(std::make_unique<DependencyInjection::SceneObjectProvider<Speaker>>());
	EXPECT_EQ(container.Resolve<Radio>(), nullptr);
	EXPECT_TRUE(errors.empty());
	EXPECT_EQ(container.Resolve<Speaker>(), nullptr);
	ASSERT_EQ(errors.size(), 1u);
	EXPECT_NE(errors[0].find("Can't find component \"Tests.Providers.Speaker\"!"), std::string::npos) << errors[0];

	SceneObject& object = SceneObject::Create("Player");
	Radio& radio = object.AddComponent<Radio>();
	Speaker& speaker = object.AddComponent<Speaker>();
	EXPECT_EQ(container.Resolve<Radio>().get(), &radio);
	EXPECT_EQ(container.Resolve<Speaker>().get(), &speaker);
	object.SetActive(false);
	EXPECT_EQ(container.Resolve<Radio>(), nullptr);
}

TEST_F(ContainerProvidersTest, AComponentSingletonFoundInTheSceneIsInjectedOnItsSecondResolveOnly)
{
	SceneObject& object = SceneObject::Create("Speakers");
	Speaker& speaker = object.AddComponent<Speaker>();
	SceneObject::Create("Music").AddComponent<Radio>();
	// The last argument asks for the object to be moved to the persistent scene. For an object
	// found in the scene that move, like the injection, waits for the second resolve.
	ContainerExtensions::RegisterComponentSingleton<Speaker>(container, {}, true);

	EXPECT_EQ(container.Resolve<Speaker>().get(), &speaker);
	EXPECT_EQ(speaker.Injections, 0);
	EXPECT_FALSE(object.GetScene().IsPersistent());

	EXPECT_EQ(container.Resolve<Speaker>().get(), &speaker);
	EXPECT_EQ(speaker.Injections, 1);
	ASSERT_NE(speaker.GetClock(), nullptr);
	EXPECT_EQ(speaker.GetClock()->Id, 42);
	EXPECT_NE(speaker.GetRadio(), nullptr);
	EXPECT_TRUE(object.GetScene().IsPersistent());

	EXPECT_EQ(container.Resolve<Speaker>().get(), &speaker);
	EXPECT_EQ(speaker.Injections, 1);
	EXPECT_EQ(log.Count(LogLevel::Error), 0u);

	// Injected once in the provider's life: a replacement found after the first was destroyed is never injected.
	EngineObject::DestroyNow(object);
	Speaker& second = SceneObject::Create("Later").AddComponent<Speaker>();
	// Resolved twice because a found object would be injected on the second resolve at the
	// earliest; once would prove nothing.
	EXPECT_EQ(container.Resolve<Speaker>().get(), &second);
	EXPECT_EQ(container.Resolve<Speaker>().get(), &second);
	EXPECT_EQ(second.Injections, 0);
}

TEST_F(ContainerProvidersTest, TwoSingletonsInTheSceneAreAnErrorAndTheFirstIsTaken)
{
	Speaker& first = SceneObject::Create("One").AddComponent<Speaker>();
	SceneObject::Create("Two").AddComponent<Speaker>();
	ContainerExtensions::RegisterComponentSingleton<Speaker>(container);
	EXPECT_EQ(container.Resolve<Speaker>().get(), &first);
	// Two candidates are reported in the engine log, and resolving still succeeds. The expected
	// text keeps the double space and the spelling of the message, so editing either in the
	// provider fails the test.
	EXPECT_TRUE(log.Contains(LogLevel::Error, "[Singleton] Something went really wrong  - there should never be more "
	                                          "than 1 singleton with type Speaker Reopenning the scene might fix it."));
	EXPECT_FALSE(first.Object().GetScene().IsPersistent());
}

TEST_F(ContainerProvidersTest, AComponentSingletonIsMadeFromItsTemplateOrOnANewObjectAndReplacedWhenDestroyed)
{
	// There is no template file and no Speaker in the scene yet, so a new object named after the
	// type is made. That path injects at once: the count is 1 after the first resolve, where a
	// found object or a template copy shows 0.
	ContainerExtensions::RegisterComponentSingleton<Speaker>(container, "made");
	const std::shared_ptr<Speaker> made = container.Resolve<Speaker>("made");
	ASSERT_NE(made, nullptr);
	EXPECT_EQ(made->Object().Name(), "Tests.Providers.Speaker");
	EXPECT_EQ(made->Injections, 1);
	EXPECT_EQ(container.Resolve<Speaker>("made"), made);
	EXPECT_EQ(made->Injections, 1);

	// Destroyed: the next resolve makes a replacement, which this provider does not inject again.
	EngineObject::DestroyNow(made->Object());
	const std::shared_ptr<Speaker> replacement = container.Resolve<Speaker>("made");
	ASSERT_NE(replacement, nullptr);
	EXPECT_NE(replacement.get(), made.get());
	EXPECT_EQ(replacement->Injections, 0);

	// The old object has to go, or the next registration would find it in the scene and not use
	// the template.
	EngineObject::DestroyNow(replacement->Object());
	root.Write("Singleton/Speaker.json",
	           R"({"objects": [{"name": "SpeakerTemplate", "components": [{"type": "Speaker"}]}]})");
	// A new registration brings a new provider with its one injection still unspent, so the copy
	// can be injected although the provider of "made" has used its own.
	ContainerExtensions::RegisterComponentSingleton<Speaker>(container, {}, true);
	const std::shared_ptr<Speaker> copied = container.Resolve<Speaker>();
	ASSERT_NE(copied, nullptr);
	EXPECT_EQ(copied->Object().Name(), "Tests.Providers.Speaker");
	EXPECT_EQ(copied->Injections, 0); // a template copy is injected on its second resolve
	EXPECT_TRUE(copied->Object().GetScene().IsPersistent());
	EXPECT_EQ(container.Resolve<Speaker>(), copied);
	EXPECT_EQ(copied->Injections, 1);
	EXPECT_NE(copied->GetClock(), nullptr);
	EXPECT_EQ(container.Resolve<Speaker>(), copied);
	EXPECT_EQ(copied->Injections, 1);
}

TEST_F(ContainerProvidersTest, LazyOrNotComponentSingletonsAreMadeAtRegistrationAndNeverInjected)
{
	// The arguments after the name are persistence, laziness and the optional template path. Not
	// lazy means the object exists when this call returns, which the search on the next line
	// relies on.
	ContainerExtensions::RegisterComponentSingletonLazyOrNot<Speaker>(container, {}, true, false, std::nullopt);
	Speaker* early = EngineObject::FindObjectOfType<Speaker>();
	ASSERT_NE(early, nullptr);
	EXPECT_EQ(container.Resolve<Speaker>().get(), early);
	EXPECT_EQ(early->Injections, 0);
	EXPECT_TRUE(early->Object().GetScene().IsPersistent());

	root.Write("Prefabs/Speaker.json", R"({"objects": [{"name": "Box", "components": [{"type": "Speaker"}]}]})");
	ContainerExtensions::RegisterComponentSingletonLazyOrNot<Speaker>(container, "lazy", false, true,
	                                                                  "Prefabs/Speaker");
	EXPECT_EQ(EngineObject::FindObjectsOfType<Speaker>().size(), 1u);
	// The lazy provider makes its own copy from the prefab although a Speaker is already in the
	// scene, and the copy keeps its (Clone) name, unlike the one from RegisterComponentSingleton.
	const std::shared_ptr<Speaker> lazy = container.Resolve<Speaker>("lazy");
	ASSERT_NE(lazy, nullptr);
	EXPECT_EQ(lazy->Object().Name(), "Box(Clone)");
	EXPECT_EQ(lazy->Injections, 0);

	ContainerExtensions::RegisterComponentSingletonLazyOrNot<Speaker>(container, "fallback", false, true,
	                                                                  "Prefabs/Nothing");
	// A path that does not load costs a warning and falls back to a new object named after the
	// type.
	const std::shared_ptr<Speaker> fallback = container.Resolve<Speaker>("fallback");
	ASSERT_NE(fallback, nullptr);
	EXPECT_EQ(fallback->Object().Name(), "Tests.Providers.Speaker");
	EXPECT_TRUE(log.Contains(LogLevel::Warning, "Prefabs/Nothing"));
}

TEST_F(ContainerProvidersTest, AConfigAssetIsACopyOfTheSingletonResourceInjectedOnce)
{
	root.Write("Singleton/Tuning.json", R"({"type": "Tuning", "speed": 5})");
	ContainerExtensions::RegisterConfigAsset<Tuning>(container);
	const std::shared_ptr<Tuning> tuning = container.Resolve<Tuning>();
	ASSERT_NE(tuning, nullptr);
	EXPECT_EQ(tuning->speed, 5.0f);
	// The provider hands out a separate copy, so setting a member on it leaves the asset held by
	// ConfigAssets as it is.
	EXPECT_NE(tuning.get(), platform::core::ConfigAssets::Load<Tuning>("Singleton/Tuning").get());
	EXPECT_EQ(tuning->Injections, 1);
	EXPECT_EQ(tuning->GetClock()->Id, 42);
	EXPECT_EQ(container.Resolve<Tuning>(), tuning);
	EXPECT_EQ(tuning->Injections, 1);

	ContainerExtensions::RegisterConfigAsset<Tuning>(container, "absent");
	// Removing the file is not enough: the asset was loaded above and could still come from the
	// cache.
	std::filesystem::remove(root.Path() / "Singleton" / "Tuning.json");
	platform::core::ConfigAssets::ClearCache();
	const std::shared_ptr<Tuning> fallback = container.Resolve<Tuning>("absent");
	ASSERT_NE(fallback, nullptr);
	// Without the asset a default object is made, named after the type and with speed 1 instead of
	// 5; it is injected like a copy.
	EXPECT_EQ(fallback->Name(), "Tests.Providers.Tuning");
	EXPECT_EQ(fallback->speed, 1.0f);
	EXPECT_EQ(fallback->Injections, 1);
}

TEST_F(ContainerProvidersTest, LazyOrNotConfigAssetsAreTheLoadedAssetItselfAndNeverInjected)
{
	root.Write("Configs/Tuning.json", R"({"type": "Tuning", "speed": 3})");
	ContainerExtensions::RegisterConfigAssetLazyOrNot<Tuning>(container, {}, false, "Configs/Tuning");
	const std::shared_ptr<Tuning> loaded = container.Resolve<Tuning>();
	ASSERT_NE(loaded, nullptr);
	// This is the same object that ConfigAssets::Load returns, not a copy: a change made through
	// the container reaches the other users of the loaded asset.
	EXPECT_EQ(loaded.get(), platform::core::ConfigAssets::Load<Tuning>("Configs/Tuning").get());
	EXPECT_EQ(loaded->Injections, 0);

	// Lazy: nothing happens until the first resolve; then the missing path gives a default, with a warning.
	ContainerExtensions::RegisterConfigAssetLazyOrNot<Tuning>(container, "lazy", true, "Configs/Absent");
	EXPECT_FALSE(log.Contains(LogLevel::Warning, "Configs/Absent"));
	const std::shared_ptr<Tuning> fallback = container.Resolve<Tuning>("lazy");
	ASSERT_NE(fallback, nullptr);
	EXPECT_EQ(fallback->Name(), "Tests.Providers.Tuning");
	EXPECT_TRUE(log.Contains(LogLevel::Warning, "Configs/Absent"));

	// Not lazy: made at registration.
	ContainerExtensions::RegisterConfigAssetLazyOrNot<Tuning>(container, "eager", false, "Configs/Gone");
	EXPECT_TRUE(log.Contains(LogLevel::Warning, "Configs/Gone"));
}

TEST_F(ContainerProvidersTest, SceneObjectsGoIntoHandlesAndRegisteredInstancesDieWithThem)
{
	SceneObject& object = SceneObject::Create("Box");
	Radio& radio = object.AddComponent<Radio>();
	container.RegisterInstance<Radio>(&radio);
	EXPECT_EQ(container.Resolve<Radio>().get(), &radio);

	WrongHolder holder;
	EXPECT_THROW(container.BuildUp<WrongHolder>(holder), DependencyInjectionCore::ContainerException);

	EXPECT_TRUE(container.UnregisterInstance<Radio>(&radio));
	container.RegisterInstance<Radio>(&radio);
	// The destruction alone is enough: nobody unregisters the instance, and Resolve then gives
	// null without an error.
	EngineObject::DestroyNow(object);
	EXPECT_EQ(container.Resolve<Radio>(), nullptr);
	EXPECT_TRUE(errors.empty());
}

} // namespace
