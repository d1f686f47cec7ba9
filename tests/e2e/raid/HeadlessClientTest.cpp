/*
 * Runs the client in the test process and drives it frame by frame through simulated key presses.
 * StartClient must come first, since the stepping and key methods use the engine and input system
 * it creates. Raid() and LocalHero() look the current objects up anew at each call, so the waiting
 * and walking loops follow scene changes. Hold() keeps heldKeys in step with the queued key
 * events, and the walking and tapping build on it.
 */
#include "tests/e2e/raid/HeadlessClientTest.h"

#include "match/world/GameplaySceneController.h"
#include "match/world/PlayersManager.h"
#include "match/world/Unit.h"
#include "platform/core/Application.h"
#include "platform/core/EngineObject.h"
#include "platform/core/JsonSceneSource.h"
#include "platform/core/Preferences.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/render/NullRenderBackend.h"
#include "shell/core/ContainerHolder.h"
#include "shell/scenes/AppManager.h"
#include "shell/startup/AppInitializer.h"

#include <algorithm>

namespace RaidTest
{

using DependencyInjectionCore::ContainerHolder;
using platform::input::Key;

void HeadlessClientTest::StartClient(const std::filesystem::path& userDir, const std::filesystem::path& dataDir)
{
	app = std::make_unique<platform::core::HeadlessApp>();
	platform::core::Application::Current().SetPersistentDataPath(userDir);
	platform::core::Preferences::SetCurrent(std::make_unique<platform::core::Preferences>(userDir / "prefs.json"));
	platform::core::Resources::SetRoot(dataDir);
	ContainerHolder::SetContainer(nullptr);
	Zarnok::AppInitializer::ResetForTests();
	Zarnok::AppInitializer::RegisterTypes();
	platform::core::SceneManager::SetSceneSource(std::make_unique<platform::core::JsonSceneSource>());
	platform::core::SceneManager::SetBuildScenes({"Initial", "Meta", "Gameplay"});
	render = std::make_unique<platform::render::RenderSystem>(std::make_unique<platform::render::NullRenderBackend>());
	input = std::make_unique<platform::input::InputSystem>();
}

void HeadlessClientTest::StopClient()
{
	// The engine goes first, while the input and render systems its scenes may use still exist.
	app.reset();
	input.reset();
	render.reset();
	ContainerHolder::SetContainer(nullptr);
	// Cleared directly, because Hold() would queue events on the input system that is already
	// gone.
	std::ranges::fill(heldKeys, false);
}

std::shared_ptr<Zarnok::AppManager> HeadlessClientTest::Switcher()
{
	return ContainerHolder::Container().Resolve<Zarnok::AppManager>();
}

Zarnok::GameplaySceneController* HeadlessClientTest::Raid()
{
	const auto switcher = Switcher();
	return switcher != nullptr ? dynamic_cast<Zarnok::GameplaySceneController*>(switcher->ActiveSceneController())
	                           : nullptr;
}

Zarnok::Unit* HeadlessClientTest::LocalHero()
{
	const auto* players = platform::core::EngineObject::FindObjectOfType<Zarnok::PlayersManager>();
	return players != nullptr ? players->LocalObservedUnit() : nullptr;
}

bool HeadlessClientTest::StartIntoARaid(const std::function<bool()>& ready, int maxFrames)
{
	// Index 0 is "Initial" in the list StartClient sets; the frames stepped by WaitForRaid carry
	// the load on.
	platform::core::SceneManager::LoadSceneAsync(0, platform::core::LoadSceneMode::Single);
	return WaitForRaid(ready, maxFrames);
}

bool HeadlessClientTest::WaitForRaid(const std::function<bool()>& ready, int maxFrames)
{
	return app->StepUntil(
		[&ready]
		{
			const Zarnok::GameplaySceneController* raid = Raid();
			// ready() is evaluated last, so it may rely on a loaded raid.
			return raid != nullptr && !Switcher()->IsLoading() &&
		           raid->LoadStatus() == Zarnok::SceneLoadStatus::Success && ready();
		},
		maxFrames);
}

void HeadlessClientTest::Hold(Key key, bool down)
{
	bool& held = heldKeys[static_cast<int>(key)];
	// Only a change queues an event, which lets WalkTo call this for each movement key in every
	// frame.
	if (held != down)
	{
		held = down;
		input->QueueEvent(platform::input::KeyEvent{key, down});
	}
}

void HeadlessClientTest::Tap(Key key)
{
	Hold(key, true);
	app->Step();
	Hold(key, false);
	app->StepFor(0.5);
}

// Steers by the sign of each axis offset, so two keys can be held for a diagonal. No key is held
// once both offsets are within 0.3, at most about 0.42 away: a reach of 0.5 covers that, while a
// smaller one than 0.42 could leave the hero standing short until maxFrames.
bool HeadlessClientTest::WalkTo(const platform::math::Vector3& target, float reach, const std::function<bool()>& stop,
                                int maxFrames)
{
	constexpr float Deadband = 0.3f;
	for (int frame = 0; frame < maxFrames; ++frame)
	{
		const Zarnok::Unit* hero = LocalHero();
		if (stop() || hero == nullptr)
		{
			ReleaseKeys();
			// Without a hero this is still true if stop() holds.
			return stop();
		}
		platform::math::Vector3 offset = target - hero->GetTransform().Position();
		offset.y = 0.0f;
		if (offset.Magnitude() < reach)
		{
			ReleaseKeys();
			return true;
		}
		Hold(Key::W, offset.z > Deadband);
		Hold(Key::S, offset.z < -Deadband);
		Hold(Key::D, offset.x > Deadband);
		Hold(Key::A, offset.x < -Deadband);
		app->Step();
	}
	ReleaseKeys();
	return false;
}

void HeadlessClientTest::ReleaseKeys()
{
	for (const Key key : {Key::W, Key::A, Key::S, Key::D})
	{
		Hold(key, false);
	}
}

} // namespace RaidTest
