/*
 * Checks the ItemState records that ItemStateUtils builds for equipment and weapon modules against
 * a real new player's profile. The utilities are called with ids alone, so the fixture puts the
 * session's modules and definitions into the global container first. Each test then gives items
 * through the command facade, looks up their allocated ids with the session and compares the flags
 * of the returned records.
 */
#include "shell/core/ContainerHolder.h"
#include "tests/ui/meta/equipment/ProfileSession.h"
#include "ui/meta/equipment/ItemStateUtils.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Zarnok::UI::testing
{
namespace
{

class ItemStateUtilsTest : public ::testing::Test
{
protected:
	ItemStateUtilsTest()
	{
		// A fresh container keeps registrations of earlier tests out. The session member is
		// already built here, so its modules can be registered at once.
		DependencyInjectionCore::ContainerHolder::SetContainer(std::make_unique<DependencyInjectionCore::Container>());
		session.Register(DependencyInjectionCore::ContainerHolder::Container());
	}
	~ItemStateUtilsTest() override
	{
		// Runs before the session member is destroyed, so the global container no longer hands out
		// this session's modules once the session is gone.
		DependencyInjectionCore::ContainerHolder::SetContainer(std::make_unique<DependencyInjectionCore::Container>());
	}

	ProfileSession session;
};

TEST_F(ItemStateUtilsTest, EquipmentRecordsSayWhatThePlayerMayDo)
{
	ProfileSession::Give("Weapon_Pistol_Glock_Loot_1", 1);
	ProfileSession::Give("BodyArmor_Light", 1);
	// The new profile already wears a firearm; value() throws if it does not, which ends the test
	// here.
	const std::string equipped = session.Equipment().EquippedRangeWeaponId().value();
	const std::string looted = session.Newest("Weapon_Pistol_Glock_Loot_1");

	const ItemState worn = ItemStateUtils::GetEquipmentState(equipped);
	EXPECT_TRUE(worn.IsEquiped);
	EXPECT_FALSE(worn.IsEquipable);
	// A worn item may not be taken apart, whatever its definition allows.
	EXPECT_FALSE(worn.IsBreakable);
	EXPECT_EQ(worn.ItemType, ItemType::RangeWeapon);
	EXPECT_EQ(worn.Durability, 100);
	EXPECT_EQ(worn.MaxDurability, 100);

	const ItemState spare = ItemStateUtils::GetEquipmentOrModuleState(looted, "");
	EXPECT_EQ(spare.DefId, "Weapon_Pistol_Glock_Loot_1");
	EXPECT_FALSE(spare.IsEquiped);
	EXPECT_TRUE(spare.IsEquipable);
	EXPECT_TRUE(spare.IsBreakable) << "a disassembly row exists";
	EXPECT_TRUE(spare.IsNew);
	EXPECT_EQ(spare.SellPrice,
	          std::make_pair(CurrencyType::Soft, session.Defs().ItemDefDict.At("Weapon_Pistol_Glock_Loot_1")->SellPrice));

	const ItemState armour = ItemStateUtils::GetEquipmentState(session.Newest("BodyArmor_Light"));
	EXPECT_TRUE(armour.IsEquipable);
	EXPECT_FALSE(armour.IsBreakable) << "no disassembly row";

	// The two lookups treat an unknown id differently: the combined one returns a record with an
	// empty DefId, the equipment one throws.
	EXPECT_TRUE(ItemStateUtils::GetEquipmentOrModuleState("no such id", "").DefId.empty());
	EXPECT_THROW(ItemStateUtils::GetEquipmentState("no such id"), D::AssertionFailedException);
}

TEST_F(ItemStateUtilsTest, ModuleRecordsFollowTheWeaponThatHoldsThem)
{
	ProfileSession::Give("WeaponModule_MuzzleCommon", 1);
	const std::string module = session.Newest("WeaponModule_MuzzleCommon");
	const std::string pistol = session.Equipment().EquippedRangeWeaponId().value();

	const ItemState loose = ItemStateUtils::GetEquipmentOrModuleState(module, "");
	EXPECT_EQ(loose.ItemType, ItemType::WeaponModule);
	EXPECT_EQ(loose.WeaponModuleType, WeaponModuleType::Muzzle);
	EXPECT_FALSE(loose.IsEquiped);
	EXPECT_FALSE(loose.IsEquipable) << "no weapon given";
	EXPECT_FALSE(loose.IsCompatible);
	EXPECT_TRUE(loose.WeaponAllocatedId.empty());

	const auto* weapon =
		session.Equipment().GetEquipment_UNSAFE<Modules::RangeWeaponState>(pistol, Modules::SlotType::RangeWeapon);
	// Slot kinds are rolled per weapon, so the test reads the roll and derives its expectation
	// from it instead of assuming a muzzle slot.
	const auto& kinds = weapon->SlotTypes.value();
	const bool muzzleSlot = std::find(kinds.begin(), kinds.end(), WeaponModuleType::Muzzle) != kinds.end();
	const ItemState seenFromPistol = ItemStateUtils::GetModuleState(module, pistol);
	EXPECT_EQ(seenFromPistol.IsEquipable, muzzleSlot) << "the pistol takes muzzles exactly when it rolled a slot";
	EXPECT_TRUE(seenFromPistol.IsCompatible) << "an untagged muzzle fits every weapon";
	// Fitting needs a muzzle slot. The checks above hold for either roll, so just the rest is
	// skipped.
	if (!muzzleSlot)
	{
		GTEST_SKIP() << "the starting pistol rolled no muzzle slot";
	}
	SharedLogicCommand::EquipmentModule::InsertModuleInWeapon(module, pistol);
	// No weapon is passed this time, so the weapon ids in the record must come from the module's
	// own fitted state.
	const ItemState fitted = ItemStateUtils::GetModuleState(module, "");
	EXPECT_TRUE(fitted.IsEquiped);
	EXPECT_FALSE(fitted.IsBreakable);
	EXPECT_EQ(fitted.WeaponAllocatedId, pistol);
	EXPECT_EQ(fitted.WeaponDefId, "Weapon_Pistol_Glock_Shop");
}

} // namespace
} // namespace Zarnok::UI::testing
