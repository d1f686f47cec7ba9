#pragma once

#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"
#include "shared_logic/engine/LocalizeText.h"
#include "tests/ui/meta/MetaTestSupport.h"
#include "tests/ui/meta/equipment/ProfileSession.h"
#include "shell/ContainerExtensions.h"
#include "ui/meta/ModulesTypesDesignContainer.h"
#include "ui/meta/NewButton.h"
#include "ui/meta/equipment/EquipmentScreen.h"
#include "ui/meta/equipment/EquipmentScreenItem.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace Zarnok::UI::testing
{

/// The meta fixture with the shipped templates of the equipment screens over a new player's profile that also owns a
/// light body armour, a looted pistol and a muzzle module (the facade log starts empty after that), and the shipped
/// design of the module kinds.
class EquipmentFixture : public MetaFixture
{
protected:
	/// patch (may be empty) changes the shipped definitions first.
	explicit EquipmentFixture(const std::function<void(Zarnok::Definitions&)>& patch = {}) : session(patch)
	{
		EquipmentScreen::RegisterTypes();
		NewButton::RegisterTypes();
		TavrikLib::Localization::LocalizeText::RegisterTypes();
		const char* source = std::getenv("ZARNOK_SOURCE_DIR");
		for (const char* name : {"CraftScreen.json", "DisassembleScreen.json", "EquipmentScreen.json",
		                          "EquipmentScreenModulesOverlay.json", "EquipmentModulesOverlay.json"})
		{
			std::filesystem::copy_file(std::filesystem::path(source != nullptr ? source : ".") / "data" / "Screens" /
			                               name,
			                           scratch.Path() / "Screens" / name, std::filesystem::copy_options::overwrite_existing);
		}
		const std::filesystem::path singleton = scratch.Path() / "Singleton";
		std::filesystem::create_directories(singleton);
		std::filesystem::copy_file(std::filesystem::path(source != nullptr ? source : ".") / "data" / "Singleton" /
		                               "ModulesTypesDesignContainer.json",
		                           singleton / "ModulesTypesDesignContainer.json",
		                           std::filesystem::copy_options::overwrite_existing);
		ModulesTypesDesignContainer::RegisterTypes();
		auto& container = DependencyInjectionCore::ContainerHolder::Container();
		DependencyInjection::ContainerExtensions::RegisterConfigAsset<ModulesTypesDesignContainer>(container);
		session.Register(container);
		container.RegisterInstance<IGui>(std::shared_ptr<IGui>(std::shared_ptr<IGui>{}, static_cast<IGui*>(gui)));
		ProfileSession::Give("BodyArmor_Light", 1);
		ProfileSession::Give("Weapon_Pistol_Glock_Loot_1", 1);
		ProfileSession::Give("WeaponModule_MuzzleCommon", 1);
		session.Clear();
	}

	EquipmentScreen* Screen() const { return dynamic_cast<EquipmentScreen*>(gui->Find("EquipmentScreen")); }
	/// Shows the screen in show-all mode.
	EquipmentScreen& OpenAll()
	{
		flow->GoToEquipment();
		EquipmentScreen* screen = Screen();
		EXPECT_NE(screen, nullptr);
		return *screen;
	}
	/// Taps the list entry of the id on a list of EquipmentScreenItem entries.
	template <class List>
	static void Tap(const List& list, const std::string& allocatedId)
	{
		EquipmentScreenItem* entry = list.Item(allocatedId);
		ASSERT_NE(entry, nullptr) << allocatedId;
		platform::ui::PointerEventData click;
		entry->OnPointerClick(click);
	}
	static std::string Label(const NewButton& button)
	{
		const auto* text = button.Object().GetComponentInChildren<platform::ui::Text>(true);
		return text != nullptr ? std::string(text->GetText()) : "";
	}
	static bool Shown(const NewButton& button) { return button.Object().ActiveSelf(); }

	ProfileSession session;
};

} // namespace Zarnok::UI::testing
