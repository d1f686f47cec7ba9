/*
 * Gives a player items through the module commands and checks that the badges count the unseen
 * ones, follow later changes and hide at zero. A session holds the equipment module, the root
 * container hands it to the badges, and each badge writes its count into a text label that is also
 * the object it shows or hides. The container has to be filled before a badge is made, and the app
 * must be destroyed before the session.
 */
#include "ui/meta/BadgeCounters.h"

#include "platform/core/HeadlessApp.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"
#include "shared_logic/modules/EquipmentModule.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "tests/shared_logic/modules/ModulesTestCore.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace Zarnok::UI
{
namespace
{

using namespace ModulesTest;
namespace C = SharedLogicCommand;

/// The sample data with two body armours and a muzzle module.
Zarnok::Definitions BadgeDefinitions()
{
	Zarnok::Definitions defs = SampleDefinitions();
	defs.ItemDefs.push_back(Item("Armor_Vest", ItemType::BodyArmor));
	defs.ItemDefs.push_back(Item("Armor_Plate", ItemType::BodyArmor));
	defs.ItemDefs.push_back(Item("Module_Muzzle", ItemType::WeaponModule));
	// A body armour needs an entry in two lists under the same id: the general item and the armour
	// definition. The muzzle module is entered twice in the same way.
	for (const char* armour : {"Armor_Vest", "Armor_Plate"})
	{
		Zarnok::BodyArmorDef def;
		def.Id = armour;
		defs.BodyArmorDefs.push_back(def);
	}
	defs.WeaponModuleDefs.push_back(Zarnok::WeaponModuleDef{"Module_Muzzle", "", {}, WeaponModuleType::Muzzle});
	// These definitions are put together in code, so the step that follows deserializing is called
	// by hand, once the lists are filled.
	defs.OnAfterDeserialize();
	return defs;
}

/// A session whose equipment module the root container serves, and badges with a count label.
class BadgeCountersTest : public ::testing::Test
{
protected:
	BadgeCountersTest()
	{
		// The session is a member and thus already built when this body runs, so its modules can
		// be registered in the new container straight away.
		DependencyInjectionCore::ContainerHolder::SetContainer(std::make_unique<DependencyInjectionCore::Container>());
		DependencyInjectionCore::ContainerHolder::Container().IgnoreResolveErrors = true;
		session.core.RegisterModulesInContainer(DependencyInjectionCore::ContainerHolder::Container(), keeper);
	}
	~BadgeCountersTest() override
	{
		// This body runs before the members are destroyed, so the global container lets go of the
		// session's modules while they still live, and the next test inherits none of them.
		DependencyInjectionCore::ContainerHolder::SetContainer(std::make_unique<DependencyInjectionCore::Container>());
	}

	template <class Badge>
	Badge& MakeBadge(platform::ui::Text*& label)
	{
		platform::core::SceneObject& object = platform::core::SceneObject::Create("Badge");
		label = &platform::core::SceneObject::Create("Count", &object).AddComponent<platform::ui::Text>();
		// The object stays inactive while the badge is added and wired. Activating it afterwards
		// enables the badge with its label and crumb objects already in place.
		object.SetActive(false);
		Badge& badge = object.AddComponent<Badge>();
		badge.SetCrumbsCount(label);
		// The label's own object is the one to show or hide, which is why the tests read the
		// badge's visibility from the label.
		badge.SetCrumbObjects({&label->Object()});
		object.SetActive(true);
		return badge;
	}

	void Gain(const char* id) { C::ItemsRoutingModule::TryAddItem(M::ItemData{id, 1}); }

	// Declared before the app, so that the badges the app destroys unsubscribe from modules that still live.
	std::shared_ptr<const void> keeper = std::make_shared<int>(0);
	Session session{ProfileOf({0x12, 0x34, 0x56, 0x78}), BadgeDefinitions()};
	platform::core::HeadlessApp app;
};

TEST_F(BadgeCountersTest, EquipmentBadgesCountUnseenItemsAndFollowTheModulesEvents)
{
	platform::ui::Text* equipmentCount = nullptr;
	platform::ui::Text* modulesCount = nullptr;
	EquipmentCrumb& equipment = MakeBadge<EquipmentCrumb>(equipmentCount);
	MakeBadge<WeaponModulesCrumb>(modulesCount);
	EXPECT_FALSE(equipmentCount->Object().ActiveSelf()) << "nothing new yet";

	Gain("Armor_Vest");
	Gain("Armor_Plate");
	Gain("Module_Muzzle");
	EXPECT_TRUE(equipmentCount->Object().ActiveSelf());
	EXPECT_EQ(equipmentCount->GetText(), "3") << "two armours and a module";
	EXPECT_EQ(modulesCount->GetText(), "1");

	// A disabled badge misses events and recounts when enabled again.
	equipment.Object().SetActive(false);
	// A copy of the list, because the loops below mark its items as seen and must not walk the
	// module's own list while it changes.
	const std::vector<std::optional<std::string>> unseen = *session.Module<M::EquipmentModule>().State.unseenItems;
	ASSERT_EQ(unseen.size(), 3u);
	// The unseen list holds ids without their kind, so an item counts as a module when the weapon
	// module lookup finds it.
	const auto isModule = [this](const std::optional<std::string>& id)
	{ return session.Module<M::EquipmentModule>().GetWeaponModule_UNSAFE(id) != nullptr; };
	for (const std::optional<std::string>& id : unseen)
	{
		if (!isModule(id))
		{
			C::EquipmentModule::SetItemSeen(id);
		}
	}
	// Both armours are seen by now, but the disabled badge got no event and its label keeps the
	// old text. Enabling recounts: 3 - 2 = 1.
	EXPECT_EQ(equipmentCount->GetText(), "3");
	equipment.Object().SetActive(true);
	EXPECT_EQ(equipmentCount->GetText(), "1") << "the module stays unseen";
	// Both badges are enabled for this pass, so the event alone takes each from 1 to 0.
	for (const std::optional<std::string>& id : unseen)
	{
		if (isModule(id))
		{
			C::EquipmentModule::SetItemSeen(id);
		}
	}
	EXPECT_FALSE(equipmentCount->Object().ActiveSelf()) << "everything seen hides the badge";
	EXPECT_FALSE(modulesCount->Object().ActiveSelf());
}

TEST_F(BadgeCountersTest, ABadgeWithoutItsModuleShowsNothing)
{
	// Replaces the container the fixture filled before the badge exists, so the badge finds no
	// module. The new container needs its own flag to let the failed lookup pass.
	DependencyInjectionCore::ContainerHolder::SetContainer(std::make_unique<DependencyInjectionCore::Container>());
	DependencyInjectionCore::ContainerHolder::Container().IgnoreResolveErrors = true;
	platform::ui::Text* count = nullptr;
	EquipmentCrumb& badge = MakeBadge<EquipmentCrumb>(count);
	Gain("Armor_Vest");
	// Called directly, since without the module no event would reach the badge: counting has to
	// cope with the missing module too.
	badge.ShowCrumbs();
	EXPECT_FALSE(count->Object().ActiveSelf());
}

} // namespace
} // namespace Zarnok::UI
