/*
 * Checks that a handle follows its target's lifetime without owning it: it reaches the live
 * object, turns into none once the target is destroyed, and throws when dereferenced after that.
 * The tests go through handles to the concrete type, to a base and to an interface. The last one
 * builds two engines in turn to show that an old handle stays dead in a new engine.
 */
#include "platform/core/Handle.h"

#include "CoreTestSupport.h"

#include <gmock/gmock.h>

#include <memory>

namespace platform::core::testing
{
namespace
{

// Stands apart from Component, so handles of this type test access through a second base class.
class IDamageable
{
public:
	virtual ~IDamageable() = default;
	virtual int Health() const = 0;
};

class Unit : public Component, public IDamageable
{
public:
	int Health() const override { return 7; }
};

class Handles : public CoreTest
{
};

TEST_F(Handles, NeverSetAndDestroyedHandlesAreNoneAndEqual)
{
	SceneObject& object = SceneObject::Create("Unit");
	Unit& unit = object.AddComponent<Unit>();
	Handle<SceneObject> objectHandle = object;
	Handle<Unit> unitHandle = unit;
	const Handle<Unit> neverSet;
	// Built from a null pointer, which must equal a handle that was never given a target.
	const Handle<Unit> fromNull = nullptr;

	EXPECT_TRUE(objectHandle.IsAlive());
	EXPECT_EQ(unitHandle.Get(), &unit);
	EXPECT_NE(unitHandle, neverSet);
	EXPECT_EQ(neverSet, fromNull);
	EXPECT_FALSE(neverSet);

	EngineObject::DestroyNow(object);
	EXPECT_FALSE(objectHandle.IsAlive());
	EXPECT_EQ(objectHandle, nullptr);
	EXPECT_EQ(unitHandle.Get(), nullptr) << "components die with their object";
	// A dead handle equals an empty one, so equality does not tell whether a target once existed.
	EXPECT_EQ(unitHandle, neverSet);
}

TEST_F(Handles, DereferencingADeadHandleThrowsAMissingObjectErrorNamingTheType)
{
	SceneObject& object = SceneObject::Create("Unit");
	Handle<Unit> unit = object.AddComponent<Unit>();
	EXPECT_EQ(unit->Health(), 7);
	EngineObject::DestroyNow(object);

	try
	{
		(void)unit->Health();
		// Reached only when the dereference did not throw, since the exception jumps straight to
		// the handler.
		FAIL() << "expected a MissingObjectError";
	}
	catch (const MissingObjectError& error)
	{
		EXPECT_THAT(error.what(), ::testing::HasSubstr("missing object"));
		// Matches the end of the qualified name, leaving the enclosing namespaces open.
		EXPECT_THAT(error.what(), ::testing::HasSubstr("::Unit"));
	}
	// A handle that never had a target throws the same error as one whose target has died.
	const Handle<SceneObject> neverSet;
	EXPECT_THROW((void)neverSet->Name(), MissingObjectError);
}

TEST_F(Handles, InterfaceAndBaseHandlesReachTheSameComponent)
{
	SceneObject& object = SceneObject::Create("Unit");
	Unit& unit = object.AddComponent<Unit>();
	const Handle<IDamageable> damageable = object.GetComponent<IDamageable>();
	const Handle<Component> asComponent = Handle<Unit>(unit);
	ASSERT_TRUE(damageable.IsAlive());
	EXPECT_EQ(damageable->Health(), 7);
	// The cast adjusts the pointer to the Component base, so both sides have the same type.
	EXPECT_EQ(asComponent.Get(), static_cast<Component*>(&unit));

	// Destroys just the component; the handles of both other types must notice it.
	EngineObject::DestroyNow(unit);
	EXPECT_EQ(damageable, nullptr);
	EXPECT_EQ(asComponent, nullptr);
	EXPECT_TRUE(Handle<SceneObject>(object).IsAlive()) << "the object outlives its destroyed component";
}

// A plain test without the fixture, because it controls the lifetimes of both engines itself.
TEST(HandleLifetime, HandlesOutliveTheirEngineAndAnewerObjectNeverMatchesThem)
{
	Log::SetConsoleEnabled(false);
	// Declared outside the inner scope so that it survives the engine its target belongs to.
	Handle<SceneObject> stale;
	{
		HeadlessApp first;
		stale = SceneObject::Create("Old");
	}
	EXPECT_EQ(stale, nullptr) << "the engine destroyed its objects";
	// Created only after the first application is gone, so its first objects can take over slot
	// numbers the old handle remembers.
	HeadlessApp second;
	const Handle<SceneObject> fresh = SceneObject::Create("New");
	EXPECT_TRUE(fresh.IsAlive());
	EXPECT_NE(stale, fresh);
	EXPECT_EQ(stale.Get(), nullptr) << "a reused slot does not revive an old handle";
	Log::SetConsoleEnabled(true);
}

} // namespace
} // namespace platform::core::testing
