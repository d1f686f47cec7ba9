#pragma once

#include "platform/core/SceneObject.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "tests/fixtures/ui/ProfileWorld.h"
#include "tests/ui/framework/GuiTestSupport.h"
#include "ui/framework/RecordingGui.h"
#include "ui/meta/FlowController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>

namespace Zarnok::UI::testing
{

/// One meta screen from its shipped template over a new player's profile, opened and closed through the flow
/// controller; the main menu and its overlays are test screens. The profile's core runs development commands when
/// allowDevelopment is set (as a development build's does), so tests can hand out items and points.
class ProfileScreenFixture : public GuiFixture
{
protected:
	/// templateName: the shipped template "Screens/<templateName>" copied in; dataFolders: shipped folders copied in
	/// with their subfolders.
	ProfileScreenFixture(std::string templateName, std::initializer_list<const char*> dataFolders,
	                     bool allowDevelopment)
		: world(allowDevelopment)
		, screenName(std::move(templateName))
	{
		std::filesystem::copy_file(SourceRoot() / "data" / "Screens" / (screenName + ".json"),
		                           scratch.Path() / "Screens" / (screenName + ".json"));
		for (const char* folder : dataFolders)
		{
			std::filesystem::copy(SourceRoot() / "data" / folder, scratch.Path() / folder,
			                      std::filesystem::copy_options::recursive);
		}
		for (const char* menu : {"MainMenuScreen", "CurrencyOverlay", "UserRankWidget"})
		{
			WriteTemplate(menu, "TestScreen");
		}
		DependencyInjectionCore::ContainerHolder::SetContainer(std::make_unique<DependencyInjectionCore::Container>());
		DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
		container.IgnoreResolveErrors = true;
		world.Register(container, std::make_shared<RecordingGui>());
		flow = &platform::core::SceneObject::CreatePersistent("FlowController").AddComponent<FlowController>();
		flow->SetServices(std::shared_ptr<IGui>(std::shared_ptr<IGui>{}, static_cast<IGui*>(gui)), nullptr, nullptr);
		container.RegisterInstance<FlowController>(platform::core::Handle<FlowController>(flow));
	}
	~ProfileScreenFixture() override
	{
		DependencyInjectionCore::ContainerHolder::SetContainer(std::make_unique<DependencyInjectionCore::Container>());
	}

	/// Goes to the screen through the flow controller's goTo; a failure of the test when it is not shown.
	template <class TScreen>
	TScreen& OpenWith(void (FlowController::*goTo)())
	{
		(flow->*goTo)();
		auto* shown = dynamic_cast<TScreen*>(gui->Find(screenName));
		EXPECT_NE(shown, nullptr) << screenName;
		return *shown;
	}
	/// Back to the main menu, the screen hidden once it has faded out.
	void Close()
	{
		flow->GoBack();
		for (int frame = 0; frame < 120 && gui->Find(screenName)->Object().ActiveSelf(); ++frame)
		{
			app.Step();
		}
		ASSERT_FALSE(gui->Find(screenName)->Object().ActiveSelf());
	}

	ProfileWorld world;
	FlowController* flow = nullptr;

private:
	std::string screenName;
};

} // namespace Zarnok::UI::testing
