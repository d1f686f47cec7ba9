// The client on its shipped data and embedded room, drawn by the OpenGL renderer: a new player's tutorial raid, then
// a first raid with bots filling the room; the map's overview shows the floor and every unit's capsule.
#include "match/net/NetworkManager.h"
#include "match/world/GameplaySceneController.h"
#include "match/world/MapManager.h"
#include "match/world/NetworkEntitiesManager.h"
#include "match/world/NetworkEntity.h"
#include "match/world/PlayersManager.h"
#include "match/world/Unit.h"
#include "platform/core/Application.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/JsonSceneSource.h"
#include "platform/core/Preferences.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture2D.h"
#include "platform/runtime/Files.h"
#include "shared_logic/engine/SharedLogicCommand.h"
#include "shell/AppManager.h"
#include "shell/ContainerHolder.h"
#include "shell/startup/AppInitializer.h"
#include "tests/fixtures/render/GlWindowFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

using DependencyInjectionCore::ContainerHolder;
using platform::math::Color32;
using platform::math::Vector3;

constexpr int Width = 1280;
constexpr int Height = 720;

class RaidScreenshotTest : public Fixture::GlRenderSystemTest
{
protected:
	RaidScreenshotTest() : Fixture::GlRenderSystemTest({"zarnok raid test", Width, Height, false, true, false}) {}

	void SetUp() override
	{
		Fixture::GlRenderSystemTest::SetUp();
		if (IsSkipped())
		{
			return;
		}
		std::string pattern = (std::filesystem::temp_directory_path() / "zarnok-raid-XXXXXX").string();
		ASSERT_NE(mkdtemp(pattern.data()), nullptr);
		dir = pattern;
		platform::core::Application::Current().SetPersistentDataPath(dir);
		platform::core::Preferences::SetCurrent(std::make_unique<platform::core::Preferences>(dir / "prefs.json"));
		platform::core::Resources::SetRoot(ZARNOK_DESIGN_DATA);
		ContainerHolder::SetContainer(nullptr);
		Zarnok::AppInitializer::ResetForTests();
		Zarnok::AppInitializer::RegisterTypes();
		platform::core::SceneManager::SetSceneSource(std::make_unique<platform::core::JsonSceneSource>());
		platform::core::SceneManager::SetBuildScenes({"Initial", "Meta", "Gameplay"});
		system->AddOverlayRenderer([this](platform::render::ScriptableRenderContext&)
		                           { shot = Fixture::ReadScreen(*system); });
	}
	void TearDown() override
	{
		app.reset();
		SharedLogicCommand::SetCommandExecutor(nullptr);
		ContainerHolder::SetContainer(nullptr);
		Fixture::GlRenderSystemTest::TearDown();
		if (!dir.empty() && !HasFailure())
		{
			std::error_code error;
			std::filesystem::remove_all(dir, error);
		}
	}

	static std::shared_ptr<Zarnok::AppManager> Switcher() { return ContainerHolder::Container().Resolve<Zarnok::AppManager>(); }

	/// Frames until the raid has loaded with units units spawned; false after maxFrames.
	bool WaitForRaid(size_t units, int maxFrames)
	{
		return app->StepUntil(
			[units]
			{
				const auto switcher = Switcher();
				const auto* raid = switcher != nullptr ? dynamic_cast<const Zarnok::GameplaySceneController*>(
				                                             switcher->ActiveSceneController())
				                                       : nullptr;
				const auto* entities = platform::core::EngineObject::FindObjectOfType<Zarnok::NetworkEntitiesManager>();
				return raid != nullptr && !switcher->IsLoading() &&
				       raid->LoadStatus() == Zarnok::SceneLoadStatus::Success && entities != nullptr &&
				       entities->Entities().size() == units;
			},
			maxFrames);
	}

