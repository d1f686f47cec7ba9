#pragma once

#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"
#include "shared_logic/engine/localize_text/LocalizeText.h"
#include "shell/core/ContainerExtensions.h"
#include "tests/ui/meta/MetaTestSupport.h"
#include "tests/ui/meta/equipment/ProfileSession.h"
#include "ui/meta/ModulesTypesDesignContainer.h"
#include "ui/meta/NewButton.h"
#include "ui/meta/equipment/EquipmentScreen.h"
#include "ui/meta/equipment/EquipmentScreenItem.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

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

/// The equipment fixture with an assault rifle (four slots: one of each kind) and a stock that fits it by tags.
class RifleFixture : public EquipmentFixture
{
protected:
	explicit RifleFixture(const std::function<void(Zarnok::Definitions&)>& patch = {}) : EquipmentFixture(patch)
	{
		ProfileSession::Give("Weapon_Rifle_AK-47_Shop", 1);
		ProfileSession::Give("WeaponModule_StockCommon", 1);
		rifle = session.Newest("Weapon_Rifle_AK-47_Shop");
		stock = session.Newest("WeaponModule_StockCommon");
		session.Clear();
	}

	/// A definitions patch: the modules of the kinds which accepts get the compatibility tags.
	static std::function<void(Zarnok::Definitions&)> Retag(std::function<bool(Zarnok::WeaponModuleType)> which,
	                                                       std::vector<std::string> tags)
	{
		return [which = std::move(which), tags = std::move(tags)](Zarnok::Definitions& defs)
		{
			for (Zarnok::WeaponModuleDef& module : defs.WeaponModuleDefs)
			{
				if (which(module.Type))
				{
					module.CompatibilityTags = tags;
				}
			}
		};
	}
	/// A fit or take-out command names the module, the weapon and the slot.
	template <class Command>
	static void ExpectModuleCommand(const Command& command, const std::string& module, const std::string& weapon,
	                                int32_t slot)
	{
		EXPECT_EQ(command.moduleAllocatedId, module);
		EXPECT_EQ(command.weaponAllocatedId, weapon);
		EXPECT_EQ(command.slotIndex, slot);
	}
	/// The weapon's first slot of the kind; -1 when it has none.
	int32_t SlotOf(const std::string& weapon, Zarnok::WeaponModuleType type) const
	{
		const auto& kinds = session.Equipment()
		                        .GetEquipment_UNSAFE<Modules::RangeWeaponState>(weapon, Modules::SlotType::RangeWeapon)
		                        ->SlotTypes.value();
		const auto found = std::find(kinds.begin(), kinds.end(), type);
		return found == kinds.end() ? -1 : static_cast<int32_t>(found - kinds.begin());
	}

	std::string rifle;
	std::string stock;
};

} // namespace Zarnok::UI::testing
