#pragma once

#include "match/ai/behaviour/UnitAiBehaviour.h"
#include "match/world/Unit.h"
#include "match/world/UnitsManager.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace Zarnok::AiTest
{

/// A unit with a manual tree beside the unit registry: a test sets one task as the tree's root and ticks it after
/// each engine frame.
class TreeTaskTest : public ::testing::Test
{
protected:
	/// self is made by makeSelf once the engine stands.
	explicit TreeTaskTest(const std::function<Unit&()>& makeSelf)
		: registry(platform::core::SceneObject::Create("Units").AddComponent<UnitsManager>())
		, self(makeSelf())
		, tree(platform::core::SceneObject::Create("Tree", &self.Object()).AddComponent<UnitAiBehaviour>())
	{
		tree.Setup(self, registry);
		tree.SetMode(platform::bt::UpdateMode::Manual);
	}
	/// self is a bare unit named name.
	explicit TreeTaskTest(const char* name)
		: TreeTaskTest([name]() -> Unit& { return platform::core::SceneObject::Create(name).AddComponent<Unit>(); })
	{
	}

	template <class T>
	T& Run(std::unique_ptr<T> task)
	{
		T& result = *task;
		tree.SetRoot(std::move(task));
		return result;
	}
	/// One engine frame of seconds, then one tick of the tree.
	platform::bt::TaskStatus Tick(double seconds = 0.25)
	{
		app.Step(seconds);
		return tree.Tick(platform::core::Time::DeltaTime());
	}

	platform::core::HeadlessApp app;
	UnitsManager& registry;
	Unit& self;
	UnitAiBehaviour& tree;
};

} // namespace Zarnok::AiTest
