/*
 * Renders the shipped meta scene in a real window and judges the frames by sampled pixels as well
 * as by object state. SetUp builds the services in the container and hooks a renderer that stores
 * the drawn screen in shot, EnterMeta loads the scene and waits out the fade-in, and the tests
 * then look up pixel rectangles or project world points to pick their samples. Colours are
 * compared by channel differences with wide margins, not exact values. A profile change has to be
 * followed by stepped time before the scene or the shot shows it.
 */
#include "match/combat/weapons/UnitVisuals.h"
#include "match/combat/weapons/WeaponView.h"
#include "match/net/NetworkManager.h"
#include "match/net/RoomServiceSettings.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/PlaylistController.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/JsonSceneSource.h"
#include "platform/core/Preferences.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderDocumentTypes.h"
#include "platform/render/Texture2D.h"
#include "platform/room/RoomClient.h"
#include "platform/runtime/Clock.h"
#include "platform/ui/EventData.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "shared_logic/engine/definitions/LocalizationData.h"
#include "shared_logic/engine/localize_text/LocalizeText.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerExtensions.h"
#include "shell/core/ContainerHolder.h"
#include "tests/fixtures/render/GlWindowFixture.h"
#include "tests/ui/meta/mainmenu/IdleRoomHost.h"
#include "tests/ui/meta/mainmenu/MenuTestSupport.h"
#include "ui/framework/FrameworkDocumentTypes.h"
#include "ui/framework/GuiStartup.h"
#include "ui/framework/ZarnokGui.h"
#include "ui/meta/FlowController.h"
#include "ui/meta/MapsDesignsContainer.h"
#include "ui/meta/NewButton.h"
#include "ui/meta/TextColorsDesignsContainer.h"
#include "ui/meta/daily/DailyTypes.h"
#include "ui/meta/daily/MetaDailyQuestsManager.h"
#include "ui/meta/header/HeaderTypes.h"
#include "ui/meta/mainmenu/MainMenuTypes.h"
#include "ui/meta/mainmenu/MatchmakingButton.h"
#include "ui/meta/mainmenu/MetaCharacterViewManager.h"
#include "ui/meta/mainmenu/MetaSceneController.h"
#include "ui/meta/mercs/MercsManager.h"
#include "ui/meta/mercs/MercsTypes.h"
#include "ui/meta/radiation/RadiationManager.h"
#include "ui/meta/radiation/RadiationTypes.h"
#include "ui/meta/rateus/RateUsTypes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

