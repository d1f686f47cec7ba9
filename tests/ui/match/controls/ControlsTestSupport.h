#pragma once

#include "platform/core/Application.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/Instantiate.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/input/InputActionAsset.h"
#include "platform/input/InputControls.h"
#include "platform/input/InputSystem.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventData.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/UiInputModule.h"
#include "shell/core/ContainerHolder.h"
#include "tests/fixtures/core/DocumentText.h"
#include "ui/framework/ZarnokGui.h"
#include "ui/match/controls/ControlsComponentTypes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

namespace Zarnok::UI::testing
{

/// The control every stick of these tests drives, in canonical form.
inline constexpr const char* StickControl = "gamepad/leftStick";

/// Actions of the player's kind bound to the controls the HUD's sticks and buttons drive.
inline constexpr const char* HudActions = R"({"maps": [{"name": "UnitControl", "actions": [
  {"name": "Move", "type": "Value", "bindings": [{"path": "<Gamepad>/leftStick"}]},
  {"name": "Fire", "type": "Button", "bindings": [{"path": "<Gamepad>/rightShoulder"}]}]}]})";

/// A headless frame loop with the UI pass, tweens, an input system with the HUD's actions enabled, the screen
/// manager in the root container (its canvas is where HUD templates go) and the event system fed by the input
/// module. The screen is width x height pixels; the canvas scales to a 1080-pixel-high reference.
class ControlsFixture : public ::testing::Test
{
protected:
	ControlsFixture() : ControlsFixture(1920, 1080) {}
	ControlsFixture(int width, int height)
	{
		RegisterControlsComponentTypes();
		platform::core::Application::Current().SetScreenSize(width, height);
		DependencyInjectionCore::ContainerHolder::SetContainer(std::make_unique<DependencyInjectionCore::Container>());
		gui = &platform::core::SceneObject::CreatePersistent("ZarnokGui").AddComponent<ZarnokGui>();
		DependencyInjectionCore::ContainerHolder::Container().RegisterInstance<ZarnokGui>(
			platform::core::Handle<ZarnokGui>(gui));
		platform::core::SceneObject& events = platform::core::SceneObject::CreatePersistent("EventSystem");
		eventSystem = &events.AddComponent<platform::ui::EventSystem>();
		events.AddComponent<platform::ui::UiInputModule>();
		platform::input::InputActionAssetResult actions = platform::input::InputActionAsset::FromJson(HudActions);
		EXPECT_EQ(actions.error, "");
		asset = std::move(actions.asset);
		asset->Enable();
		gui->MainCanvas();
		app.Step(); // fits the canvas to the screen; the actions start from the idle state
	}
	~ControlsFixture() override
	{
		platform::core::Application::Current().SetScreenSize(1920, 1080);
		DependencyInjectionCore::ContainerHolder::SetContainer(std::make_unique<DependencyInjectionCore::Container>());
	}

	/// An instance of the template text under the screen manager's canvas; fails the test when the text is refused.
	platform::core::SceneObject& Make(std::string_view templateText)
	{
		platform::core::DocumentDiagnostics diagnostics;
		const std::shared_ptr<const platform::core::ObjectTemplate> source =
			testing_fixtures::TemplateFromText(templateText, "Hud/Controls", diagnostics);
		if (source == nullptr)
		{
			ADD_FAILURE() << testing_fixtures::FirstError(diagnostics);
			throw std::runtime_error("the template was refused");
		}
		return platform::core::Instantiate(*source, &gui->MainCanvas().Object().GetTransform(), false);
	}

	/// The pointer event a handler receives for pointer id at position (screen pixels).
	static platform::ui::PointerEventData Pointer(int id, platform::math::Vector2 position)
	{
		platform::ui::PointerEventData data;
		data.PointerId = id;
		data.Position = position;
		return data;
	}

	platform::math::Vector2 StickValue() const { return input.Controls().Value(StickControl); }
	/// The centre of the screen in pixels.
	platform::math::Vector2 Centre() const
	{
		const platform::core::Application& application = platform::core::Application::Current();
		return {application.ScreenWidth() * 0.5f, application.ScreenHeight() * 0.5f};
	}

	platform::core::HeadlessApp app;
	platform::ui::UISystem ui;
	platform::tween::TweenSystem tweens;
	platform::input::InputSystem input;
	std::unique_ptr<platform::input::InputActionAsset> asset;
	ZarnokGui* gui = nullptr;
	platform::ui::EventSystem* eventSystem = nullptr;
};

} // namespace Zarnok::UI::testing
