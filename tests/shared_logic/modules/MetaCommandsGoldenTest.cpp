#include "tests/shared_logic/modules/BackendReplay.h"
#include "tests/shared_logic/modules/ScriptedSession.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

using namespace SessionScript;
namespace C = SharedLogicCommand;
using M::SlotType;
using Zarnok::CurrencyType;

struct Counts
{
	explicit Counts(ScriptedCore& played) : session(played) {}
	int32_t Soft() { return session.Module<M::CurrencyModule>().GetCurrencyCount(CurrencyType::Soft); }
	int32_t Hard() { return session.Module<M::CurrencyModule>().GetCurrencyCount(CurrencyType::Hard); }
	int32_t Of(const char* itemId) { return session.Module<M::ItemsRoutingModule>().GetItemCount(std::string(itemId)); }

	ScriptedCore& session;
};

/// Whether the module sits in some slot of the weapon.
bool Holds(ScriptedCore& session, const std::string& weapon, const std::string& module)
{
	const auto* state =
		session.Module<M::EquipmentModule>().GetEquipment_UNSAFE<M::RangeWeaponState>(weapon, SlotType::RangeWeapon);
	const auto& slots = state->EquippedModules.value();
	return std::find(slots.begin(), slots.end(), std::optional<std::string>(module)) != slots.end();
}

