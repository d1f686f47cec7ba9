#pragma once

// The client's raids on its shipped data and embedded room, drawn by the OpenGL renderer: every frame's screen is
// kept for the checks, and the helpers find the raid, its hero and the camera that follows it.
#include "match/combat/control/CameraManager.h"
#include "match/combat/control/RaidPlayerSide.h"
#include "match/net/NetworkManager.h"
#include "match/world/GameplaySceneController.h"
#include "match/world/NetworkEntitiesManager.h"
#include "match/world/PlayersManager.h"
#include "match/world/Unit.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/FollowCamera.h"
#include "platform/render/Texture2D.h"
#include "shared_logic/engine/core/SharedLogicCommand.h"
#include "shell/core/ContainerHolder.h"
#include "shell/raid/GameplaySceneJoin.h"
#include "tests/fixtures/render/GlWindowFixture.h"
#include "tests/fixtures/shell/ClientGlTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace Fixture
{

class RaidGlTest : public ClientGlTest
{
protected:
	RaidGlTest() : ClientGlTest("zarnok raid test", "zarnok-raid") {}

	void SetUp() override
	{
		ClientGlTest::SetUp();
		if (IsSkipped() || HasFatalFailure())
		{
			return;
		}
		system->AddOverlayRenderer([this](platform::render::ScriptableRenderContext&) { shot = ReadScreen(*system); });
	}

	/// Frames until the raid has loaded with units units spawned; false after maxFrames.
	bool WaitForRaid(size_t units, int maxFrames)
	{
		return app->StepUntil(
			[units]
			{
				const auto switcher = Switcher();
				const auto* raid =
					switcher != nullptr
						? dynamic_cast<const Zarnok::GameplaySceneController*>(switcher->ActiveSceneController())
						: nullptr;
				const auto* entities = platform::core::EngineObject::FindObjectOfType<Zarnok::NetworkEntitiesManager>();
				return raid != nullptr && !switcher->IsLoading() &&
			           raid->LoadStatus() == Zarnok::SceneLoadStatus::Success && entities != nullptr &&
			           entities->Entities().size() == units;
			},
			maxFrames);
	}

	/// The follow rig of the raid's player side; nullptr while it has none.
	static const platform::render::FollowCamera* FollowRig()
	{
		const auto* join = platform::core::EngineObject::FindObjectOfType<Zarnok::GameplaySceneJoin>();
		const Zarnok::RaidPlayerSide* side = join != nullptr ? join->PlayerSide() : nullptr;
		return side != nullptr && side->Camera() != nullptr ? side->Camera()->heroCamera : nullptr;
	}

	/// The hero camera when it is on and follows hero; nullptr otherwise.
	static const platform::render::Camera* FollowingCamera(const Zarnok::Unit& hero)
	{
		const platform::render::FollowCamera* rig = FollowRig();
		if (rig == nullptr || !rig->Object().ActiveInHierarchy() || rig->Follow() != &hero.GetTransform())
		{
			return nullptr;
		}
		return rig->GetComponent<platform::render::Camera>();
	}

	static Zarnok::Unit* LocalHero()
	{
		const auto* players = platform::core::EngineObject::FindObjectOfType<Zarnok::PlayersManager>();
		return players != nullptr ? players->LocalObservedUnit() : nullptr;
	}

	/// Writes the last screen to the folder named by ZARNOK_KEEP_SCREENSHOTS, when it is set.
	void Keep(const char* name) const
	{
		if (const char* keep = std::getenv("ZARNOK_KEEP_SCREENSHOTS"); keep != nullptr && *keep != '\0' && shot)
		{
			const std::vector<std::uint8_t> bytes = shot->EncodeToPNG();
			std::filesystem::create_directories(keep);
			std::ofstream(std::filesystem::path(keep) / name, std::ios::binary)
				.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
		}
	}

	/// The hero's capsule is drawn in its blue near the middle of the screen, and the floor beside it in its olive.
	void ExpectHeroDrawn(const platform::render::Camera& camera, const Zarnok::Unit& hero) const
	{
		ASSERT_NE(shot, nullptr);
		const platform::math::Vector3 feet = hero.GetTransform().Position();
		const platform::math::Vector3 body = feet + platform::math::Vector3(0.0f, 1.0f, 0.0f);
		const platform::math::Color32 capsule = PixelAt(*shot, camera, body);
		EXPECT_GT(capsule.b, 120) << "the hero's capsule";
		EXPECT_GT(capsule.b, capsule.r + 50) << "the hero's capsule is blue";
		const platform::math::Vector3 onScreen = camera.WorldToScreenPoint(body);
		EXPECT_NEAR(onScreen.x, Width / 2.0f, Width / 6.0f) << "the camera keeps the hero in the middle";
		EXPECT_NEAR(onScreen.y, Height / 2.0f, Height / 4.0f) << "the camera keeps the hero in the middle";
		const platform::math::Color32 floor = PixelAt(*shot, camera, feet + platform::math::Vector3(2.0f, 0.0f, 0.0f));
		EXPECT_GT(floor.g, floor.b + 20) << "the lit olive floor";
		EXPECT_LT(floor.b, floor.r) << "the floor, not a unit";
	}

	/// From the meta scene into a first raid with bots, as the main menu's play does.
	void EnterRaidWithBots()
	{
		SharedLogicCommand::UserIdentityModule::SetTutorialPassed_Gameplay();
		Switcher()->GoToMeta();
		ASSERT_TRUE(app->StepUntil([] { return !Switcher()->IsLoading() && !Switcher()->IsInBattle(); }, 600));
		DependencyInjectionCore::ContainerHolder::Container()
			.Resolve<Zarnok::Networking::NetworkManager>()
			->RunDefaultMatchmaking("Map_Outskirts");
		ASSERT_TRUE(WaitForRaid(static_cast<size_t>(Zarnok::PlayersManager::MaxParticipants), 3000))
			<< "the hero and five bots";
		app->StepFor(0.5);
	}

	std::shared_ptr<platform::render::Texture2D> shot;
};

} // namespace Fixture