namespace Zarnok::UI::testing
{
namespace
{

using platform::math::Color32;
using platform::math::Rect;

// The window size and so the size of the shot. Sample positions and the check of the top bar are
// worked out from it.
constexpr int Width = 960;
constexpr int Height = 540;

// Without the variable this is the data folder under the working directory.
std::filesystem::path DataRoot()
{
	const char* source = std::getenv("ZARNOK_SOURCE_DIR");
	return std::filesystem::path(source != nullptr ? source : ".") / "data";
}

// Sum of the red, green and blue distances, with alpha left out: 0 for equal colours and 765
// between black and white.
int Difference(Color32 a, Color32 b)
{
	return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// Needs the matchmaking screen to exist already, because the results of the lookups are used
// unchecked.
NewButton& DeployButtonOf(const ZarnokGui& gui)
{
	return *gui.Find("MatchmakingScreen")->GetTransform().Find("Deploy")->Object().GetComponent<NewButton>();
}

/// The shipped meta scene, loaded by its controller, over a scripted profile with the shipped English texts.
class MetaSceneScreenshotTest : public Fixture::GlRenderSystemTest
{
protected:
	MetaSceneScreenshotTest() : Fixture::GlRenderSystemTest({"zarnok meta test", Width, Height, false, true, false}) {}

	void SetUp() override
	{
		Fixture::GlRenderSystemTest::SetUp();
		// A skip inside the base SetUp returns from that function only, so it has to be tested
		// here. Leaving now keeps gui null, which TearDown relies on.
		if (IsSkipped())
		{
			return;
		}
		// Component types are registered before any screen, asset or scene document that may name
		// them is loaded.
		RegisterFrameworkTypes();
		platform::render::RegisterRenderComponentTypes();
		TavrikLib::Localization::LocalizeText::RegisterTypes();
		RegisterMainMenuTypes();
		RegisterHeaderTypes();
		RegisterRadiationTypes();
		RegisterRateUsTypes();
		RegisterDailyTypes();
		RegisterMercsTypes();
		NewButton::RegisterTypes();
		MapsDesignsContainer::RegisterTypes();
		TextColorsDesignsContainer::RegisterTypes();
		// Resources are read straight from the shipped data, with no scratch copy in between.
		platform::core::Resources::SetRoot(DataRoot());
		platform::core::Preferences::SetCurrent(nullptr);
		// Drops the container of an earlier test, so the entries made below start from an empty
		// one.
		DependencyInjectionCore::ContainerHolder::SetContainer(nullptr);
		DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
		std::shared_ptr<TavrikLib::Localization::ILocalization> texts =
			TavrikLib::Localization::LocalizationData::Create<TavrikLib::Localization::ZarnokLocalizationData>(
				TavrikLib::Localization::LocalizationData::LoadRows(DataRoot() / "Localization" / "Localization.json"),
				preferences, platform::core::SystemLanguage::English);
		container.RegisterInstance<TavrikLib::Localization::ILocalization>(texts);
		// Created here and not with the fixture, because its constructor registers its modules in
		// the current container and would otherwise fill the one just dropped.
		profile = std::make_unique<MenuProfile>();
		DependencyInjection::ContainerExtensions::RegisterConfigAsset<MapsDesignsContainer>(container);
		DependencyInjection::ContainerExtensions::RegisterConfigAsset<TextColorsDesignsContainer>(container);
		networkConfig.Servers.clear(); // nothing is looked up or dialled
		network = std::make_unique<Networking::NetworkManager>(client, host, networkConfig, clock);
		// An aliasing pointer without an owner: the container can hand out the manager, but the
		// fixture's unique_ptr is what deletes it.
		container.RegisterInstance<Networking::NetworkManager>(
			std::shared_ptr<Networking::NetworkManager>(std::shared_ptr<void>{}, network.get()));
		gui = &MakeGui();
		container.RegisterInstance<ZarnokGui>(platform::core::Handle<ZarnokGui>(gui));
		flow = &platform::core::SceneObject::CreatePersistent("FlowController").AddComponent<FlowController>();
		// The GUI is passed as a non-owning pointer in the same way, since its scene object
		// controls its lifetime.
		flow->SetServices(std::shared_ptr<IGui>(std::shared_ptr<IGui>{}, gui), nullptr, nullptr);
		container.RegisterInstance<FlowController>(platform::core::Handle<FlowController>(flow));
		// Replaces shot whenever the overlay is rendered, so it holds the latest drawn frame. It
		// stays null until the first one, which is why the tests assert it before sampling.
		system->AddOverlayRenderer([this](platform::render::ScriptableRenderContext&)
		                           { shot = Fixture::ReadScreen(*system); });
	}
	void TearDown() override
	{
		// A null gui means that SetUp left early and there is nothing of the scene to destroy.
		if (gui != nullptr)
		{
			// The GUI and the flow controller go while the container and the network manager still
			// exist, so anything they release on the way out is still there.
			platform::core::EngineObject::DestroyNow(gui->Object());
			platform::core::EngineObject::DestroyNow(flow->Object());
		}
		DependencyInjectionCore::ContainerHolder::SetContainer(nullptr);
		Fixture::GlRenderSystemTest::TearDown();
	}

	/// Loads the shipped scene and runs its controller's load as the scene switcher does.
	MetaSceneController& EnterMeta()
	{
		platform::core::SceneManager::SetSceneSource(std::make_unique<platform::core::JsonSceneSource>());
		// The list has one scene, so index 0 in the load below is Meta.
		platform::core::SceneManager::SetBuildScenes({"Meta"});
		const auto load = platform::core::SceneManager::LoadSceneAsync(0, platform::core::LoadSceneMode::Single);
		app->StepUntil([&] { return load->IsDone(); }, 10);
		auto* controller = platform::core::EngineObject::FindObjectOfType<MetaSceneController>();
		if (controller == nullptr)
		{
			// A missing controller is thrown, not asserted, because the function has to return a
			// reference.
			throw std::logic_error("the meta scene has no controller");
		}
		controller->Load();
		app->StepUntil([&] { return controller->LoadStatus() == SceneLoadStatus::Success; }, 10);
		controller->OnLoadSucceded();
		app->StepFor(0.6); // past the screens' fade-in
		return *controller;
	}

	void KeepShot(const char* name) const
	{
		// The shot is encoded even when it is not kept, and a file is written only if the variable
		// names a folder. The shot must not be null.
		const std::vector<std::uint8_t> bytes = shot->EncodeToPNG();
		if (const char* keep = std::getenv("ZARNOK_KEEP_SCREENSHOTS"); keep != nullptr && *keep != '\0')
		{
			std::filesystem::create_directories(keep);
			std::ofstream(std::filesystem::path(keep) / name, std::ios::binary)
				.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
		}
	}
	/// The pixel rectangle of a screen's child (rows from the bottom, as the shot).
	Rect RectOf(std::string_view screen, const char* path) const
	{
		const platform::core::Component* root = gui->Find(screen);
		const platform::core::Transform* child = root != nullptr ? root->GetTransform().Find(path) : nullptr;
		if (child == nullptr)
		{
			// Names both the screen and the path, so a renamed child in a shipped document can be
			// found from the message.
			throw std::logic_error("no " + std::string(path) + " in " + std::string(screen));
		}
		return platform::ui::RectTransformUtility::PixelRect(*platform::ui::RectOf(child->Object()));
	}
	Color32 CentreOf(const Rect& rect) const
	{
		// The centre is cut down to whole pixels: a rectangle at x 10 with width 25 is sampled at
		// column 22.
		return shot->GetPixel(static_cast<int>(rect.x + rect.width / 2), static_cast<int>(rect.y + rect.height / 2));
	}

	IdleRoomHost host;
	Zarnok::Networking::RoomServiceSettings networkConfig;
	platform::room::RoomClient client;
	// A fixed start time keeps the run independent of the real date.
	platform::runtime::ManualClock clock{*platform::runtime::DateTime::FromTicks(638'000'000'000'000'000)};
	std::unique_ptr<Networking::NetworkManager> network;
	// The profile outlives the engine: the screens unsubscribe from its modules when the engine destroys them.
	std::unique_ptr<MenuProfile> profile;
	// Declared after the profile and the network manager, so it is destroyed before both.
	std::unique_ptr<platform::core::HeadlessApp> app = std::make_unique<platform::core::HeadlessApp>();
	platform::core::Preferences preferences;
	platform::audio::AudioSystem audio{std::make_unique<platform::audio::RecordingAudioBackend>(8), 1};
	ZarnokGui* gui = nullptr;
	FlowController* flow = nullptr;
	std::shared_ptr<platform::render::Texture2D> shot;
};

TEST_F(MetaSceneScreenshotTest, TheMainMenuDrawsItsSlotsPlayButtonAndTopBarAroundTheHero)
{
	// Only the armour has to be added first. Equip looks for the newest owned item, so the pistol
	// and the knife must already belong to the scripted profile.
	profile->Add("BodyArmor_Light");
	profile->Equip("Weapon_Pistol_Glock_Shop", M::SlotType::RangeWeapon);
	profile->Equip("Melee_Knife", M::SlotType::MeleeWeapon);
	profile->Equip("BodyArmor_Light", M::SlotType::BodyArmor);
	EnterMeta();
	ASSERT_NE(shot, nullptr);
	KeepShot("zarnok-main-menu.png");

	// Takes every sixth pixel in both directions, 160 x 90 = 14400 samples, and packs each into
	// one number so that the set counts distinct colours.
	std::set<std::uint32_t> colours;
	for (int y = 0; y < Height; y += 6)
	{
		for (int x = 0; x < Width; x += 6)
		{
			const Color32 p = shot->GetPixel(x, y);
			colours.insert((p.r << 16) | (p.g << 8) | p.b);
		}
	}
	ASSERT_GT(colours.size(), 40u) << "a drawn scene, not a black or uniform frame";

	// The scene behind the menu, between the slots and the hero.
	const Color32 background = shot->GetPixel(Width * 30 / 100, Height * 60 / 100);
	struct Spot
	{
		const char* Screen;
		const char* Path;
	};
	// The backpack slot is listed although this test puts nothing in it, so its frame has to be
	// drawn regardless of the loadout.
	const Spot spots[] = {{"MainMenuScreen", "Play"},
	                      {"MainMenuScreen", "Slots/SlotRangeWeapon"},
	                      {"MainMenuScreen", "Slots/SlotMeleeWeapon"},
	                      {"MainMenuScreen", "Slots/SlotBodyArmor"},
	                      {"MainMenuScreen", "Slots/SlotBackpack"},
	                      {"MainMenuScreen", "Drone"},
	                      {"MainMenuScreen", "Menu/Shop"},
	                      {"CurrencyOverlay", "Soft"},
	                      {"CurrencyOverlay", "Hard"},
	                      {"CurrencyOverlay", "Interactables/Settings"},
	                      {"UserRankWidget", "Rank"},
	                      {"UserRankWidget", "Radiation"}};
	for (const Spot& spot : spots)
	{
		const Rect rect = RectOf(spot.Screen, spot.Path);
		// Rules out a child that exists but has collapsed to almost no width, whose centre pixel
		// would say nothing about it.
		EXPECT_GT(rect.width, 20.0f) << spot.Path;
		EXPECT_GT(Difference(CentreOf(rect), background), 30) << spot.Path << " is drawn over the scene";
	}
	const Rect playRect = RectOf("MainMenuScreen", "Play");
	// Sampled 8 pixels in from the lower left corner, so the fill is read and not whatever is
	// drawn at the centre.
	const Color32 play = shot->GetPixel(static_cast<int>(playRect.x + 8), static_cast<int>(playRect.y + 8));
	EXPECT_GT(play.r, play.b + 80) << "the orange raid button";
	const Rect bar =
		platform::ui::RectTransformUtility::PixelRect(*platform::ui::RectOf(gui->Find("CurrencyOverlay")->Object()));
	// Rows count from the bottom, so the top edge of the screen is at Height, 540.
	EXPECT_NEAR(bar.YMax(), static_cast<float>(Height), 1.0f) << "the bar sits at the top";
	EXPECT_GT(Difference(shot->GetPixel(Width / 2, static_cast<int>(bar.y + bar.height / 2)), background), 15);

	// The hero stands in the middle: its body in the team's blue, its head above.
	const platform::render::Camera* camera = platform::render::Camera::Main();
	// The hero is part of the 3D scene and has no rectangle, so its samples are world points
	// projected through this camera.
	ASSERT_NE(camera, nullptr);
	const auto* hero = platform::core::EngineObject::FindObjectOfType<MetaCharacterViewManager>();
	ASSERT_NE(hero, nullptr);
	ASSERT_NE(hero->UnitVisuals(), nullptr);
	const Color32 body = Fixture::PixelAt(*shot, *camera, {0.0f, 0.45f, 0.0f});
	EXPECT_GT(body.b, body.r + 40) << "the blue body";
	EXPECT_GT(body.b, body.g + 20);
	const Color32 head = Fixture::PixelAt(*shot, *camera, {0.0f, 2.0f, 0.0f});
	EXPECT_GT(head.r, head.b + 30) << "the head";
	EXPECT_GT(Difference(body, background), 60);
	const auto* music = platform::core::EngineObject::FindObjectOfType<platform::audio::PlaylistController>();
	ASSERT_NE(music, nullptr);
	EXPECT_EQ(music->CurrentPlaylist(), "Menu");
	EXPECT_NE(platform::core::EngineObject::FindObjectOfType<RadiationManager>(), nullptr);
	EXPECT_NE(platform::core::EngineObject::FindObjectOfType<MetaDailyQuestsManager>(), nullptr);
	EXPECT_NE(platform::core::EngineObject::FindObjectOfType<MercsManager>(), nullptr);
	EXPECT_TRUE(music->IsPlaying()) << "the menu music plays in the meta scene";
	// Sampled 1.2 units to the side. A match with the background shows that the blue found above
	// belongs to a figure and not to the whole middle of the picture.
	const Color32 beside = Fixture::PixelAt(*shot, *camera, {1.2f, 1.0f, 0.0f});
	EXPECT_LT(Difference(beside, background), 30) << "the scene beside the hero";
}

/// The hero in the menu holds the equipped firearm, takes the next one equipped and holds nothing once the slot is
/// emptied.
TEST_F(MetaSceneScreenshotTest, TheHeroHoldsTheEquippedFirearmAndLetsGoWhenItIsUnequipped)
{
	profile->Equip("Weapon_Pistol_Glock_Shop", M::SlotType::RangeWeapon);
	EnterMeta();
	const auto* hero = platform::core::EngineObject::FindObjectOfType<MetaCharacterViewManager>();
	ASSERT_NE(hero, nullptr);
	ASSERT_NE(hero->UnitVisuals(), nullptr);
	// Kept for the whole test: the component stays the same while the weapon view it reports is
	// replaced and finally becomes null.
	const auto& visuals = *hero->UnitVisuals()->GetComponent<Zarnok::UnitVisuals>();
	ASSERT_NE(visuals.CurrentWeaponView(), nullptr);
	// rfind with position 0 tests for a prefix, so the object's name may carry a suffix after it.
	EXPECT_EQ(visuals.CurrentWeaponView()->Object().Name().rfind("pistol_glock", 0), 0u);
	// The pistol's grey receiver in front of the blue body.
	const platform::render::Camera* camera = platform::render::Camera::Main();
	ASSERT_NE(camera, nullptr);
	const Color32 pistol = Fixture::PixelAt(*shot, *camera, visuals.CurrentWeaponView()->GetTransform().Position());
	// Grey has nearly equal red and blue. The body's blue exceeds its red by more than 40 in the
	// main menu test, so a sample that hit the body would fail here.
	EXPECT_LT(std::abs(int(pistol.r) - int(pistol.b)), 40) << "grey metal, not the blue body";

	// Added first, because Equip can only choose among owned items.
	profile->Add("Weapon_Rifle_AK-47_Shop");
	profile->Equip("Weapon_Rifle_AK-47_Shop", M::SlotType::RangeWeapon);
	// Gives the scene time to swap the view after the command before it is looked up again.
	app->StepFor(0.1);
	ASSERT_NE(visuals.CurrentWeaponView(), nullptr);
	EXPECT_EQ(visuals.CurrentWeaponView()->Object().Name().rfind("rifle_ak-47", 0), 0u);

	SharedLogicCommand::EquipmentModule::UnequipSlot(M::SlotType::RangeWeapon);
	app->StepFor(0.1);
	EXPECT_EQ(visuals.CurrentWeaponView(), nullptr) << "nothing is held";
}

TEST_F(MetaSceneScreenshotTest, TheRaidButtonOpensTheMatchmakingScreenWithTheRememberedMapReadyToDeploy)
{
	// Stored before the scene loads, so the matchmaking screen finds it when it opens.
	SharedLogicCommand::ProgressionModule::RememberMapSelection(std::optional<std::string>("Map_Outskirts"));
	EnterMeta();
	const platform::core::Component* menu = gui->Find("MainMenuScreen");
	ASSERT_NE(menu, nullptr);
	auto* raid = menu->GetTransform().Find("Play")->Object().GetComponent<MatchmakingButton>();
	ASSERT_NE(raid, nullptr) << "the raid button";
	platform::ui::PointerEventData click;
	// The handler is called directly with default event data, so this covers what the button does
	// and not whether a pointer would hit it.
	raid->OnPointerClick(click);
	// As long as the wait in EnterMeta, so that the new screen has also faded in before its
	// colours are sampled.
	app->StepFor(0.6);
	ASSERT_NE(shot, nullptr);
	KeepShot("zarnok-matchmaking.png");
	EXPECT_EQ(flow->Current()->Name(), "ToMatchMaking");
	EXPECT_FALSE(gui->Find("UserRankWidget")->Object().ActiveSelf()) << "the rank widget is put away";

	const Rect deployRect = RectOf("MatchmakingScreen", "Deploy");
	const Color32 deploy = shot->GetPixel(static_cast<int>(deployRect.x + 8), static_cast<int>(deployRect.y + 8));
	EXPECT_GT(deploy.r, deploy.b + 80) << "the orange deploy button";
	// Compares the selected mark of one map with the deselected mark of the other, so both states
	// have to be drawn and look clearly different.
	const Color32 selected = CentreOf(RectOf("MatchmakingScreen", "Maps/Map_Outskirts/Selected"));
	const Color32 other = CentreOf(RectOf("MatchmakingScreen", "Maps/Map_Factory/Deselected"));
	EXPECT_GT(Difference(selected, other), 100) << "the remembered map is marked selected";
	const Rect locker = RectOf("MatchmakingScreen", "Maps/Map_Factory/Locker");
	EXPECT_GT(CentreOf(locker).r, CentreOf(locker).g + 60) << "the locked map's red marker";
	const Rect preview = RectOf("MatchmakingScreen", "Content/Preview");
	EXPECT_GT(preview.width, 100.0f);
	// The preview is sampled 6 pixels above its lower edge and compared with the middle of the
	// description, which shows the panel's colours without the picture.
	EXPECT_GT(
		Difference(shot->GetPixel(static_cast<int>(preview.x + preview.width / 2), static_cast<int>(preview.y + 6)),
	               CentreOf(RectOf("MatchmakingScreen", "Content/Description"))),
		20)
		<< "the map's preview over the content panel";
	// Checked before the press, so the result after it can only come from the deploy button.
	EXPECT_EQ(network->MatchmakingIsRunning(), false);
	DeployButtonOf(*gui).Press();
	EXPECT_TRUE(network->MatchmakingIsRunning()) << "deploy hands the map to the room link";
}

} // namespace
} // namespace Zarnok::UI::testing
