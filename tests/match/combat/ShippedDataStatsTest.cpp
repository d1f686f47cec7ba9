#include "match/combat/BuffsManager.h"
#include "match/combat/EquipmentManager.h"
#include "match/combat/StatsControllerExtensions.h"
#include "match/combat/StatsManager.h"
#include "platform/core/Preferences.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/engine/definitions/DefinitionsUtils.h"
#include "shared_logic/engine/definitions/LocalizationData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace Zarnok;
using Kuv::Stats::StatsControllerExtensions;

std::filesystem::path DataRoot()
{
	const char* root = std::getenv("ZARNOK_SOURCE_DIR");
	return std::filesystem::path(root != nullptr ? root : ".") / "data";
}

/// Every stat the shipped design data describes can be built: each firearm with every passive buff at once, each
/// unit type's speed, each unit type's default melee weapon, and a localised description of every buff.
TEST(ShippedDataStats, EveryWeaponTakesEveryPassiveBuffAndEveryBuffIsDescribed)
{
	const Definitions definitions = TavrikLib::SharedLogic::DefinitionsUtils::LoadFolder(DataRoot() / "Definitions");
	platform::core::Preferences preferences;
	const auto localization =
		TavrikLib::Localization::LocalizationData::Create<TavrikLib::Localization::ZarnokLocalizationData>(
			TavrikLib::Localization::LocalizationData::LoadRows(DataRoot() / "Localization" / "Localization.json"),
			preferences, platform::core::SystemLanguage::English);
	const auto statsManager = std::make_shared<StatsManager>();
	const auto buffsManager = std::make_shared<BuffsManager>(definitions, *localization);
	const EquipmentManager equipment(statsManager, buffsManager, definitions);
	ASSERT_FALSE(definitions.RangeWeaponDefs.empty());
	ASSERT_FALSE(definitions.PassiveBuffDefs.empty());

	std::vector<int32_t> everyBuff;
	std::vector<std::string> everyBuffId;
	for (std::size_t index = 0; index < definitions.PassiveBuffDefs.size(); ++index)
	{
		everyBuff.push_back(static_cast<int32_t>(index));
		everyBuffId.push_back(definitions.PassiveBuffDefs[index].Id);
	}
	for (const RangeWeaponDef& weapon : definitions.RangeWeaponDefs)
	{
		TavrikLib::SharedLogic::Modules::StorageItemData item;
		item.id = weapon.Id;
		item.passiveBuffsDefsIndexes = everyBuff;
		std::unique_ptr<Kuv::Stats::StatsController> stats;
		EXPECT_NO_THROW(stats = equipment.GetWeaponStats(item)) << weapon.Id;
		if (stats != nullptr)
		{
			EXPECT_EQ(StatsControllerExtensions::GetStatRawValue<int>(*stats, StatId::Weapon_MagazineCount),
			          weapon.MagazineCount)
				<< weapon.Id;
			// A percentage is a fraction: a whole-percent value would turn these negative.
			for (const StatId scaled : {StatId::Weapon_ReloadingTime, StatId::Weapon_SpreadAngleMax,
			                            StatId::Weapon_ProjectileFlyDist, StatId::Weapon_ShootSpeed})
			{
				EXPECT_GT(StatsControllerExtensions::GetStatValue<float>(*stats, scaled), 0.0f)
					<< weapon.Id << " stat " << static_cast<int>(scaled);
			}
		}
	}
	for (const UnitDef& unit : definitions.UnitDefs)
	{
		const auto stats = statsManager->CreateStatsController(unit);
		EXPECT_FLOAT_EQ(StatsControllerExtensions::GetStatValue<float>(*stats, StatId::Unit_Speed), unit.Speed);
	}
	for (const UnitWeaponDefaultDef& row : definitions.UnitWeaponDefaultDefs)
	{
		EXPECT_NO_THROW((void)equipment.GetDefaultMeleeWeaponData(row.UnitId)) << row.UnitId;
	}
	const auto rows = buffsManager->GetBuffsInfo(everyBuffId);
	ASSERT_EQ(rows.size(), everyBuffId.size());
	for (std::size_t index = 0; index < rows.size(); ++index)
	{
		EXPECT_EQ(rows[index].first.rfind("Stats/", 0), std::string::npos) << everyBuffId[index] << " has no stat name";
		EXPECT_FALSE(rows[index].second.empty()) << everyBuffId[index];
	}
}

/// Every shipped firearm fires as a player expects: shots per minute between a slow rifle's and a fast gun's, and
/// bullets that fire from a shot processor the raid knows, as a projectile template the raid ships.
TEST(ShippedDataStats, EveryWeaponFiresAtAPlayableRateWithAKnownProjectile)
{
	const Definitions definitions = TavrikLib::SharedLogic::DefinitionsUtils::LoadFolder(DataRoot() / "Definitions");
	ASSERT_FALSE(definitions.RangeWeaponDefs.empty());
	for (const RangeWeaponDef& weapon : definitions.RangeWeaponDefs)
	{
		// Shots per minute: per-second values (3 for a pistol) would wait 20 s between shots.
		EXPECT_GE(weapon.ShootSpeed, 30.0f) << weapon.Id;
		EXPECT_LE(weapon.ShootSpeed, 1200.0f) << weapon.Id;
		EXPECT_EQ(weapon.ShotProcessorType, "BulletProjectile") << weapon.Id;
		EXPECT_TRUE(std::filesystem::exists(DataRoot() / "Prefabs" / "Effects" / (weapon.ProjectileName + ".json")))
			<< weapon.Id;
	}
}

} // namespace
