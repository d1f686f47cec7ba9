/*
 * Checks a pool that hands out components under one parent: it adopts active children, deactivates
 * what is returned, and clones the prototype when no entry is free. Children are placed before the
 * pool is built, since adoption is checked straight after construction. Component addresses tell a
 * reused entry from a clone.
 */
#include "ui/framework/toolkit/ChildComponentPool.h"

#include "platform/ui/Image.h"
#include "platform/ui/UiTypes.h"
#include "tests/ui/framework/toolkit/ToolkitTestSupport.h"

#include <gtest/gtest.h>

namespace OlvernLib::UI
{
namespace
{

using platform::ui::Image;

class ChildComponentPoolTest : public Testing::ToolkitFixture
{
protected:
	// Runs after the list and prototype members have been built, but before a test body creates
	// its pool.
	ChildComponentPoolTest() { platform::ui::RegisterUiComponentTypes(); }

	Image& Entry(platform::ui::RectTransform& parent, const char* name, bool active)
	{
		Image& image = Child(parent, name, {10, 10}).Object().AddComponent<Image>();
		image.Object().SetActive(active);
		return image;
	}

	platform::ui::RectTransform& list = Child(root, "List", {100, 100});
	// Lives under root and not under the list, so it is no candidate for adoption. It must be
	// declared after root and list are ready, as members are initialised in order.
	Image& prototype = Entry(root, "Prototype", false);
};

TEST_F(ChildComponentPoolTest, AdoptsActiveEntriesAndReusesThemInChildOrderBeforeCloning)
{
	Image& first = Entry(list, "A", true);
	Image& second = Entry(list, "B", true);
	Image& third = Entry(list, "C", true);
	Entry(list, "Hidden", false);
	ChildComponentPool<Image> pool(prototype, list);
	ASSERT_EQ(pool.Objects().size(), 3u) << "inactive children are not adopted";
	EXPECT_EQ(pool.ActiveObjects().size(), 3u);

	std::vector<std::string> removed;
	pool.ReturnAllToPool([&](Image& image) { removed.push_back(image.Object().Name()); });
	EXPECT_EQ(removed, (std::vector<std::string>{"A", "B", "C"}));
	EXPECT_TRUE(pool.ActiveObjects().empty());
	EXPECT_FALSE(first.Object().ActiveSelf());

	EXPECT_EQ(&pool.GetObject(), &first);
	EXPECT_EQ(&pool.GetObject(), &second);
	EXPECT_EQ(&pool.GetObject(), &third);
	EXPECT_TRUE(third.Object().ActiveSelf());
	const int childrenBefore = list.ChildCount();
	// All three adopted entries are out. Hidden is an inactive child of the same list, yet it is
	// not used: an entry the pool did not adopt is not treated as free.
	Image& clone = pool.GetObject();
	EXPECT_EQ(list.ChildCount(), childrenBefore + 1) << "a fourth entry is cloned under the parent";
	EXPECT_EQ(clone.Object().Parent(), &list.Object());
	const platform::ui::RectTransform* cloneRect = platform::ui::RectOf(clone.Object());
	ASSERT_NE(cloneRect, nullptr) << "a copy of a UI entry keeps its rect";
	EXPECT_EQ(cloneRect->SizeDelta(), platform::math::Vector2(10, 10));
	EXPECT_TRUE(clone.Object().ActiveSelf());
	EXPECT_EQ(pool.ActiveObjects().size(), 4u);
	EXPECT_EQ(pool.ActiveObjects().back(), &clone);

	pool.ReturnObjectToPool(second, {});
	EXPECT_EQ(&pool.GetObject(), &second) << "the freed entry is handed out before another clone";
	EXPECT_EQ(list.ChildCount(), childrenBefore + 1);
}

TEST_F(ChildComponentPoolTest, ReturningAFreeEntryKeepsTheHandedOutListAsItWas)
{
	// The list is empty here, so both entries below are clones of the prototype.
	ChildComponentPool<Image> pool(prototype, list);
	Image& entry = pool.GetObject();
	Image& other = pool.GetObject();
	pool.ReturnObjectToPool(entry, {});
	int callbacks = 0;
	// The second return of the same entry must not remove the other one from the active list.
	pool.ReturnObjectToPool(entry, [&](Image&) { ++callbacks; });
	EXPECT_EQ(callbacks, 1) << "the callback runs even for a free entry";
	EXPECT_FALSE(entry.Object().ActiveSelf());
	ASSERT_EQ(pool.ActiveObjects().size(), 1u);
	EXPECT_EQ(pool.ActiveObjects().front(), &other);
}

} // namespace
} // namespace OlvernLib::UI
