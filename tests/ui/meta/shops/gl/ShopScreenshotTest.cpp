#include "platform/core/HeadlessApp.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "shell/Container.h"
#include "shell/ContainerHolder.h"
#include "tests/fixtures/render/GlWindowFixture.h"
#include "tests/platform/core/ScratchDirectory.h"
#include "tests/fixtures/ui/ProfileWorld.h"
#include "ui/framework/screens/FrameworkDocumentTypes.h"
#include "ui/framework/screens/GuiStartup.h"
#include "ui/framework/screens/ZarnokGui.h"
#include "ui/framework/widgets/TabGroup.h"
#include "ui/meta/FlowController.h"
#include "ui/meta/shops/ShopContent_Medicine.h"
#include "ui/meta/shops/ShopContent_Weapon.h"
#include "ui/meta/shops/ShopScreen.h"
#include "ui/meta/shops/ShopTypes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

namespace Zarnok::UI
{
namespace
{

using platform::math::Color32;
using platform::math::Rect;

constexpr int Width = 960;
constexpr int Height = 540;

constexpr Color32 Backdrop{0x12, 0x1A, 0x24, 255};
constexpr Color32 Card{0x1E, 0x2A, 0x3A, 255};
constexpr Color32 SelectedTab{0xE0, 0xA0, 0x30, 255};
constexpr Color32 OtherTab{0x2B, 0x3A, 0x4E, 255};
constexpr Color32 BuyStrip{0x2F, 0x9E, 0x5B, 255};

/// The shop drawn by the OpenGL renderer over a new player's profile, with the shipped template, sprites and texts.
class ShopScreenshotTest : public Fixture::GlRenderSystemTest
{
protected:
	ShopScreenshotTest() : Fixture::GlRenderSystemTest({"zarnok shop test", Width, Height, false, true, false}) {}

	void SetUp() override
	{
		Fixture::GlRenderSystemTest::SetUp();
		if (IsSkipped())
		{
			return;
		}
		RegisterFrameworkTypes();
		RegisterShopTypes();
		const std::filesystem::path data = testing::SourceRoot() / "data";
		std::filesystem::copy(data / "Screens", scratch.Path() / "Screens");
		std::filesystem::copy(data / "Sprites", scratch.Path() / "Sprites");
		platform::core::Resources::SetRoot(scratch.Path());
		DependencyInjectionCore::ContainerHolder::SetContainer(std::make_unique<DependencyInjectionCore::Container>());
		auto& container = DependencyInjectionCore::ContainerHolder::Container();
		container.IgnoreResolveErrors = true;
		world.emplace();
		gui = &MakeGui();
		const std::shared_ptr<IGui> screens(std::shared_ptr<IGui>{}, gui);
		world->Register(container, screens);
		container.RegisterInstance<ZarnokGui>(platform::core::Handle<ZarnokGui>(gui));
		flow = &platform::core::SceneObject::CreatePersistent("FlowController").AddComponent<FlowController>();
		flow->SetServices(screens, nullptr, nullptr);
		container.RegisterInstance<FlowController>(platform::core::Handle<FlowController>(flow));
		system->AddOverlayRenderer([this](platform::render::ScriptableRenderContext&)
		                           { shot = Fixture::ReadScreen(*system); });
	}
	void TearDown() override
	{
		if (gui != nullptr)
		{
			platform::core::EngineObject::DestroyNow(gui->Object());
			platform::core::EngineObject::DestroyNow(flow->Object());
		}
		DependencyInjectionCore::ContainerHolder::SetContainer(nullptr);
		world.reset();
		Fixture::GlRenderSystemTest::TearDown();
	}

