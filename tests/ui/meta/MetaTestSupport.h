/*
 * Shared support for tests of the meta screens: small fakes for screens, texts and the scene
 * switcher, and a fixture that wires them together. MetaFixture writes templates into the scratch
 * folder, starts a fresh root container, builds Messages and FlowController on the same GUI, and
 * registers the services for screens to resolve. Its destructor resets the global state, since the
 * container and the template override outlive a single test.
 */
#pragma once

#include "platform/core/DocumentTypes.h"
#include "shared_logic/engine/definitions/ILocalization.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "tests/ui/framework/GuiTestSupport.h"
#include "ui/framework/GenericRichMessageBoxScreen.h"
#include "ui/meta/AScreen.h"
#include "ui/meta/FlowController.h"
#include "ui/meta/IAppManager.h"
#include "ui/meta/Messages.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Zarnok::UI::testing
{

/// A screen that counts its builds.
class CountingScreen final : public AScreen
{
public:
	int builds = 0;
	void Build() override
	{
		// The base build runs first, so a build that throws there is not counted.
		AScreen::Build();
		++builds;
	}
};

/// Texts are their keys; the locale changes on request.
class KeyLocalization final : public TavrikLib::Localization::ILocalization
{
public:
	const std::string& CurrentLocale() const override { return locale; }
	void SetCurrentLocale(std::string_view value) override
	{
		// Setting the current locale again raises nothing. On a change the field is assigned
		// before the event, so listeners that read CurrentLocale() already get the new value.
		if (value != locale)
		{
			locale = value;
			OnChangeLocale.Raise();
		}
	}
	platform::core::SystemLanguage CurrentLanguage() const override { return {}; }
	const std::vector<std::string>& Languages() const override { return languages; }
	std::string Get(std::string_view key) const override { return std::string(key); }
	std::string Format(std::string_view key, std::span<const platform::runtime::FormatArg> /*args*/) const override
	{
		return std::string(key);
	}

private:
	std::string locale = "en_US";
	std::vector<std::string> languages{"en_US", "ru_RU"};
};

/// Records what the screens ask of the scene switcher.
class FakeAppManager final : public IAppManager
{
public:
	// Tests set the two flags to choose what the screens are told, and read the two counters to
	// see how often a scene change was requested; no scene is really changed.
	bool inBattle = false;
	bool raidOver = false;
	int metaLoads = 0;
	int raidsLeft = 0;
	bool IsInBattle() const override { return inBattle; }
	bool IsRaidOver() const override { return raidOver; }
	void GoToMeta() override { ++metaLoads; }
	void LeaveRaid() override { ++raidsLeft; }
};

/// The GUI fixture with the shipped message box, a template (a CountingScreen) for every screen the navigation
/// names, and the screens' services in the root container.
class MetaFixture : public GuiFixture
{
protected:
	MetaFixture()
	{
		// A function-local static runs its initialiser once per process, while this constructor
		// runs for each test, so the component type is registered a single time.
		static const bool registered = []
		{
			platform::core::DocumentTypes::RegisterComponent<CountingScreen>("CountingScreen",
			                                                                 "Zarnok.UI.CountingScreen");
			return true;
		}();
		(void)registered;
		const char* source = std::getenv("ZARNOK_SOURCE_DIR");
		std::filesystem::copy_file(std::filesystem::path(source != nullptr ? source : ".") / "data" / "Screens" /
		                               "GenericRichMessageBoxScreen.json",
		                           scratch.Path() / "Screens" / "GenericRichMessageBoxScreen.json");
		// This is static state, so it would leak into later tests if the destructor did not clear
		// it.
		GenericRichMessageBoxScreen::DefaultTemplateOverride = "GenericRichMessageBoxScreen";
		for (const char* name : ScreenNames)
		{
			WriteTemplate(name, "CountingScreen");
		}
		// The new container must be in place before the registrations below, which go to whichever
		// container is current.
		DependencyInjectionCore::ContainerHolder::SetContainer(std::make_unique<DependencyInjectionCore::Container>());
		auto& container = DependencyInjectionCore::ContainerHolder::Container();
		container.IgnoreResolveErrors = true;
		// The aliasing constructor with an empty owner gives a shared_ptr that points at the
		// fixture's GUI without owning it. Dropping the last copy deletes nothing, but no copy may
		// be used after the GUI is gone.
		std::shared_ptr<IGui> guiService(std::shared_ptr<IGui>{}, static_cast<IGui*>(gui));
		// Created before the flow controller's SetServices, which is handed this pointer.
		messages = std::make_shared<Messages>(guiService, localization);
		flow = &platform::core::SceneObject::CreatePersistent("FlowController").AddComponent<FlowController>();
		flow->SetServices(guiService, appManager, messages);
		container.RegisterInstance<TavrikLib::Localization::ILocalization, KeyLocalization>(localization);
		container.RegisterInstance<FlowController>(platform::core::Handle<FlowController>(flow));
		container.RegisterInstance<IAppManager, FakeAppManager>(appManager);
		container.RegisterInstance<Messages>(messages);
	}
	~MetaFixture() override
	{
		// Clears the override and swaps in an empty container, so the next test does not resolve
		// services of this fixture. The body runs before the members are destroyed, so
		// localization, appManager and messages still exist while the old container goes away.
		GenericRichMessageBoxScreen::DefaultTemplateOverride.clear();
		DependencyInjectionCore::ContainerHolder::SetContainer(std::make_unique<DependencyInjectionCore::Container>());
	}

	/// The layer of the named screen while it is shown; null when hidden or not open.
	const GuiScreenType* LayerOf(std::string_view name) const
	{
		for (const ZarnokGui::GuiScreenData& record : gui->Screens())
		{
			// A record can outlast its object or belong to a hidden screen, so both the object and
			// its active flag are checked. The returned pointer is meant for comparison by
			// address, as with &GuiScreenType::Dialog.
			if (record.Name == name && record.ScreenObject.Get() != nullptr && record.ScreenObject->ActiveSelf())
			{
				return record.Type;
			}
		}
		return nullptr;
	}
	// Unlike LayerOf, this does not look at the active flag, so a screen that is hidden but still
	// held by the GUI counts as open.
	bool IsOpen(std::string_view name) const { return gui->Find(name) != nullptr; }
	std::string TopScreenName() const
	{
		const platform::core::Component* top = gui->TopScreen();
		return top != nullptr ? top->Object().Name() : "";
	}
	// Empty while the flow controller has no current state.
	std::string StateName() const
	{
		return flow->Current() != nullptr ? std::string(flow->Current()->Name()) : "";
	}

	// Each name gets a CountingScreen template in the constructor. A fixture that wants the
	// shipped template of one of these screens has to overwrite the file, and a newly added screen
	// must be listed here before the flow can open it from a template.
	static constexpr const char* ScreenNames[] = {
		"BestiaryScreen", "CameraTuningOverlay", "ControlsOverlay", "CraftScreen", "CurrencyOverlay",
		"DailyActivitiesScreen", "DebugMatchmakingWindow", "DisassembleScreen", "EndgameScreen", "EquipmentScreen",
		"EquipmentScreenModulesOverlay", "FakeAdsOverlay", "GameplayCheatsOverlay", "GameplayNotificationsOverlay",
		"GenericLoadingWindow", "HUDMarkersOverlay", "InventoryOverlay", "MainMenuScreen", "MatchmakingScreen",
		"MaterialsOverlay", "MercsShopScreen", "MetaCheatsScreen", "MetaSettingsScreen", "ObjectivesOverlay",
		"PremiumShopScreen", "QuestScreen", "RankRewardsScreen", "RateUsWindow", "SceneLoadingWindow",
		"SettingsOverlay", "ShootingTuningOverlay", "ShopScreen", "SpectatorOverlay", "SummaryOverlay",
		"UserProfileScreen", "UserRankWidget"};

	std::shared_ptr<KeyLocalization> localization = std::make_shared<KeyLocalization>();
	std::shared_ptr<FakeAppManager> appManager = std::make_shared<FakeAppManager>();
	std::shared_ptr<Messages> messages;
	// Not owned: the component lives on a persistent scene object created in the constructor.
	FlowController* flow = nullptr;
};

} // namespace Zarnok::UI::testing
