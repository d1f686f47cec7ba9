#pragma once

#include "platform/core/Application.h"
#include "platform/core/DocumentTypes.h"
#include "platform/core/EngineObject.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UISystem.h"
#include "tests/platform/core/ScratchDirectory.h"
#include "ui/framework/FrameworkDocumentTypes.h"
#include "ui/framework/IGui.h"
#include "ui/framework/ZarnokGui.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace Zarnok::UI::testing
{

/// What one test screen heard, in order, across every test screen: "<object name>:<event>".
inline std::vector<std::string>& HeardEvents()
{
	static std::vector<std::string> events;
	return events;
}

inline const char* EventName(ScreenEvent screenEvent)
{
	switch (screenEvent)
	{
		case ScreenEvent::Show:
			return "Show";
		case ScreenEvent::Hide:
			return "Hide";
		case ScreenEvent::ShowPreload:
			return "ShowPreload";
		case ScreenEvent::HidePreload:
			return "HidePreload";
		case ScreenEvent::Close:
			return "Close";
	}
	return "?";
}

/// A screen component that records the events of its own IScreen hook.
class TestScreen : public platform::core::Component, public IScreen
{
public:
	void OnScreenEvent(ScreenEvent screenEvent) override
	{
		HeardEvents().push_back(Object().Name() + ":" + EventName(screenEvent));
	}
};

/// A second screen class.
class OtherScreen final : public TestScreen
{
};

/// A headless frame loop with the UI pass, a resource root holding small screen templates (TestScreen,
/// OtherScreen, and TestDialog / TestOverlay / TestTooltip made of a TestScreen) and a ZarnokGui.
class GuiFixture : public ::testing::Test
{
protected:
	GuiFixture()
	{
		platform::core::Application::Current().SetScreenSize(1920, 1080);
		static const bool registered = []
		{
			RegisterFrameworkTypes();
			platform::core::DocumentTypes::RegisterComponent<TestScreen>("TestScreen", "Zarnok.UI.TestScreen");
			platform::core::DocumentTypes::RegisterComponent<OtherScreen>("OtherScreen", "Zarnok.UI.OtherScreen");
			return true;
		}();
		(void)registered;
		for (const char* name : {"TestScreen", "TestDialog", "TestOverlay", "TestTooltip"})
		{
			WriteTemplate(name, "TestScreen");
		}
		WriteTemplate("OtherScreen", "OtherScreen");
		platform::core::Resources::SetRoot(scratch.Path());
		HeardEvents().clear();
		gui = &platform::core::SceneObject::CreatePersistent("ZarnokGui").AddComponent<ZarnokGui>();
	}
	~GuiFixture() override { platform::core::Resources::SetRoot(previousRoot); }

	void WriteTemplate(const std::string& name, const std::string& component) const
	{
		std::filesystem::create_directories(scratch.Path() / "Screens");
		platform::core::ScratchDirectory::WriteFile(
			scratch.Path() / "Screens" / (name + ".json"),
			R"({"objects": [{"name": ")" + name + R"(", "rect": {"sizeDelta": [400, 300]}, "components": [{"type": ")" +
				component + R"("}, {"type": "Image", "color": "#FFFFFFFF"}]}]})");
	}

	/// Template name of a screen object's parent canvas: "main", "popup" or "other".
	std::string CanvasOf(const platform::core::Component& screen) const
	{
		const platform::core::SceneObject* parent = screen.Object().Parent();
		if (parent == &gui->MainCanvas().Object())
		{
			return "main";
		}
		return parent == &gui->PopUpCanvas().Object() ? "popup" : "other";
	}

	std::filesystem::path previousRoot = platform::core::Resources::Root();
	platform::core::ScratchDirectory scratch;
	platform::core::HeadlessApp app;
	platform::ui::UISystem ui;
	ZarnokGui* gui = nullptr;
};

} // namespace Zarnok::UI::testing