	/// Writes the shot into ZARNOK_KEEP_SCREENSHOTS when that names a folder.
	void KeepShot(const char* name) const
	{
		const std::vector<std::uint8_t> bytes = shot->EncodeToPNG();
		if (const char* keep = std::getenv("ZARNOK_KEEP_SCREENSHOTS"); keep != nullptr && *keep != '\0')
		{
			std::filesystem::create_directories(keep);
			std::ofstream(std::filesystem::path(keep) / name, std::ios::binary)
				.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
		}
	}
	static Rect RectOf(const platform::core::Component& component)
	{
		return platform::ui::RectTransformUtility::PixelRect(*platform::ui::RectOf(component.Object()));
	}
	static Rect RectOf(const platform::core::Component& component, const char* path)
	{
		return platform::ui::RectTransformUtility::PixelRect(
			*platform::ui::RectOf(component.GetTransform().Find(path)->Object()));
	}
	Color32 At(const Rect& rect, float fx, float fy) const
	{
		return shot->GetPixel(static_cast<int>(rect.x + rect.width * fx), static_cast<int>(rect.y + rect.height * fy));
	}
	/// Pixels of rect that differ clearly from colour (drawn glyphs or icons).
	int PixelsUnlike(const Rect& rect, Color32 colour) const
	{
		int count = 0;
		for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.YMax()); ++y)
		{
			for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.XMax()); ++x)
			{
				const Color32 p = shot->GetPixel(x, y);
				count += std::abs(p.r - colour.r) + std::abs(p.g - colour.g) + std::abs(p.b - colour.b) > 90;
			}
		}
		return count;
	}
	/// Cards side by side, inside the screen, each with its name, icon and buy strip drawn.
	template <class TWidget>
	void ExpectCards(std::span<TWidget* const> cards, const char* list)
	{
		float previousRight = -1.0f;
		for (const TWidget* card : cards)
		{
			const Rect rect = RectOf(*card);
			SCOPED_TRACE(std::string(list) + " card " + card->Data()->ShopProductId);
			EXPECT_GT(rect.x, previousRight) << "cards do not overlap";
			EXPECT_GE(rect.x, 0.0f);
			EXPECT_LE(rect.XMax(), static_cast<float>(Width));
			EXPECT_GT(rect.y, 0.0f);
			EXPECT_NEAR(rect.width, 170.0f, 1.0f) << "340 of 1920 canvas units";
			previousRight = rect.XMax();
			Fixture::ExpectColor(At(rect, 0.03f, 0.5f), Card, "the card's background");
			Fixture::ExpectColor(At(RectOf(*card, "Buy"), 0.05f, 0.5f), BuyStrip, "the buy strip");
			EXPECT_GT(PixelsUnlike(RectOf(*card, "Name"), Card), 40) << "the item's name";
			EXPECT_GT(PixelsUnlike(RectOf(*card, "Icon"), Card), 200) << "the item's icon";
			EXPECT_GT(PixelsUnlike(RectOf(*card, "Price/Soft"), Card), 50) << "the soft-currency icon";
		}
	}

	std::unique_ptr<platform::core::HeadlessApp> app = std::make_unique<platform::core::HeadlessApp>();
	platform::core::ScratchDirectory scratch;
	std::optional<testing::ProfileWorld> world;
	ZarnokGui* gui = nullptr;
	FlowController* flow = nullptr;
	std::shared_ptr<platform::render::Texture2D> shot;
};

TEST_F(ShopScreenshotTest, TheWeaponsAndMedicineTabsDrawTheirCardsInARow)
{
	flow->GoToShop();
	app->Step();
	auto* screen = dynamic_cast<ShopScreen*>(gui->Find("ShopScreen"));
	ASSERT_NE(screen, nullptr);
	app->Step();
	ASSERT_NE(shot, nullptr);
	KeepShot("zarnok-shop-weapons.png");

	Fixture::ExpectColor(shot->GetPixel(10, 10), Backdrop, "the backdrop");
	Fixture::ExpectColor(At(RectOf(*screen->_TabButtons[0]), 0.05f, 0.5f), SelectedTab, "the selected weapons tab");
	Fixture::ExpectColor(At(RectOf(*screen->_TabButtons[2]), 0.05f, 0.5f), OtherTab, "the medicine tab");
	auto* weapons = dynamic_cast<ShopContent_Weapon*>(screen->_TabContents[0].Get());
	ASSERT_NE(weapons, nullptr);
	ASSERT_EQ(weapons->Widgets().size(), 5u);
	ExpectCards(weapons->Widgets(), "weapons");

	screen->TabGroup()->SetSelectedTab(2, true);
	app->Step();
	app->Step();
	KeepShot("zarnok-shop-medicine.png");
	Fixture::ExpectColor(At(RectOf(*screen->_TabButtons[2]), 0.05f, 0.5f), SelectedTab, "the selected medicine tab");
	auto* medicine = dynamic_cast<ShopContent_Medicine*>(screen->_TabContents[2].Get());
	ASSERT_NE(medicine, nullptr);
	ASSERT_EQ(medicine->Widgets().size(), 1u);
	ExpectCards(medicine->Widgets(), "medicine");
	EXPECT_FALSE(weapons->Object().ActiveInHierarchy()) << "the weapons page is put away";
}

} // namespace
} // namespace Zarnok::UI
