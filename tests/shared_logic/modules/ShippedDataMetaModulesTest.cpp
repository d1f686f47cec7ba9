/*
 * Runs real commands against the design data loaded from disk, so that a data change which breaks
 * the radiation, bestiary, daily reward or weapon module flow is caught here. Each test loads the
 * definitions, builds a session on them and then compares what the modules report with fixed
 * numbers or with the tables themselves. The commands within the first test build on each other:
 * the session clock gives the radiation times, and the added item completes the bestiary entry.
 */
#include "shared_logic/engine/definitions/DefinitionsUtils.h"
#include "tests/shared_logic/modules/ModulesTestCore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>

namespace
{

using namespace ModulesTest;
namespace C = SharedLogicCommand;
// One unit is 100 ns: 60 s * 10,000,000 units per second.
constexpr int64_t Minute = 600'000'000;

/// The shipped design data without its start items, so that the item counts below start from zero.
Zarnok::Definitions ShippedDefinitions()
{
	// Without the variable the path is relative to the working directory, so the test must then be
	// started from the source root.
	const char* root = std::getenv("ZARNOK_SOURCE_DIR");
	Zarnok::Definitions defs = TavrikLib::SharedLogic::DefinitionsUtils::LoadFolder(
		std::filesystem::path(root != nullptr ? root : ".") / "data" / "Definitions");
	defs.StartItemDefs.clear();
	return defs;
}

TEST(ShippedDataMetaModules, RadiationBestiaryAndDailyRewardCommandsSucceed)
{
	Session session(ProfileOf({0x12, 0x34, 0x56, 0x78}), ShippedDefinitions());
	const int64_t start = session.executor.Timestamp;

	C::RadiationModule::EnterRadiationZone(start, std::optional<std::string>("Map_Factory"));
	C::RadiationModule::GetOutRadiationZone(start + Minute);
	C::RadiationModule::RadiationCheck(start + 4 * Minute);
	EXPECT_EQ(session.Module<M::RadiationModule>().RadiationValue(), 2);

	C::ItemsRoutingModule::TryAddItem(M::ItemData{"MonsterPart_MutantHeart", 2});
	auto& bestiary = session.Module<M::BestiaryModule>();
	EXPECT_TRUE(bestiary.AllPartsCollected("Unit_Mutant"));
	EXPECT_EQ(bestiary.GetExploredMonsters(), (std::vector<std::string>{"Unit_Mutant"}));
	C::BestiaryModule::SetItemSeen(std::optional<std::string>("Unit_Mutant"));
	EXPECT_FALSE(bestiary.IsNew("Unit_Mutant"));

	C::DailyRewardsModule::TryUnlockTodaysReward();
	C::DailyRewardsModule::TryClaimReward(0);
	EXPECT_EQ(session.Module<M::DailyRewardsModule>().GetRewardState(0), M::DailyRewardState::Claimed);
	// With the start items cleared, all 200 must come from the commands of this test.
	EXPECT_EQ(session.Module<M::CurrencyModule>().GetCurrencyCount(Zarnok::CurrencyType::Soft), 200);
	// Seven commands ran: three for radiation, one item add, one bestiary and two daily reward
	// commands. Adding a command above changes this number.
	EXPECT_EQ(session.core.CommandSerialNumber(), 7);
}

TEST(ShippedDataMetaModules, EveryKindOfModuleFitsSomeWeaponThatRollsItsSlot)
{
	// The tables are loaded twice: this copy serves the lookups below, the other is handed to the
	// session.
	const Zarnok::Definitions defs = ShippedDefinitions();
	Session session(ProfileOf({0x12, 0x34, 0x56, 0x78}), ShippedDefinitions());
	auto& equipment = session.Module<M::EquipmentModule>();
	std::set<Zarnok::WeaponModuleType> kinds;
	std::set<Zarnok::WeaponModuleType> fitted;
	for (const Zarnok::WeaponModuleDef& module : defs.WeaponModuleDefs)
	{
		kinds.insert(module.Type);
		C::ItemsRoutingModule::TryAddItem(M::ItemData{module.Id, 1});
		// Relies on a newly gained module being listed last among the owned ones.
		const std::string allocatedId = equipment.OwnedModulesAllocatedIds().back();
		for (const std::string& weaponId : equipment.GetFittingWeaponIds(allocatedId))
		{
			// The weapon id leads to its definition, whose pool tag then selects the slot rows.
			// The assert below must stay ahead of the dereference of the iterator.
			const auto weapon = std::find_if(defs.RangeWeaponDefs.begin(), defs.RangeWeaponDefs.end(),
			                                 [&](const Zarnok::RangeWeaponDef& def) { return def.Id == weaponId; });
			ASSERT_NE(weapon, defs.RangeWeaponDefs.end()) << weaponId;
			const bool rollsSlot =
				std::any_of(defs.WeaponModuleSlotPoolDefs.begin(), defs.WeaponModuleSlotPoolDefs.end(),
			                [&](const Zarnok::WeaponModuleSlotPoolDef& row)
			                { return row.Tag == weapon->ModuleSlotsPoolTag && row.Type == module.Type; });
			if (rollsSlot)
			{
				fitted.insert(module.Type);
			}
		}
	}
	// Without this check, empty module tables would compare as two equal empty sets and pass.
	EXPECT_FALSE(kinds.empty());
	// One fitting module is enough for its kind; single modules of a kind may fit nothing.
	EXPECT_EQ(fitted, kinds) << "a kind of module that fits no weapon rolling its slot can never be fitted";
}

} // namespace
