/*
 * Follows the static tag sets as tagged objects wake and are destroyed. An object joins the set of
 * each of its tags when its Tag component wakes, and leaves them on destruction. Lookups return
 * one object, one component or the whole set, and log a warning when they find nothing.
 */
#include "libs/utils/TagRegistry.h"

#include "platform/core/EngineObject.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/LogCapture.h"
#include "platform/core/SceneObject.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace
{

using platform::core::LogLevel;
using platform::core::SceneObject;
using TavrikLib::Utils::Tag;
using TavrikLib::Utils::TagRegistry;

class Marker : public platform::core::Component
{
};

/// Creates an inactive object, gives it the tags, then activates it so that the tag wakes with them set.
SceneObject& Tagged(const char* name, std::initializer_list<std::string> tags)
{
	SceneObject& object = SceneObject::Create(name);
	// Has to come before AddComponent: on an active object the component would wake inside that
	// call, while its tag list is still empty.
	object.SetActive(false);
	object.AddComponent<Tag>().Tags = tags;
	object.SetActive(true);
	return object;
}

TEST(TagRegistryTest, SetsFollowWakeAndDestruction)
{
	platform::core::HeadlessApp app;
	SceneObject& first = Tagged("First", {"TagTest.A"});
	Tagged("Second", {"TagTest.A"});
	SceneObject& third = Tagged("Third", {"TagTest.A", "TagTest.B"});
	third.AddComponent<Marker>();
	ASSERT_NE(TagRegistry::GetObjectsByTag("TagTest.A"), nullptr);
	EXPECT_EQ(TagRegistry::GetObjectsByTag("TagTest.A")->size(), 3u);
	EXPECT_EQ(TagRegistry::GetObjectsByTag("TagTest.B")->size(), 1u);
	// Three objects carry this tag; the one that woke first is returned.
	EXPECT_EQ(TagRegistry::GetObjectByTag("TagTest.A"), &first);
	EXPECT_EQ(TagRegistry::GetObjectByTag<Marker>("TagTest.B"), third.GetComponent<Marker>());
	// The typed lookup examines only the first object with the tag. First has no Marker, so the
	// result is null although Third has both the tag and a Marker.
	EXPECT_EQ(TagRegistry::GetObjectByTag<Marker>("TagTest.A"), nullptr);

	SceneObject::DestroyNow(third);
	platform::core::LogCapture log;
	// A tag that was used before keeps an empty set, while a tag that was never used gives a null
	// pointer below. Callers must therefore test the pointer before they read the size.
	ASSERT_NE(TagRegistry::GetObjectsByTag("TagTest.B"), nullptr);
	EXPECT_TRUE(TagRegistry::GetObjectsByTag("TagTest.B")->empty());
	EXPECT_EQ(TagRegistry::GetObjectByTag("TagTest.B"), nullptr);
	EXPECT_TRUE(log.Contains(LogLevel::Warning, "Object with custom tag: TagTest.B not found"));
	EXPECT_EQ(TagRegistry::GetObjectByTag<Marker>("TagTest.Never"), nullptr);
	EXPECT_TRUE(log.Contains(LogLevel::Warning, "Can't find object with custom tag = TagTest.Never"));
	EXPECT_EQ(TagRegistry::GetObjectsByTag("TagTest.Never"), nullptr);
	EXPECT_TRUE(log.Contains(LogLevel::Warning, "Objects with custom tag: TagTest.Never not found"));
	SceneObject::DestroyNow(first);
	// Of the three original holders, Third and First are destroyed and Second remains.
	EXPECT_EQ(TagRegistry::GetObjectsByTag("TagTest.A")->size(), 1u);
}

} // namespace
