/*
 * Checks when components held back during start-up run their SafeStart, in what order, and that
 * their dependencies get filled. Starter writes its object's name to the list behind Started. That
 * list, the init state and the root container are process-wide, so the fixture prepares them
 * before each test and resets the last two afterwards. The tests add components, then either
 * complete start-up or call Initialize on one object.
 */
#include "shell/core/InitableComponent.h"

#include "ContainerTestTypes.h"
#include "platform/core/EngineObject.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/SceneObject.h"
#include "shell/core/ContainerHolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using container_testing::Clock;
using DependencyInjection::GameInitState;
using DependencyInjection::InitableComponent;
using DependencyInjectionCore::InjectableType;
using platform::core::SceneObject;

/// Every SafeStart, as the component's object name, in call order.
std::vector<std::string>& Started()
{
	static std::vector<std::string> started;
	return started;
}

class Starter : public InitableComponent
{
public:
	static InjectableType<Starter> DeclareType()
	{
		return InjectableType<Starter>("Starter", "Tests.Init.Starter")
		    .Base<InitableComponent>()
		    .Dependency("clock", &Starter::clock);
	}

	const std::shared_ptr<Clock>& GetClock() const { return clock; }
	int Updates = 0;

protected:
	void SafeStart() override { Started().push_back(Object().Name()); }
	void SafeUpdate() override { ++Updates; }

private:
	std::shared_ptr<Clock> clock;
};

/// A fresh root container serving a Clock, a headless engine, and initialisation not yet complete.
class InitableComponentTest : public testing::Test
{
protected:
	InitableComponentTest()
	{
		DependencyInjectionCore::EnsureDeclared<Starter>();
		GameInitState::Reset();
		Started().clear();
		DependencyInjectionCore::ContainerHolder::SetContainer(std::make_unique<DependencyInjectionCore::Container>());
		DependencyInjectionCore::ContainerHolder::Container().RegisterInstance<Clock>(
			std::make_shared<Clock>(Clock{8}));
	}
	~InitableComponentTest() override
	{
		GameInitState::Reset();
		DependencyInjectionCore::ContainerHolder::SetContainer(nullptr);
	}

	static Starter& AddStarter(std::string_view name, int priority)
	{
		Starter& starter = SceneObject::Create(name).AddComponent<Starter>();
		// Set before the next Step, so the priority is in place when the waiting components are
		// put in order.
		starter.SetPriority(priority);
		return starter;
	}

	platform::core::HeadlessApp app;
};

TEST_F(InitableComponentTest, ComponentsThatStartEarlyWaitForTheEndOfStartUpThenRunInPriorityOrder)
{
	Starter& late = AddStarter("Late", 5);
	Starter& early = AddStarter("Early", 1);
	Starter& gone = AddStarter("Gone", 0);
	app.Step();
	app.Step();
	// Two frames have passed, yet both SafeStart and SafeUpdate are still held back.
	EXPECT_TRUE(Started().empty());
	EXPECT_FALSE(late.Initialized());
	EXPECT_EQ(late.Updates, 0);
	// With priority 0 this one would have run first; its absence from the list below shows that a
	// destroyed component is dropped from the wait.
	platform::core::EngineObject::DestroyNow(gone.Object());

	GameInitState::MarkInitComplete();
	EXPECT_TRUE(GameInitState::InitComplete());
	// Lower numbers run first: 1 before 5, although Late was added before Early.
	EXPECT_EQ(Started(), (std::vector<std::string>{"Early", "Late"}));
	ASSERT_NE(early.GetClock(), nullptr);
	EXPECT_EQ(early.GetClock()->Id, 8);
	app.Step();
	// The two frames before completion are not made up for, so the count is 1 and not 3.
	EXPECT_EQ(late.Updates, 1);

	// Once complete, a new component starts at once; a second completion changes nothing.
	Starter& newcomer = AddStarter("Newcomer", 0);
	app.Step();
	EXPECT_TRUE(newcomer.Initialized());
	EXPECT_NE(newcomer.GetClock(), nullptr);
	GameInitState::MarkInitComplete();
	EXPECT_EQ(Started(), (std::vector<std::string>{"Early", "Late", "Newcomer"}));
}

TEST_F(InitableComponentTest, InitializeRunsAnObjectsComponentsByPriorityAndOnlyOnce)
{
	SceneObject& parent = SceneObject::Create("Parent");
	Starter& second = parent.AddComponent<Starter>();
	second.SetPriority(2);
	Starter& first = parent.AddComponent<Starter>();
	first.SetPriority(-1);
	Starter& child = SceneObject::Create("Child", &parent).AddComponent<Starter>();
	child.SetPriority(0);

	// The flag says whether children are included. Neither a frame nor the end of start-up is
	// needed for this call to take effect.
	InitableComponent::Initialize(parent, false);
	EXPECT_TRUE(first.Initialized());
	EXPECT_TRUE(second.Initialized());
	EXPECT_FALSE(child.Initialized());
	// Both components sit on one object and the list holds object names, hence the same entry
	// twice.
	EXPECT_EQ(Started(), (std::vector<std::string>{"Parent", "Parent"}));
	EXPECT_NE(first.GetClock(), nullptr);

	// The parent's two components are already initialised and are passed over, so only the child
	// is added.
	InitableComponent::Initialize(parent, true);
	EXPECT_EQ(Started(), (std::vector<std::string>{"Parent", "Parent", "Child"}));
	// Started later, an initialised component is not started again.
	app.Step();
	GameInitState::MarkInitComplete();
	EXPECT_EQ(Started().size(), 3u);
}

} // namespace
