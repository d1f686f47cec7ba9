#pragma once

#include "platform/core/HeadlessApp.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Key.h"
#include "platform/math/Vector3.h"
#include "platform/render/RenderSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace Zarnok
{
class AppManager;
class GameplaySceneController;
class Unit;
} // namespace Zarnok

namespace RaidTest
{

/// The client's engine and platform systems in the test process, headless, with its start-up stack's types: the
/// base of the tests that play whole raids through the client's scenes, with the keyboard a player holds.
class HeadlessClientTest : public ::testing::Test
{
protected:
	void TearDown() override { StopClient(); }

	/// A fresh engine on the user data folder userDir, with the resources of the data folder dataDir.
	virtual void StartClient(const std::filesystem::path& userDir, const std::filesystem::path& dataDir);
	/// Undoes StartClient: the engine goes with its scenes, and the keys are up.
	virtual void StopClient();

	static std::shared_ptr<Zarnok::AppManager> Switcher();
	/// The running raid's scene controller; nullptr outside a raid.
	static Zarnok::GameplaySceneController* Raid();
	/// The unit the local player observes; nullptr when none.
	static Zarnok::Unit* LocalHero();
	/// Loads the first scene and steps until a raid has loaded and ready() holds; false after maxFrames.
	bool StartIntoARaid(const std::function<bool()>& ready, int maxFrames);
	/// Steps until a raid has loaded and ready() holds; false after maxFrames.
	bool WaitForRaid(const std::function<bool()>& ready, int maxFrames);

	/// Holds key down or lets it go, as a player's keyboard would; nothing when it already is so.
	void Hold(platform::input::Key key, bool down);
	/// Presses key and lets it go in the next frame, as a tap, then waits half a second.
	void Tap(platform::input::Key key);
	/// Walks the hero towards target with the movement keys (W: +z, D: +x) until it is within reach (metres, on
	/// the ground plane) or stop() holds; the keys are let go after. False after maxFrames or without a hero.
	bool WalkTo(const platform::math::Vector3& target, float reach, const std::function<bool()>& stop, int maxFrames);
	void ReleaseKeys();

	std::unique_ptr<platform::render::RenderSystem> render;
	std::unique_ptr<platform::input::InputSystem> input;
	std::unique_ptr<platform::core::HeadlessApp> app;

private:
	bool heldKeys[platform::input::KeyCount] = {};
};

} // namespace RaidTest
