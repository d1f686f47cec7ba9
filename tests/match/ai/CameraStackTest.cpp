/*
 * Exercises a stack of cameras in which the top one is enabled together with its audio listener.
 * Tests push and remove cameras directly, or let nodes do it on start and on destruction, and read
 * the recorded change events to check their order. Nodes hold back their push until the game's
 * initialisation is marked complete. The stack also registers itself in the root container,
 * through which other code can find the current top camera; the last test follows that path to the
 * size of a particle.
 */
#include "match/ai/camera/CameraStack.h"

#include "libs/utils/ITopCameraSource.h"
#include "libs/utils/particles/ParticlesCache.h"
#include "libs/utils/particles/ParticlesCacheProxyAngleDependent.h"
#include "match/ai/camera/CameraStackNode.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/EngineObject.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/LogCapture.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "shell/core/ContainerHolder.h"
#include "shell/core/InitableComponent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using CameraTools::CameraStack;
using CameraTools::CameraStackNode;
using DependencyInjection::GameInitState;
using platform::audio::AudioListener;
using platform::core::SceneObject;
using platform::render::Camera;

/// A fresh root container, initialisation not complete, a headless engine and a camera stack whose changes are
/// recorded as "<camera object> on|off".
class CameraStackTest : public testing::Test
{
protected:
	CameraStackTest()
	{
		platform::core::Log::SetConsoleEnabled(false);
		// The initialisation state is static and outlives a test, so it is reset here and again in
		// the destructor; otherwise a completed start-up would leak into the next test.
		GameInitState::Reset();
		// The container must be set before the stack is created, because the stack registers
		// itself there.
		DependencyInjectionCore::ContainerHolder::SetContainer(std::make_unique<DependencyInjectionCore::Container>());
		stack = &SceneObject::Create("Stack").AddComponent<CameraStack>();
		// Events are stored in the order they are raised, so the tests can check that the old
		// camera goes off before the new one comes on.
		stack->OnCameraChanged.AddCallable([this](Camera* camera, bool state)
		                                   { changes.push_back(camera->Object().Name() + (state ? " on" : " off")); });
	}
	~CameraStackTest() override
	{
		GameInitState::Reset();
		// The container is dropped in the destructor body, which runs before the app member is
		// destroyed.
		DependencyInjectionCore::ContainerHolder::SetContainer(nullptr);
		platform::core::Log::SetConsoleEnabled(true);
	}

	/// An enabled camera with an audio listener on its object.
	static Camera& MakeCamera(std::string_view name)
	{
		SceneObject& object = SceneObject::Create(name);
		object.AddComponent<AudioListener>();
		return object.AddComponent<Camera>();
	}

	/// Which of the cameras are enabled, with their listeners, as "<name>" per enabled pair.
	static std::vector<std::string> Enabled(std::initializer_list<Camera*> cameras)
	{
		std::vector<std::string> names;
		for (Camera* camera : cameras)
		{
			const bool listener = camera->GetComponent<AudioListener>()->Enabled();
			// A mismatch is reported without ending the test, so the remaining cameras are still
			// examined.
			EXPECT_EQ(listener, camera->Enabled()) << camera->Object().Name() << ": listener follows the camera";
			if (camera->Enabled())
			{
				names.push_back(camera->Object().Name());
			}
		}
		return names;
	}

	/// A camera with a node, on an inactive object made active after the node is set up.
	CameraStackNode& MakeNode(std::string_view name, bool activateOnStart)
	{
		SceneObject& object = SceneObject::Create(name);
		object.SetActive(false);
		object.AddComponent<AudioListener>();
		object.AddComponent<Camera>();
		CameraStackNode& node = object.AddComponent<CameraStackNode>();
		// The flag is set while the object is inactive, so it is in place before the node can
		// start.
		node.SetActivateOnStart(activateOnStart);
		object.SetActive(true);
		return node;
	}

	platform::core::HeadlessApp app;
	platform::core::LogCapture logs;
	// Not owned: two tests destroy the stack's object themselves, after which this pointer must
	// not be used.
	CameraStack* stack = nullptr;
	std::vector<std::string> changes;
};

