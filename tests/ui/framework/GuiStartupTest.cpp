#include "ui/framework/screens/GuiStartup.h"

#include "platform/core/Application.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/Resources.h"
#include "shell/Container.h"
#include "ui/framework/screens/GenericRichMessageBoxScreen.h"
#include "ui/framework/screens/UiRuntime.h"
#include "ui/framework/screens/ZarnokGui.h"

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
	platform::core::Resources::SetRoot(std::filesystem::path(source != nullptr ? source : ".") / "data");
	DependencyInjectionCore::Container container;
	RegisterGui(container);
	const std::shared_ptr<ZarnokGui> gui = container.Resolve<ZarnokGui>();
	const std::shared_ptr<IGui> asInterface = container.Resolve<IGui>();
	ASSERT_NE(gui, nullptr);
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
	app.Step();

	GenericRichMessageBoxScreen::DefaultTemplateOverride.clear();
	GenericRichMessageBoxScreen::DefaultTemplatePlayerIdOverride.clear();
	platform::core::Resources::SetRoot(previousRoot);
}

} // namespace
} // namespace Zarnok::UI
