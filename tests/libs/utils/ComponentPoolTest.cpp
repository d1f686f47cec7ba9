/*
 * Exercises a component pool through its life cycle: prewarming, allocation, return, overflow and
 * destruction from outside. A test component logs its pool callbacks together with its parent at
 * that moment, so the tests can check both the order of callbacks and whether they run before or
 * after reparenting. The pool sits on an inactive object: tests first set its capacity, template
 * or prewarmed instances and then activate the object, which wakes the pool. Idle instances come
 * back last in, first out, and when none are left the template is cloned.
 */
#include "libs/utils/D.h"
#include "libs/utils/GenericComponentPool.h"
#include "platform/core/DocumentTypes.h"
#include "platform/core/EngineObject.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "tests/platform/core/ResourceTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using platform::core::Handle;
using platform::core::SceneObject;

/// Every OnAllocated and OnDeallocated, as "<callback>:<object name>@<parent name>", in call order.
std::vector<std::string>& PoolEvents()
{
	// Static, so it carries over between tests. SetUp empties it before each one.
	static std::vector<std::string> events;
	return events;
}

class Marker : public platform::core::Component, public OlvernLib::Pools::IPoolable
{
public:
	void OnAllocated() override { Record("allocated"); }
	void OnDeallocated() override { Record("deallocated"); }

private:
	void Record(const std::string& what) const
	{
		// The parent is read during the callback, not later, which is what lets a logged name tell
		// whether the instance had already been moved. An instance without a parent is logged as
		// "-".
		const platform::core::Transform* parent = GetTransform().Parent();
		PoolEvents().push_back(what + ":" + Object().Name() + "@" +
		                       (parent != nullptr ? parent->Object().Name() : "-"));
	}
};

// Gives the pool template a concrete component type that can be added to an object. It changes no
// behaviour.
class MarkerPool : public OlvernLib::Pools::GenericComponentPool<Marker>
{
};

/// A headless engine, a resource root with an inactive marker template, and a pool (on an inactive object, so
/// that it wakes when the test activates it) whose idle instances go under "Idle".
class ComponentPoolTest : public platform::core::resource_testing::ResourceTest
{
protected:
	void SetUp() override
	{
		ResourceTest::SetUp();
		// SetUp runs once per test, but the type registration is meant to happen once per process,
		// which the static initialiser ensures.
		static const bool registered = []
		{
			platform::core::DocumentTypes::RegisterComponent<Marker>("Marker", "Tests.Pools.Marker");
			return true;
		}();
		ASSERT_TRUE(registered);
		PoolEvents().clear();
		// The file has to exist before the template is loaded below. The template is inactive on
		// purpose, so a clone becomes active only if something switches it on.
		root.Write("Prefabs/Marker.json",
		           R"({"objects": [{"name": "Marker", "active": false, "components": [{"type": "Marker"}]}]})");
		pool.SetContainer(&idle.GetTransform());
		pool.SetObjectTemplate(platform::core::Resources::Load<platform::core::ObjectTemplate>("Prefabs/Marker"));
	}

	Marker& MakeMarker(const std::string& name) { return SceneObject::Create(name).AddComponent<Marker>(); }
	static SceneObject& InactiveObject(const std::string& name)
	{
		SceneObject& object = SceneObject::Create(name);
		// Deactivated before the pool component is added, so the pool does not wake during fixture
		// construction.
		object.SetActive(false);
		return object;
	}

	platform::core::HeadlessApp app;
	platform::core::resource_testing::TemporaryRoot root;
	SceneObject& idle = SceneObject::Create("Idle");
	SceneObject& poolObject = InactiveObject("Pool");
	MarkerPool& pool = poolObject.AddComponent<MarkerPool>();
};