/// Whether the weapon rolled a module slot of the kind.
bool HasSlotOf(ScriptedCore& session, const std::string& weapon, Zarnok::WeaponModuleType kind)
{
	const auto* state =
		session.Module<M::EquipmentModule>().GetEquipment_UNSAFE<M::RangeWeaponState>(weapon, SlotType::RangeWeapon);
	const auto& kinds = state->SlotTypes.value();
	return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// Equipment, weapon modules, shop products, craft, disassembly and meta commands on the shipped data. The money
// and item counts follow from the data's prices and yields; the end state must equal the backend stand-in's replay
// of the same command bytes and the committed digest of that replay (golden/SessionDigests.txt, line
// "meta_commands", written by a run with ZARNOK_UPDATE_GOLDEN=1).
TEST(MetaCommandsGolden, EquipmentShopCraftAndDisassemblyScript)
{
	ScriptedCore session(ScriptProfile(), ShippedDefinitions(), false);
	Counts counts(session);
	ASSERT_EQ(counts.Soft(), 1000);
	ASSERT_EQ(counts.Hard(), 10);
	const std::string pistol = NewestOwned(session, "Weapon_Pistol_Glock_Shop");
	const std::string knife = NewestOwned(session, "Melee_Knife");
	C::EquipmentModule::EquipItemInSlot(pistol, SlotType::RangeWeapon);
	C::EquipmentModule::EquipItemInSlot(knife, SlotType::MeleeWeapon);
	C::EquipmentModule::EquipItemInSlot(NewestOwned(session, "Backpack_Bag"), SlotType::Backpack);

	// Two modules at 400 soft and 5 hard each, their buffs rolled on creation.
	C::ShopModule::PurchaseShopProduct(std::optional<std::string>("Product_MuzzleCommon"));
	C::ShopModule::PurchaseShopProduct(std::optional<std::string>("Product_ScopeCommon"));
	EXPECT_EQ(counts.Soft(), 200);
	EXPECT_EQ(counts.Hard(), 0);
	C::ShopModule::PurchaseShopProduct(std::optional<std::string>("Product_MagazineUncommon")); // 5 hard short
	EXPECT_EQ(counts.Of("WeaponModule_MagazineUncommon"), 0);
	const std::string muzzle = NewestOwned(session, "WeaponModule_MuzzleCommon");
	const std::string scope = NewestOwned(session, "WeaponModule_ScopeCommon");

	// A module goes into the pistol only where it rolled a slot of the module's kind.
	C::EquipmentModule::InsertModuleInWeapon(muzzle, pistol);
	C::EquipmentModule::InsertModuleInWeapon(scope, pistol);
	const bool muzzleSlot = HasSlotOf(session, pistol, Zarnok::WeaponModuleType::Muzzle);
	EXPECT_EQ(Holds(session, pistol, muzzle), muzzleSlot);
	EXPECT_EQ(Holds(session, pistol, scope), HasSlotOf(session, pistol, Zarnok::WeaponModuleType::Scope));
	C::EquipmentModule::TakeOutModuleFromWeapon(muzzle);
	EXPECT_FALSE(Holds(session, pistol, muzzle));
	const auto* weapon =
		session.Module<M::EquipmentModule>().GetEquipment_UNSAFE<M::RangeWeaponState>(pistol, SlotType::RangeWeapon);
	const int32_t muzzleIndex = static_cast<int32_t>(
		std::find(weapon->SlotTypes->begin(), weapon->SlotTypes->end(), Zarnok::WeaponModuleType::Muzzle) -
		weapon->SlotTypes->begin());
	if (muzzleSlot)
	{
		C::EquipmentModule::EquipRangeWeaponModule(muzzle, pistol, muzzleIndex);
		EXPECT_EQ((*weapon->EquippedModules)[muzzleIndex], muzzle);
		C::EquipmentModule::UnequipRangeWeaponModule(muzzle, pistol, muzzleIndex);
		EXPECT_FALSE(Holds(session, pistol, muzzle));
	}

	// An equipped item is not sold; an unequipped knife brings its 60 soft.
	C::EquipmentModule::SellItem(pistol);
	EXPECT_EQ(counts.Of("Weapon_Pistol_Glock_Shop"), 1);
	C::EquipmentModule::UnequipSlot(SlotType::MeleeWeapon);
	C::EquipmentModule::SellItem(knife);
	EXPECT_EQ(counts.Of("Melee_Knife"), 0);
	EXPECT_EQ(counts.Soft(), 260);

	// An aid kit bought for 150 and sold back for 150; one crafted from two scraps for 50.
	C::ShopModule::PurchaseShopProduct(std::optional<std::string>("Product_AidKit"));
	C::ShopModule::SellShopProduct(std::optional<std::string>("Product_AidKit"));
	C::ItemsRoutingModule::TryAddItem(M::ItemData{"Material_MetalScrap", 2});
	C::CraftModule::CraftItem(std::optional<std::string>("Supply_AidKit"));
	EXPECT_EQ(counts.Of("Supply_AidKit"), 3);
	EXPECT_EQ(counts.Of("Material_MetalScrap"), 0);
	EXPECT_EQ(counts.Soft(), 210);

	// A random yield (1-2 parts, 2-4 scraps), then a free maximum yield (2 parts, 4 scraps) that counts an attempt.
	C::ItemsRoutingModule::TryAddItem(M::ItemData{"Weapon_Pistol_Glock_Loot_1", 1});
	C::DisassemblingModule::DisassembleItem(NewestOwned(session, "Weapon_Pistol_Glock_Loot_1"),
	                                        std::optional<std::string>("Weapon_Pistol_Glock_Loot_1"), false);
	const int32_t parts = counts.Of("Material_PistolPart");
	const int32_t scraps = counts.Of("Material_MetalScrap");
	EXPECT_TRUE(parts >= 1 && parts <= 2) << parts;
	EXPECT_TRUE(scraps >= 2 && scraps <= 4) << scraps;
	C::ItemsRoutingModule::TryAddItem(M::ItemData{"Weapon_Pistol_Glock_Loot_1", 1});
	C::DisassemblingModule::DisassembleItem(NewestOwned(session, "Weapon_Pistol_Glock_Loot_1"),
	                                        std::optional<std::string>("Weapon_Pistol_Glock_Loot_1"), true);
	EXPECT_EQ(counts.Of("Weapon_Pistol_Glock_Loot_1"), 0);
	EXPECT_EQ(counts.Of("Material_PistolPart"), parts + 2);
	EXPECT_EQ(counts.Of("Material_MetalScrap"), scraps + 4);
	EXPECT_EQ(counts.Hard(), 0);

	// One attempt more; lowering the counter is a debug-only rule, so the release core keeps it.
	C::MetaModule::IncreaseDisassembleAttempts();
	C::MetaModule::DecreaseDisassembleAttempts();
	EXPECT_EQ(session.Module<M::MetaModule>().FreeDisassembleAttemptsLeft(), 0);

	// A module sold from a weapon leaves no id behind in it.
	const bool scopeWasIn = Holds(session, pistol, scope);
	C::EquipmentModule::SellItem(scope);
	EXPECT_EQ(counts.Of("WeaponModule_ScopeCommon"), 0);
	EXPECT_FALSE(Holds(session, pistol, scope)) << "was in the weapon: " << scopeWasIn;
	EXPECT_EQ(counts.Soft(), 250);
	EXPECT_EQ(session.Module<M::EquipmentModule>().GetEquippedEquipmentId(SlotType::RangeWeapon), pistol);

	const std::vector<Command>& commands = session.executor.Commands;
	const BackendReplay backend =
		ReplayOnBackend(commands, ScriptProfile(), ShippedDefinitions(), false, session.core.GetStateControlHash());
	ASSERT_EQ(backend.Refusal, "");
	EXPECT_EQ(backend.Failures, "");
	EXPECT_EQ(backend.Core->SerializedState(), session.core.SerializedState());
	const SessionDigest replayed = DigestOf("meta_commands", commands.size(), *backend.Core);
	EXPECT_EQ(DigestOf("meta_commands", commands.size(), session.core), replayed);
	if (UpdatingGolden())
	{
		WriteGoldenDigest(replayed);
		GTEST_SKIP() << "wrote " << ToText(replayed);
	}
	const std::optional<SessionDigest> golden = GoldenDigest("meta_commands");
	ASSERT_TRUE(golden.has_value()) << "no golden digest; got " << ToText(replayed);
	EXPECT_EQ(*golden, replayed) << ToText(replayed);
}

// A shop product of a single weapon or module cannot be sold back by definition id: the sale is refused, the item
// stays and no currency comes back.
TEST(WeaponItemsInProducts, SingleItemProductSaleIsRefused)
{
	struct Case
	{
		const char* Product;
		const char* Item;
	};
	for (const Case& item : {Case{"Product_Pistol_Glock", "Weapon_Pistol_Glock_Shop"},
	                         Case{"Product_Rifle_AK-47", "Weapon_Rifle_AK-47_Shop"},
	                         Case{"Product_MuzzleCommon", "WeaponModule_MuzzleCommon"}})
	{
		SCOPED_TRACE(item.Product);
		ScriptedCore session(ScriptProfile(), ShippedDefinitions(), false);
		Counts counts(session);
		C::CurrencyModule::AddCurrency(CurrencyType::Soft, 5000);
		C::CurrencyModule::AddCurrency(CurrencyType::Hard, 50);
		const int32_t owned = counts.Of(item.Item);
		C::ShopModule::PurchaseShopProduct(std::optional<std::string>(item.Product));
		ASSERT_EQ(counts.Of(item.Item), owned + 1);
		const auto before = ModuleStates(session.core);

		C::ShopModule::SellShopProduct(std::optional<std::string>(item.Product));
		EXPECT_EQ(ModuleStates(session.core), before);
		EXPECT_EQ(counts.Of(item.Item), owned + 1);
	}
}

// A recipe that names a weapon among its ingredients is refused whole: the weapon cannot be taken away by
// definition id, so neither the price nor the other ingredients go, and nothing is crafted.
TEST(WeaponItemsInProducts, WeaponAsCraftIngredientRefusesTheCraft)
{
	Zarnok::Definitions defs = ShippedDefinitions();
	defs.CraftDefs.push_back({"Melee_Bat", "Recipe_Melee_Bat", 20});
	defs.ProductComponentDefs.push_back({"Recipe_Melee_Bat", "Weapon_Pistol_Glock_Shop", 1, 1});
	defs.ProductComponentDefs.push_back({"Recipe_Melee_Bat", "Material_MetalScrap", 1, 1});
	defs.OnAfterDeserialize();
	ScriptedCore session(ScriptProfile(), std::move(defs), false);
	Counts counts(session);
	C::ItemsRoutingModule::TryAddItem(M::ItemData{"Material_MetalScrap", 1});
	ASSERT_TRUE(session.Module<M::CraftModule>().CanCraftItem("Melee_Bat"));
	const auto before = ModuleStates(session.core);

	C::CraftModule::CraftItem(std::optional<std::string>("Melee_Bat"));
	EXPECT_EQ(ModuleStates(session.core), before);
	EXPECT_EQ(counts.Of("Melee_Bat"), 0);
	EXPECT_EQ(counts.Of("Weapon_Pistol_Glock_Shop"), 1);
	EXPECT_EQ(counts.Of("Material_MetalScrap"), 1);
	EXPECT_EQ(counts.Soft(), 1000);
}

} // namespace
