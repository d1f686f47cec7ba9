/*
 * Checks how the windows manager finds window templates and that the widget ids match the names
 * the HUD uses. The fixture writes a window document into a temporary resource root, and
 * ShowWindow turns it into an instance looked up by the window's type name. Deleting the document
 * and clearing the resource cache between two requests shows which layer answers the second one.
 */
#include "platform/core/DocumentTypes.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Resources.h"
#include "platform/ui/UiTypes.h"
#include "tests/platform/core/ResourceTestSupport.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "ui/framework/toolkit/WidgetProvider.h"
#include "ui/framework/widgets/Widget.h"
#include "ui/framework/widgets/WindowsManager.h"

#include <gtest/gtest.h>

namespace Zarnok::UI
{
namespace
{

class InventoryWindow final : public OlvernLib::UI::Window
{
};
class MissingWindow final : public OlvernLib::UI::Window
{
};

class GameWindowsManagerTest : public platform::ui::testing::UiFixture
{
protected:
	GameWindowsManagerTest()
	{
		platform::ui::RegisterUiComponentTypes();
		// Type registration outlives a single test while the fixture is built anew for each, so
		// the types are registered only when the registry does not know them yet.
		if (platform::runtime::TypeRegistry::Of<InventoryWindow>() == nullptr)
		{
			platform::core::DocumentTypes::RegisterComponent<InventoryWindow>("InventoryWindow", "Test.InventoryWindow");
			platform::core::DocumentTypes::RegisterComponent<MissingWindow>("MissingWindow", "Test.MissingWindow");
		}
		// The file name has to equal the registered type name, because the manager is only given
		// the type. The object inside may be named differently, here Inventory.
		resources.Write("Windows/InventoryWindow.json",
		                R"({"objects": [{"name": "Inventory", "components": [{"type": "InventoryWindow"}]}]})");
		manager = &root.Object().AddComponent<WindowsManager>();
	}

	platform::core::resource_testing::TemporaryRoot resources;
	WindowsManager* manager = nullptr;
};

TEST_F(GameWindowsManagerTest, TemplatesComeFromTheWindowsFolderByTypeNameAndAreCached)
{
	InventoryWindow* window = manager->ShowWindow<InventoryWindow>(OlvernLib::UI::ShowWindowMode::Additive, -1, false);
	ASSERT_NE(window, nullptr);
	EXPECT_EQ(window->Object().Name(), "Inventory(Clone)");
	manager->HideWindow<InventoryWindow>(false, true);
	app.Step();
	// Gone from disk: the second request is answered by the cache.
	std::filesystem::remove(resources.Path() / "Windows/InventoryWindow.json");
	// Resources could otherwise still serve the deleted document from its own cache, and the test
	// would not show that the manager keeps the template.
	platform::core::Resources::ClearCache();
	EXPECT_NE(manager->ShowWindow<InventoryWindow>(OlvernLib::UI::ShowWindowMode::Additive, -1, false), nullptr);

	// MissingWindow is a registered type without a document. A failed lookup is not remembered, so
	// two requests give two errors.
	platform::core::LogCapture logs;
	EXPECT_EQ(manager->ShowWindow<MissingWindow>(OlvernLib::UI::ShowWindowMode::Additive, -1, false), nullptr);
	EXPECT_EQ(manager->ShowWindow<MissingWindow>(OlvernLib::UI::ShowWindowMode::Additive, -1, false), nullptr);
	EXPECT_EQ(logs.Count(platform::core::LogLevel::Error), 2u) << "logged every time it is asked for";
	EXPECT_TRUE(logs.Contains(platform::core::LogLevel::Error, "MissingWindow"));
}

TEST_F(GameWindowsManagerTest, WidgetIdsAreTheHudTable)
{
	EXPECT_EQ(WidgetsIds::Collection.size(), 6u);
	EXPECT_STREQ(WidgetsIds::Collection[0], "MenuButtons/Exit");
	EXPECT_STREQ(WidgetsIds::Collection[5], "JoystickLeft");
	platform::ui::RectTransform& rect = Child(root, "Joystick", {10, 10});
	// The object stays inactive until the id is set, so the widget already has its id at the
	// moment it becomes active and can be found by it.
	rect.Object().SetActive(false);
	Widget& widget = rect.Object().AddComponent<Widget>();
	widget.SetId(WidgetsIds::JoystickLeft);
	rect.Object().SetActive(true);
	EXPECT_EQ(OlvernLib::UI::Widgets::WidgetProvider::Instance().TryGetActiveWidget("JoystickLeft"), &widget);
}

} // namespace
} // namespace Zarnok::UI