TEST_F(CameraStackTest, OnlyTheTopCameraAndItsListenerAreEnabledAndARepushMovesACameraToTheTop)
{
	Camera& a = MakeCamera("A");
	Camera& b = MakeCamera("B");
	EXPECT_EQ(stack->TopCamera(), nullptr);
	stack->Push(&a);
	// Drops the events of the first push, so the list below holds the effect of the second alone.
	changes.clear();
	stack->Push(&b);
	EXPECT_EQ(Enabled({&a, &b}), std::vector<std::string>{"B"});
	EXPECT_EQ(changes, (std::vector<std::string>{"A off", "B on"}));
	EXPECT_EQ(stack->TopCamera(), &b);

	changes.clear();
	// A is already in the list. Pushing it again moves it from below B to the top instead of
	// adding a second entry.
	stack->Push(&a);
	EXPECT_EQ(changes, (std::vector<std::string>{"B off", "A on"}));
	EXPECT_EQ(Enabled({&a, &b}), std::vector<std::string>{"A"});
	// The list is now B, A: taking A off the top brings B back.
	stack->RemoveCamera(&a);
	EXPECT_EQ(stack->TopCamera(), &b);
	EXPECT_EQ(Enabled({&a, &b}), std::vector<std::string>{"B"});
}

TEST_F(CameraStackTest, RemovingTheTopReenablesTheOneBelowAndRemovingALowerOneChangesNothingVisible)
{
	Camera& a = MakeCamera("A");
	Camera& b = MakeCamera("B");
	Camera& stranger = MakeCamera("Stranger");
	stack->Push(&a);
	stack->Push(&b);
	changes.clear();
	stack->RemoveCamera(&b);
	// The removed top is switched off first, then the camera below it is switched on.
	EXPECT_EQ(changes, (std::vector<std::string>{"B off", "A on"}));
	EXPECT_EQ(Enabled({&a, &b}), std::vector<std::string>{"A"});

	// The stack is A, B again, so the next call removes a camera from below the top.
	stack->Push(&b);
	changes.clear();
	stack->RemoveCamera(&a);
	// A camera that was never pushed, and then null, are both ignored without an event.
	stack->RemoveCamera(&stranger);
	stack->RemoveCamera(nullptr);
	EXPECT_TRUE(changes.empty());
	EXPECT_EQ(Enabled({&a, &b}), std::vector<std::string>{"B"});
	EXPECT_EQ(stack->TopCamera(), &b);

	// The only camera is removed without a change of state: the stack is empty.
	stack->RemoveCamera(&b);
	EXPECT_TRUE(changes.empty());
	EXPECT_EQ(stack->TopCamera(), nullptr);
	// With nothing below to take over, the last camera stays enabled although the stack no longer
	// knows it.
	EXPECT_TRUE(b.Enabled());
}

TEST_F(CameraStackTest, PushingNoCameraLogsAndChangesNothing)
{
	Camera& a = MakeCamera("A");
	stack->Push(&a);
	changes.clear();
	// Null is refused with an error in the log, and the current top keeps its place.
	stack->Push(nullptr);
	EXPECT_TRUE(logs.Contains(platform::core::LogLevel::Error, "Can't push null to camera stack"));
	EXPECT_TRUE(changes.empty());
	EXPECT_EQ(stack->TopCamera(), &a);
	EXPECT_TRUE(a.Enabled());
}

TEST_F(CameraStackTest, TheStackServesItselfFromTheRootContainerWhileItLives)
{
	DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
	// One object is registered under two types, the class itself and the interface, and both must
	// resolve to this same instance.
	EXPECT_EQ(container.Resolve<CameraStack>().get(), stack);
	EXPECT_EQ(container.Resolve<TavrikLib::Utils::ITopCameraSource>().get(), stack);
	// Destruction has to remove both registrations, or the container would go on handing out a
	// dead stack.
	platform::core::EngineObject::DestroyNow(stack->Object());
	EXPECT_FALSE(container.IsRegistred<CameraStack>());
	EXPECT_FALSE(container.IsRegistred<TavrikLib::Utils::ITopCameraSource>());
}

