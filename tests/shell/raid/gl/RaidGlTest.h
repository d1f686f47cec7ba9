#pragma once

// The client's raids on its shipped data and embedded room, drawn by the OpenGL renderer: every frame's screen is
// kept for the checks, and the helpers find the raid, its hero and the camera that follows it.
#include "match/ai/behaviour/AIManager.h"
#include "match/ai/behaviour/UnitAiBehaviour.h"
#include "match/combat/control/CameraManager.h"
#include "match/combat/control/RaidPlayerSide.h"
#include "match/net/NetworkManager.h"
#include "match/world/GameplaySceneController.h"
#include "match/world/NetworkEntitiesManager.h"
#include "match/world/PlayersManager.h"
#include "match/world/Unit.h"
#include "match/world/UnitMovementController.h"
#include "match/world/UnitMovementSyncController.h"
#include "match/world/VitalityManager.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/input/InputEvent.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Key.h"
#include "platform/render/Camera.h"
#include "platform/render/FollowCamera.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Selectable.h"
#include "shared_logic/engine/core/SharedLogicCommand.h"
#include "shell/core/ContainerHolder.h"
#include "shell/raid/GameplaySceneJoin.h"
#include "tests/fixtures/render/GlWindowFixture.h"
#include "tests/fixtures/shell/ClientGlTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>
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

	/// From the tutorial raid a new player boots into, past the tutorial to the main menu, then as a player clicks:
	/// play, the Outskirts map, deploy, into a raid with bots; the screen is read after the UI from the main menu on.
	void EnterRaidThroughTheMenus()
	{
		platform::core::SceneManager::LoadSceneAsync(0, platform::core::LoadSceneMode::Single);
		ASSERT_TRUE(WaitForRaid(1, 3000)) << "a new player's tutorial raid";
		SharedLogicCommand::UserIdentityModule::SetTutorialPassed_Gameplay();
		Switcher()->GoToMeta();
		ASSERT_TRUE(app->StepUntil([] { return !Switcher()->IsLoading() && !Switcher()->IsInBattle(); }, 600));
		ReadTheScreenAfterTheUi();
		for (const char* object : {"Play", "Map_Outskirts", "Deploy"})
		{
			ASSERT_TRUE(ClickWhenShown(object)) << object << " is shown and clicked";
		}
		ASSERT_TRUE(WaitForRaid(static_cast<size_t>(Zarnok::PlayersManager::MaxParticipants), 3000))
			<< "the hero and five bots";
		app->StepFor(0.5);
	}

	/// The UI, which comes with the client's start-up, draws after the screen is read in SetUp: read it after.
	void ReadTheScreenAfterTheUi()
	{
		system->AddOverlayRenderer([this](platform::render::ScriptableRenderContext&) { shot = ReadScreen(*system); });
	}

	/// A left click at the centre of the active UI object of that name or path, as soon as it shows and takes clicks,
	/// then a second to answer; false when it does not within maxFrames.
	bool ClickWhenShown(const std::string& object, int maxFrames = 900)
	{
		const platform::ui::RectTransform* rect = nullptr;
		const bool shown = app->StepUntil(
			[&]
			{
				const platform::core::SceneObject* found = platform::core::SceneObject::Find(object);
				rect = found != nullptr ? found->GetComponent<platform::ui::RectTransform>() : nullptr;
				const auto* control = found != nullptr ? found->GetComponent<platform::ui::Selectable>() : nullptr;
				return rect != nullptr && found->ActiveInHierarchy() &&
			           (control == nullptr || control->IsInteractable());
			},
			maxFrames);
		if (!shown)
		{
			return false;
		}
		const platform::math::Vector2 at = platform::ui::RectTransformUtility::PixelRect(*rect).Center();
		input->QueueEvent(platform::input::MouseMotionEvent{at});
		input->QueueEvent(platform::input::MouseButtonEvent{platform::input::MouseButton::Left, true, at});
		app->Step();
		input->QueueEvent(platform::input::MouseButtonEvent{platform::input::MouseButton::Left, false, at});
		app->StepFor(1.0);
		return true;
	}

	/// Presses key and lets it go a frame later, then time to answer.
	void Tap(platform::input::Key key, double seconds)
	{
		input->QueueEvent(platform::input::KeyEvent{key, true});
		app->Step();
		input->QueueEvent(platform::input::KeyEvent{key, false});
		app->StepFor(seconds);
	}

	/// The raid's AI stopped and every unit but hero standing where it is.
	static void StopEveryUnitBut(const Zarnok::Unit& hero)
	{
		const auto* join = platform::core::EngineObject::FindObjectOfType<Zarnok::GameplaySceneJoin>();
		ASSERT_TRUE(join != nullptr && join->Ai() != nullptr);
		platform::core::EngineObject::Destroy(join->Ai()->Object());
		for (Zarnok::Unit* unit : platform::core::EngineObject::FindObjectsOfType<Zarnok::Unit>())
		{
			if (unit == &hero)
			{
				continue;
			}
			if (auto* brain = unit->Object().GetComponentInChildren<Zarnok::UnitAiBehaviour>())
			{
				platform::core::EngineObject::Destroy(brain->Object());
			}
			// Nothing steers it any more: it would walk on in its last direction.
			unit->SyncController()->SetEnabled(false);
			unit->MovementController()->SetEnabled(false);
		}
	}

	/// The first unit of that type other than hero; nullptr when there is none.
	static Zarnok::Unit* FirstOther(const Zarnok::Unit& hero, Zarnok::Unit::UnitAssignmentType type)
	{
		for (Zarnok::Unit* unit : platform::core::EngineObject::FindObjectsOfType<Zarnok::Unit>())
		{
			if (unit != &hero && unit->UnitType() == type)
			{
				return unit;
			}
		}
		return nullptr;
	}

	/// unit stands at offset from hero.
	void PlaceBeside(const Zarnok::Unit& hero, Zarnok::Unit& unit, platform::math::Vector3 offset)
	{
		const platform::math::Vector3 place = hero.GetTransform().Position() + offset;
		unit.MovementController()->Warp(place);
		unit.GetTransform().SetPosition(place);
		app->StepFor(0.3);
	}

	/// source hits target for amount through the raid's vitality manager.
	static void Hit(Zarnok::Unit& source, Zarnok::Unit& target, int32_t amount)
	{
		Zarnok::CastDamageInfo hit;
		hit.Target = target.Vitality();
		hit.Source = &source;
		hit.DamageAmount = amount;
		hit.ArmorPenetration = 100;
		ASSERT_TRUE(platform::core::EngineObject::FindObjectOfType<Zarnok::VitalityManager>()->TryCastDamage(hit));
	}

	/// The share of the pixels inside rect (clipped to the screen) for which wanted holds.
	double ShareIn(const platform::math::Rect& rect, const std::function<bool(platform::math::Color32)>& wanted) const
	{
		int hits = 0;
		int all = 0;
		for (int y = std::max(0, static_cast<int>(rect.y)); y < std::min(Height, static_cast<int>(rect.YMax())); ++y)
		{
			for (int x = std::max(0, static_cast<int>(rect.x)); x < std::min(Width, static_cast<int>(rect.XMax())); ++x)
			{
				++all;
				hits += wanted(shot->GetPixel(x, y)) ? 1 : 0;
			}
		}
		return all > 0 ? static_cast<double>(hits) / all : 0.0;
	}

	std::shared_ptr<platform::render::Texture2D> shot;
};

} // namespace Fixture
