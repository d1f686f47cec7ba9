/*
 * Raises an event that announces the observed unit and checks where the listener object ends up.
 * The raise moves it at once, each later app step follows the unit's transform, and the unit's
 * death leaves it at the last place. It sits one metre above the unit, so a hero at (1, 0, 2) puts
 * it at (1, 1, 2). The second test destroys the listener and then sends the same signals again.
 */
#include "match/combat/control/AudioListenerController.h"

#include "match/world/Unit.h"
#include "match/world/VitalityComponent.h"
#include "match/world/VitalityRecords.h"
#include "platform/core/EngineObject.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "shell/core/ContainerHolder.h"

#include <gtest/gtest.h>

namespace Zarnok
{
namespace
{

using platform::core::SceneObject;
using platform::math::Vector3;

class AudioListenerControllerTest : public ::testing::Test
{
protected:
	Unit& MakeUnit(const char* name, Vector3 at)
	{
		SceneObject& object = SceneObject::Create(name);
		object.GetTransform().SetPosition(at);
		object.AddComponent<VitalityComponent>();
		return object.AddComponent<Unit>();
	}

	static void Kill(Unit& unit)
	{
		// Two tests count on this one hit of 100 being enough to kill a unit with default
		// vitality.
		unit.Vitality()->ApplyValidatedDamage({unit.Vitality(), nullptr, 0, 0, DamageSourceType::None, 100, 0});
	}

	platform::core::HeadlessApp app;
	Event<Unit&> observedChanged;
	SceneObject& listenerObject = SceneObject::Create("AudioListener");
	AudioListenerController& listener = listenerObject.AddComponent<AudioListenerController>();
	// Reads as null once the object is destroyed, which the plain references above cannot tell.
	platform::core::Handle<SceneObject> listenerHandle{listenerObject};

	// Setup ties the listener to observedChanged, a member that goes after this body has run, so
	// the listener has to go first. The second test has already destroyed it; the handle is then
	// null.
	~AudioListenerControllerTest() override
	{
		if (SceneObject* alive = listenerHandle.Get())
		{
			platform::core::EngineObject::DestroyNow(*alive);
		}
	}
};

TEST_F(AudioListenerControllerTest, TheListenerFollowsTheObservedUnitAndStaysWhereItDied)
{
	listener.Setup(observedChanged);
	Unit& hero = MakeUnit("Hero", {1.0f, 0.0f, 2.0f});
	Unit& other = MakeUnit("Other", {-5.0f, 0.0f, 0.0f});
	observedChanged.Raise(hero);
	EXPECT_EQ(listenerObject.GetTransform().Position(), Vector3(1.0f, 1.0f, 2.0f)) << "moved there at once";
	hero.GetTransform().SetPosition({3.0f, 0.0f, 2.0f});
	app.Step(0.02);
	EXPECT_EQ(listenerObject.GetTransform().Position(), Vector3(3.0f, 1.0f, 2.0f));

	// The move comes after the death, so a listener still following would be at (9, 1, 9).
	Kill(hero);
	hero.GetTransform().SetPosition({9.0f, 0.0f, 9.0f});
	app.Step(0.02);
	EXPECT_EQ(listenerObject.GetTransform().Position(), Vector3(3.0f, 1.0f, 2.0f)) << "stays at the last place";

	observedChanged.Raise(other);
	EXPECT_EQ(listenerObject.GetTransform().Position(), Vector3(-5.0f, 1.0f, 0.0f)) << "switches to another unit";
	Kill(other);
	EXPECT_EQ(listener.Target(), nullptr) << "the death watch moved with it";
}

TEST_F(AudioListenerControllerTest, ADestroyedListenerLeavesTheContainerAndItsEvents)
{
	DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
	EXPECT_EQ(container.Resolve<AudioListenerController>().get(), &listener);
	listener.Setup(observedChanged);
	Unit& hero = MakeUnit("Hero", {1.0f, 0.0f, 2.0f});
	observedChanged.Raise(hero);
	platform::core::EngineObject::DestroyNow(listenerObject);
	EXPECT_FALSE(container.IsRegistred<AudioListenerController>());
	observedChanged.Raise(hero); // nobody listens any more
	Kill(hero);
}

} // namespace
} // namespace Zarnok
