/*
 * Checks that a stack shared through the container keeps one window active at a time. Waking a
 * window puts it on top and deactivates the one below; destroying the top one reactivates its
 * predecessor. The stack reports each switch through an event, which the fixture turns into text
 * so that the order can be compared. The container and the stack have to be in place before a
 * window is opened, because a window that finds no registered stack takes no part.
 */
#include "shell/core/SingleObject.h"

#include "platform/core/EngineObject.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/SceneObject.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using platform::core::SceneObject;

/// A window of which one is shown at a time.
class Window final : public TavrikLib::Utils::SingleObject<Window>
{
};

class SingleObjectTest : public testing::Test
{
protected:
	SingleObjectTest()
	{
		DependencyInjectionCore::ContainerHolder::SetContainer(std::make_unique<DependencyInjectionCore::Container>());
		DependencyInjectionCore::ContainerHolder::Container()
			.RegisterInstance<TavrikLib::Utils::SingleObjectStack<Window>>(stack);
		stack->OnObjectSwitched.AddCallable(
			[this](Window* window, bool active)
			{ switches.push_back(window->Object().Name() + (active ? " on" : " off")); });
	}
	~SingleObjectTest() override { DependencyInjectionCore::ContainerHolder::SetContainer(nullptr); }

	static Window& Open(const std::string& name) { return SceneObject::Create(name).AddComponent<Window>(); }

	// The stack and the switch log are declared before app, so they are destroyed after it and the
	// handler still has a live vector to write to during teardown.
	std::shared_ptr<TavrikLib::Utils::SingleObjectStack<Window>> stack =
		std::make_shared<TavrikLib::Utils::SingleObjectStack<Window>>();
	std::vector<std::string> switches;
	platform::core::HeadlessApp app;
};

TEST_F(SingleObjectTest, TheLastWokenIsTheOnlyActiveOneAndItsDestructionReactivatesTheOneBelow)
{
	Window& shop = Open("Shop");
	Window& map = Open("Map");
	EXPECT_EQ(stack->TopObject(), &map);
	EXPECT_TRUE(map.Object().ActiveSelf());
	EXPECT_FALSE(shop.Object().ActiveSelf());
	// Opening Map switches Shop off before it switches Map on, so two windows are never reported
	// active together.
	EXPECT_EQ(switches, (std::vector<std::string>{"Shop on", "Shop off", "Map on"}));

	switches.clear();
	platform::core::EngineObject::DestroyNow(map.Object());
	EXPECT_EQ(stack->TopObject(), &shop);
	EXPECT_TRUE(shop.Object().ActiveSelf());
	// Calling back() on an empty vector is undefined, so the test stops here if nothing was
	// recorded.
	ASSERT_FALSE(switches.empty());
	EXPECT_EQ(switches.back(), "Shop on");
	EXPECT_EQ(stack->Count(), 1u);
}

TEST_F(SingleObjectTest, WithoutARegisteredStackAWindowStaysAsItIs)
{
	// Replaces the fixture's container with an empty one. The stack object stays alive in the
	// fixture but can no longer be found, so its count remains 0.
	DependencyInjectionCore::ContainerHolder::SetContainer(std::make_unique<DependencyInjectionCore::Container>());
	Window& lone = Open("Lone");
	Window& other = Open("Other");
	EXPECT_TRUE(lone.Object().ActiveSelf());
	EXPECT_TRUE(other.Object().ActiveSelf());
	EXPECT_EQ(stack->Count(), 0u);
}

} // namespace