TEST_F(ComponentPoolTest, PrewarmedInstancesBeyondCapacityStayInactiveAndAreNeverHandedOut)
{
	// With a capacity of 8, the pool keeps Pre1 to Pre8 as idle instances. Pre9 and Pre10 are
	// switched off as well, but are neither stored nor destroyed.
	std::vector<Handle<Marker>> prewarmed;
	for (int i = 1; i <= 10; ++i)
	{
		prewarmed.emplace_back(&MakeMarker("Pre" + std::to_string(i)));
	}
	pool.SetPrewarmedInstances(prewarmed);
	poolObject.SetActive(true);
	for (const Handle<Marker>& marker : prewarmed)
	{
		EXPECT_FALSE(marker->Object().ActiveSelf()) << marker->Object().Name();
	}
	EXPECT_EQ(pool.IdleCount(), 8);
	EXPECT_TRUE(PoolEvents().empty()); // prewarming is no return

	std::vector<std::string> handedOut;
	// Nine allocations against eight idle instances: the stack empties from Pre8 down to Pre1, and
	// the ninth call has to clone the template.
	for (int i = 0; i < 9; ++i)
	{
		Marker& marker = pool.Allocate();
		EXPECT_TRUE(marker.Object().ActiveSelf());
		handedOut.push_back(marker.Object().Name());
	}
	EXPECT_EQ(handedOut, (std::vector<std::string>{"Pre8", "Pre7", "Pre6", "Pre5", "Pre4", "Pre3", "Pre2", "Pre1",
	                                               "Marker(Clone)"}));
	EXPECT_FALSE(prewarmed[8]->Object().ActiveSelf());
	EXPECT_FALSE(prewarmed[9]->Object().ActiveSelf());
}

TEST_F(ComponentPoolTest, AnEmptyPoolActivatesANewCopyOfAnInactiveTemplate)
{
	poolObject.SetActive(true);
	Marker& marker = pool.Allocate();
	EXPECT_EQ(marker.Object().Name(), "Marker(Clone)");
	EXPECT_TRUE(marker.Object().ActiveInHierarchy());
	EXPECT_EQ(PoolEvents(), (std::vector<std::string>{"allocated:Marker(Clone)@-"}));
}

TEST_F(ComponentPoolTest, ReturnedInstancesAreReusedLastInFirstOutAndAFullPoolDestroysTheRest)
{
	pool.SetCapacity(2);
	poolObject.SetActive(true);
	Marker& first = pool.Allocate();
	first.Object().SetName("First");
	Marker& second = pool.Allocate();
	second.Object().SetName("Second");
	Marker& third = pool.Allocate();
	third.Object().SetName("Third");
	// Drops the three allocation events, so the comparison below sees just the returns.
	PoolEvents().clear();

	pool.Deallocate(first);
	pool.Deallocate(second);
	pool.Deallocate(third);
	// The callback also runs for the third instance, which the full pool then destroys. The "-"
	// shows that it runs before the instance is moved under the idle container.
	EXPECT_EQ(PoolEvents(),
	          (std::vector<std::string>{"deallocated:First@-", "deallocated:Second@-", "deallocated:Third@-"}));
	EXPECT_EQ(pool.IdleCount(), 2);
	EXPECT_TRUE(third.Object().IsDestroyRequested());
	EXPECT_EQ(first.GetTransform().Parent(), &idle.GetTransform());
	EXPECT_FALSE(first.Object().ActiveSelf());
	// Destruction is only requested at this point. The handle is taken while the object still
	// exists and goes dead once the engine has stepped.
	Handle<Marker> thirdHandle(&third);
	app.Step();
	EXPECT_FALSE(thirdHandle.IsAlive());

	EXPECT_EQ(&pool.Allocate(), &second);
	EXPECT_EQ(&pool.Allocate(), &first);
	EXPECT_EQ(pool.IdleCount(), 0);
}

