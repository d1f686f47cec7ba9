// The per-frame read of a buffed stat (a look-up, no fold), a buff added and removed (two folds), and a firearm's
// stats built from its definition with three item buffs and two modules' buffs.
#include "match/combat/BuffValues.h"
#include "match/combat/BuffsManager.h"
#include "match/combat/EquipmentManager.h"
#include "match/combat/StatsControllerExtensions.h"
#include "match/combat/StatsManager.h"
#include "platform/core/Preferences.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/engine/definitions/LocalizationData.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{

using namespace Zarnok;
using Kuv::Stats::StatsControllerExtensions;

/// One rifle and three passive buffs (magazine, reload, spread).
struct Catalogue
{
	Catalogue()
	{
		// The lists are filled before OnAfterDeserialize runs, as they would be after loading, and
		// before the managers below are given the definitions.
		RangeWeaponDef rifle;
		rifle.Id = "Rifle";
		rifle.MagazineCount = 30;
		rifle.ReloadingTime = 2.0f;
		rifle.SpreadAngleMax = 8.0f;
		definitions.RangeWeaponDefs.push_back(rifle);
		definitions.PassiveBuffDefs = {
			{"Mag", StatId::Weapon_MagazineCount, BuffValueType::IntNumericAbsolute, 3.0f},
			{"Reload", StatId::Weapon_ReloadingTime, BuffValueType::NumericPercentage, -0.1f},
			{"Spread", StatId::Weapon_SpreadAngleMax, BuffValueType::NumericAbsolute, -1.0f},
		};
		definitions.OnAfterDeserialize();
		localization =
			TavrikLib::Localization::LocalizationData::Create<TavrikLib::Localization::ZarnokLocalizationData>(
				{}, preferences, platform::core::SystemLanguage::English);
		equipment = std::make_unique<EquipmentManager>(
			std::make_shared<StatsManager>(), std::make_shared<BuffsManager>(definitions, *localization), definitions);
		// The item finds its weapon by the id "Rifle" and its buffs by position in
		// PassiveBuffDefs: 0 is the magazine, 1 the reload, 2 the spread. Along with the modules'
		// lists, {1} and {2, 0}, each of the three numbers occurs twice, six entries in all.
		item.id = "Rifle";
		item.passiveBuffsDefsIndexes = std::vector<int32_t>{0, 1, 2};
		item.weaponModules = std::vector<TavrikLib::SharedLogic::Modules::RangeWeaponModuleData>{
			{0, std::vector<int32_t>{1}}, {1, std::vector<int32_t>{2, 0}}};
	}

	// Declaration order matters here: the definitions and preferences are handed to the objects
	// below them, and members are destroyed in reverse, so those objects go first.
	Definitions definitions;
	platform::core::Preferences preferences;
	std::unique_ptr<TavrikLib::Localization::ILocalization> localization;
	std::unique_ptr<EquipmentManager> equipment;
	TavrikLib::SharedLogic::Modules::StorageItemData item;
};

void BM_ReadBuffedStat(benchmark::State& state)
{
	const Catalogue catalogue;
	// The stats are built once, outside the timed loop, which leaves only the look-up in the
	// measurement.
	const auto stats = catalogue.equipment->GetWeaponStats(catalogue.item);
	for (auto _ : state)
	{
		benchmark::DoNotOptimize(StatsControllerExtensions::GetStatValue<float>(*stats, StatId::Weapon_SpreadAngleMax));
	}
}
BENCHMARK(BM_ReadBuffedStat);

void BM_AddAndRemoveBuff(benchmark::State& state)
{
	const Catalogue catalogue;
	const auto stats = catalogue.equipment->GetWeaponStats(catalogue.item);
	// One buff object serves every iteration. It is added and then removed by the same pointer, so
	// the stat ends each pass as it began and the list of buffs does not grow with the iteration
	// count.
	const auto buff = std::make_shared<Kuv::Stats::PercentageBuff>(-0.3f);
	const auto id = static_cast<uint8_t>(StatId::Weapon_ReloadingTime);
	for (auto _ : state)
	{
		stats->AddBuffToStat(id, buff);
		stats->RemoveBuffFromStat(id, buff);
	}
}
BENCHMARK(BM_AddAndRemoveBuff);

void BM_WeaponStatsWithBuffs(benchmark::State& state)
{
	const Catalogue catalogue;
	for (auto _ : state)
	{
		// Each pass asks for the stats anew and drops the result, so the time covers the whole
		// call including the release of what it returned. DoNotOptimize keeps the compiler from
		// discarding the unused value.
		benchmark::DoNotOptimize(catalogue.equipment->GetWeaponStats(catalogue.item));
	}
}
BENCHMARK(BM_WeaponStatsWithBuffs);

} // namespace