	/// The overview camera of the loaded map; nullptr when it is off.
	static const platform::render::Camera* OverviewCamera()
	{
		const auto* map = platform::core::EngineObject::FindObjectOfType<Zarnok::MapManager>();
		const platform::core::SceneObject* camera = map != nullptr ? map->mapCamera.Get() : nullptr;
		return camera != nullptr && camera->ActiveInHierarchy() ? camera->GetComponent<platform::render::Camera>()
		                                                        : nullptr;
	}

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

	/// Every unit's capsule is drawn in its blue, and the floor beside the first one in its olive.
	void ExpectUnitsDrawn(const platform::render::Camera& camera) const
	{
		const auto* entities = platform::core::EngineObject::FindObjectOfType<Zarnok::NetworkEntitiesManager>();
		ASSERT_NE(entities, nullptr);
		Vector3 first;
		bool firstSeen = false;
		for (const Zarnok::NetworkEntity* entity : entities->Entities())
		{
			const auto* unit = dynamic_cast<const Zarnok::Unit*>(entity);
			const int32_t viewId = entity->ViewId();
			ASSERT_NE(unit, nullptr);
			const Vector3 top = unit->GetTransform().Position() + Vector3(0.0f, 1.6f, 0.0f);
			const Color32 body = Fixture::PixelAt(*shot, camera, top);
			EXPECT_GT(body.b, 120) << "the capsule of view " << viewId;
			EXPECT_GT(body.b, body.r + 50) << "the capsule of view " << viewId << " is blue";
			if (!firstSeen)
			{
				first = unit->GetTransform().Position();
				firstSeen = true;
			}
		}
		ASSERT_TRUE(firstSeen);
		const Color32 floor = Fixture::PixelAt(*shot, camera, first + Vector3(2.5f, 0.0f, 0.0f));
		EXPECT_GT(floor.g, floor.b + 20) << "the lit olive floor";
		EXPECT_LT(floor.b, floor.r) << "the floor, not a unit";
	}

	std::unique_ptr<platform::core::HeadlessApp> app = std::make_unique<platform::core::HeadlessApp>();
	std::filesystem::path dir;
	std::shared_ptr<platform::render::Texture2D> shot;
};

TEST_F(RaidScreenshotTest, TheTutorialRaidThenAFirstRaidWithBotsAreDrawn)
{
	platform::core::SceneManager::LoadSceneAsync(0, platform::core::LoadSceneMode::Single);
	ASSERT_TRUE(WaitForRaid(1, 3000)) << "a new player's tutorial raid: the hero alone";
	app->StepFor(0.5);
	const platform::render::Camera* camera = OverviewCamera();
	ASSERT_NE(camera, nullptr) << "the raid shows the map from above";
	ASSERT_NE(shot, nullptr);
	Keep("zarnok-raid-tutorial.png");
	ExpectUnitsDrawn(*camera);

	// Past the tutorial, back to meta and into a first raid, as the main menu's play does.
	SharedLogicCommand::UserIdentityModule::SetTutorialPassed_Gameplay();
	Switcher()->GoToMeta();
	ASSERT_TRUE(app->StepUntil([] { return !Switcher()->IsLoading() && !Switcher()->IsInBattle(); }, 600));
	ContainerHolder::Container().Resolve<Zarnok::Networking::NetworkManager>()->RunDefaultMatchmaking("Map_Outskirts");
	ASSERT_TRUE(WaitForRaid(static_cast<size_t>(Zarnok::PlayersManager::MaxParticipants), 3000)) << "the hero and five bots";
	app->StepFor(0.5);
	EXPECT_EQ(dynamic_cast<const Zarnok::GameplaySceneController&>(*Switcher()->ActiveSceneController()).MapId(),
	          Zarnok::Networking::NetworkManager::FTUEMapId);
	camera = OverviewCamera();
	ASSERT_NE(camera, nullptr);
	Keep("zarnok-raid-bots.png");
	ExpectUnitsDrawn(*camera);
}

} // namespace