TEST_F(CameraStackTest, NodesPushOnceInitialisationIsCompleteAndLeaveTheStackWhenDestroyed)
{
	CameraStackNode& node = MakeNode("Player", true);
	CameraStackNode& idle = MakeNode("Idle", false);
	app.Step();
	EXPECT_EQ(stack->TopCamera(), nullptr) << "nothing before the start-up ends";
	// Before the start-up ends even the node that will not activate leaves its camera on.
	EXPECT_TRUE(idle.GetComponent<Camera>()->Enabled());

	// No frame is stepped after this call: the waiting nodes react to the completion itself.
	GameInitState::MarkInitComplete();
	Camera* player = node.GetComponent<Camera>();
	EXPECT_EQ(stack->TopCamera(), player);
	// Switching off the idle node's camera raises no event, so the player's push is the single
	// entry.
	EXPECT_EQ(changes, std::vector<std::string>{"Player on"});
	EXPECT_FALSE(idle.GetComponent<Camera>()->Enabled());
	EXPECT_FALSE(idle.GetComponent<AudioListener>()->Enabled());

	// A node that starts later pushes at once.
	CameraStackNode& late = MakeNode("Late", true);
	// The step lets the new node start; initialisation is already complete, so it pushes without
	// waiting.
	app.Step();
	EXPECT_EQ(stack->TopCamera(), late.GetComponent<Camera>());
	// Destroying the node takes its camera off the stack, which brings the player's camera back.
	platform::core::EngineObject::DestroyNow(late.Object());
	EXPECT_EQ(stack->TopCamera(), player);
	EXPECT_TRUE(player->Enabled());

	// The only camera's node destroyed: the stack is empty.
	platform::core::EngineObject::DestroyNow(node.Object());
	EXPECT_EQ(stack->TopCamera(), nullptr);
}

TEST_F(CameraStackTest, ANodeWithoutAStackLogsOnStartAndIsDestroyedQuietly)
{
	// The stack goes first, so the node created below finds none when it starts.
	platform::core::EngineObject::DestroyNow(stack->Object());
	GameInitState::MarkInitComplete();
	CameraStackNode& node = MakeNode("Orphan", true);
	app.Step();
	// A missing stack is logged, yet the node still counts as initialised.
	EXPECT_TRUE(node.Initialized());
	EXPECT_TRUE(logs.Contains(platform::core::LogLevel::Error, "no CameraStack to push its camera to"));
	// Clears the error from the start, so the count below covers the destruction and the following
	// frame.
	logs.Clear();
	platform::core::EngineObject::DestroyNow(node.Object());
	app.Step();
	EXPECT_EQ(logs.Count(platform::core::LogLevel::Error), 0u);
}

TEST_F(CameraStackTest, AnAngleDependentParticleWaitsForTheTopCameraOfTheStartUp)
{
	SceneObject& cacheObject = SceneObject::Create("Cache");
	cacheObject.SetActive(false);
	SceneObject& glintObject = SceneObject::Create("Glint", &cacheObject);
	auto& glint = glintObject.AddComponent<platform::anim::ParticleSystem>();
	glint.playOnAwake = false;
	// The system emits nothing by itself, so the single particle counted below belongs to the
	// proxy.
	glint.rateOverTime = 0.0f;
	glint.startSpeed = 0.0f;
	glint.startLifetime = 1000.0f;
	cacheObject.AddComponent<TavrikLib::Utils::ParticlesCache>();
	cacheObject.SetActive(true);

	// The node has started after the first step but pushes its camera only when initialisation
	// completes, which gives the test a phase without a top camera.
	CameraStackNode& node = MakeNode("Player", true);
	node.GetTransform().SetPosition({0, 0, -10}); // looks along +z
	SceneObject& marker = SceneObject::Create("Marker");
	marker.SetActive(false);
	marker.GetTransform().SetEulerAngles({0, 180, 0}); // faces the camera
	auto& proxy = marker.AddComponent<TavrikLib::Utils::ParticlesCacheProxyAngleDependent>();
	proxy.SetParticleSystemName("Glint");
	// The curve runs from 0.5 at input 0 to 3 at input 1; facing the camera head-on corresponds to
	// input 1.
	proxy.SetAngleToSize(platform::core::AnimationCurve::Linear(0.0f, 0.5f, 1.0f, 3.0f));
	marker.SetActive(true);

	app.Step();
	// The particle exists even without a top camera; just its size waits for one.
	ASSERT_EQ(glint.ParticleCount(), 1);
	EXPECT_FLOAT_EQ(glint.GetParticles().front().StartSize, 1.0f) << "no top camera yet: the system's start size";

	GameInitState::MarkInitComplete();
	app.Step();
	// The particle shown earlier changes from 1 to 3 once the stack has a top camera, so the size
	// is not fixed at creation.
	EXPECT_FLOAT_EQ(glint.GetParticles().front().StartSize, 3.0f) << "head-on to the stack's top camera";
}

} // namespace