TEST_F(ComponentPoolTest, PlacementHappensAfterOnAllocated)
{
	poolObject.SetActive(true);
	Marker& marker = pool.Allocate();
	marker.Object().SetName("M");
	pool.Deallocate(marker);
	PoolEvents().clear();

	SceneObject& target = SceneObject::Create("Target");
	target.GetTransform().SetPosition({10, 0, 0});
	// Set while the marker is still under the idle container, so it becomes the local pose. Under
	// a parent at x = 10, keeping that local pose gives a world x of 11.
	marker.GetTransform().SetPosition({1, 2, 3});
	EXPECT_EQ(&pool.Allocate(&target.GetTransform(), false), &marker);
	// The callback still sees the idle container as parent, so code in OnAllocated cannot rely on
	// the final parent or pose.
	EXPECT_EQ(PoolEvents(), (std::vector<std::string>{"allocated:M@Idle"}));
	EXPECT_EQ(marker.GetTransform().Parent(), &target.GetTransform());
	EXPECT_EQ(marker.GetTransform().Position(), (platform::math::Vector3{11, 2, 3})); // local pose kept

	pool.Deallocate(marker);
	const platform::math::Quaternion turn = platform::math::Quaternion::Euler({0, 90, 0});
	pool.Allocate({4, 5, 6}, turn);
	// This overload sets the pose in world space, replacing the one left over from the previous
	// use.
	EXPECT_EQ(marker.GetTransform().Position(), (platform::math::Vector3{4, 5, 6}));
	EXPECT_LT(platform::math::Quaternion::Angle(marker.GetTransform().Rotation(), turn), 0.01f);
}

TEST_F(ComponentPoolTest, WithoutDisablingReturnedInstancesStayActive)
{
	// With disabling off, the pool leaves the active flag alone in both directions: it does not
	// switch a clone on, nor a returned instance off. Moving it under the idle container still
	// happens.
	pool.SetDisablePooled(false);
	poolObject.SetActive(true);
	Marker& marker = pool.Allocate();
	EXPECT_FALSE(marker.Object().ActiveSelf()); // the template's own flag is kept
	marker.Object().SetActive(true);
	pool.Deallocate(marker);
	EXPECT_TRUE(marker.Object().ActiveSelf());
	EXPECT_EQ(marker.GetTransform().Parent(), &idle.GetTransform());
}

TEST_F(ComponentPoolTest, ReturningTwiceOrReturningADestroyedInstanceIsRefused)
{
	poolObject.SetActive(true);
	Marker& marker = pool.Allocate();
	pool.Deallocate(marker);
	// The refused second return must not store the instance again, otherwise two later allocations
	// would hand out the same object.
	EXPECT_THROW(pool.Deallocate(marker), D::AssertionFailedException);
	EXPECT_EQ(pool.IdleCount(), 1);
	EXPECT_EQ(&pool.Allocate(), &marker);
	EXPECT_EQ(pool.IdleCount(), 0);

	// The object is only marked for destruction here, so the reference can still be passed in, and
	// the mark alone is enough for the pool to refuse it.
	platform::core::EngineObject::Destroy(marker.Object());
	EXPECT_THROW(pool.Deallocate(marker), D::AssertionFailedException);
	EXPECT_EQ(pool.IdleCount(), 0);
}

TEST_F(ComponentPoolTest, AnIdleInstanceDestroyedByOthersIsSkipped)
{
	poolObject.SetActive(true);
	Marker& kept = pool.Allocate();
	Marker& lost = pool.Allocate();
	pool.Deallocate(kept);
	pool.Deallocate(lost);
	// The lost instance was returned last, so it is on top of the stack. Allocation has to discard
	// it and go on to the one below.
	platform::core::EngineObject::DestroyNow(lost.Object());
	EXPECT_EQ(&pool.Allocate(), &kept);
}

TEST_F(ComponentPoolTest, AnEmptyPoolWithoutATemplateIsAnError)
{
	// Undoes the template from SetUp. With no idle instance and nothing to clone, allocation must
	// fail rather than return something unusable.
	pool.SetObjectTemplate(nullptr);
	poolObject.SetActive(true);
	EXPECT_THROW(pool.Allocate(), D::AssertionFailedException);
}

} // namespace
