/*
 * Resolves the GUI from a dependency container and follows message boxes from the IGui interface
 * down to the sprite they show. The concrete class and the interface must lead to one manager,
 * whose object also carries the UiRuntime with the default font and the sprites. The box template
 * is never chosen here, so the rich box has to come from the set-up done by registering and
 * resolving. Static overrides and the resource root are put back at the end.
 */
#include "ui/framework/GuiStartup.h"

#include "platform/core/Application.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "shell/core/Container.h"
#include "ui/framework/GenericRichMessageBoxScreen.h"
#include "ui/framework/UiRuntime.h"
#include "ui/framework/ZarnokGui.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace Zarnok::UI
{
namespace
{

TEST(GuiStartup, RegistersOneManagerAsZarnokGuiAndIGuiWhoseBoxesUseTheRichTemplate)
{
	platform::core::HeadlessApp app;
	platform::core::Application::Current().SetScreenSize(1920, 1080);
	const std::filesystem::path previousRoot = platform::core::Resources::Root();
	const char* source = std::getenv("ZARNOK_SOURCE_DIR");
	// Set before the container builds the manager, because the sprites and the box template are
	// read from below this root.
	platform::core::Resources::SetRoot(std::filesystem::path(source != nullptr ? source : ".") / "data");
	DependencyInjectionCore::Container container;
	RegisterGui(container);
	const std::shared_ptr<ZarnokGui> gui = container.Resolve<ZarnokGui>();
	const std::shared_ptr<IGui> asInterface = container.Resolve<IGui>();
	ASSERT_NE(gui, nullptr);
	// The comparison converts the ZarnokGui pointer to IGui first, so it holds for one shared
	// object even if the interface part sits at another address.
	EXPECT_EQ(asInterface.get(), gui.get());
	ASSERT_NE(gui->Object().GetComponent<UiRuntime>(), nullptr);
	EXPECT_NE(gui->Object().GetComponent<UiRuntime>()->DefaultFont(), nullptr);
	EXPECT_TRUE(gui->Object().GetComponent<UiRuntime>()->Sprites().Contains("icon_currency_soft"));

	// A backend dialog asks for the default template and gets the rich box.
	GenericMessageBoxDef def;
	def.Caption = "SystemErrorNoServerResponse";
	IGenericMessageBoxScreen* box = asInterface->Show(def);
	ASSERT_NE(box, nullptr);
	EXPECT_EQ(dynamic_cast<GenericRichMessageBoxScreen*>(box)->Object().Name(), "GenericRichMessageBoxScreen");
	EXPECT_TRUE(asInterface->AnyVisibleDialog());
	const platform::core::Transform& root = dynamic_cast<GenericRichMessageBoxScreen*>(box)->GetTransform();
	EXPECT_FALSE(root.Find("Icon")->Object().ActiveSelf()) << "no icon named: no placeholder";

	// Icons come from the atlas; an unknown name shows the default sprite and says so.
	platform::core::LogCapture log;
	def.Icon = "icon_supply_aidkit";
	const auto* withIcon = dynamic_cast<GenericRichMessageBoxScreen*>(asInterface->Show(def));
	ASSERT_NE(withIcon, nullptr);
	// The icon is looked up by name and laid over the image as an override, so the tests read the
	// override sprite; its texture name tells which atlas it came from.
	const auto* icon = withIcon->GetTransform().Find("Icon")->Object().GetComponent<platform::ui::Image>();
	EXPECT_TRUE(icon->Object().ActiveSelf());
	ASSERT_NE(icon->OverrideSprite(), nullptr);
	EXPECT_EQ(icon->OverrideSprite()->Name, "icon_supply_aidkit");
	EXPECT_EQ(icon->OverrideSprite()->TextureName, "Sprites/Icons");
	// An unknown name still shows the box: the icon falls back to the sprite called "default", and
	// only the warning carries the name that was not found.
	def.Icon = "icon_never_drawn";
	const auto* unknown = dynamic_cast<GenericRichMessageBoxScreen*>(asInterface->Show(def));
	ASSERT_NE(unknown, nullptr);
	const auto* fallback = unknown->GetTransform().Find("Icon")->Object().GetComponent<platform::ui::Image>();
	ASSERT_NE(fallback->OverrideSprite(), nullptr);
	EXPECT_EQ(fallback->OverrideSprite()->Name, "default");
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Warning, "Can't find sprite with name: icon_never_drawn"));
	app.Step();

	// These statics outlive the container and the app; left set, they would redirect the default
	// template in whatever test runs next in this process.
	GenericRichMessageBoxScreen::DefaultTemplateOverride.clear();
	GenericRichMessageBoxScreen::DefaultTemplatePlayerIdOverride.clear();
	platform::core::Resources::SetRoot(previousRoot);
}

} // namespace
} // namespace Zarnok::UI
