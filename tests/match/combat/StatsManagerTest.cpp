/*
 * Tests how StatsManager turns the marked fields of a config record into stats. A ConfigStats
 * specialisation pairs fields with stat ids; the manager reads the fields through those marks into
 * descriptors and builds a controller, merging descriptors that share an id. Two small records
 * defined here exercise the merging, and the last test hangs a controller on a scene object.
 */
#include "match/combat/StatsManager.h"

#include "match/combat/BuffValues.h"
#include "match/combat/StatsControllerExtensions.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/runtime/RuntimeErrors.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

/// A record that marks two fields with one id each of int, float and bool.
struct DoubledRecord
{
	std::string Id;
	int First = 0;
	int Second = 0;
	float Speed = 0.0f;
	float MoreSpeed = 0.0f;
	bool Flag = false;
	bool OtherFlag = false;
};

struct MixedRecord
{
	std::string Id;
	int Count = 0;
	float Share = 0.0f;
};

} // namespace

namespace Zarnok
{
// A specialisation has to stand in a namespace that encloses its template and come before the
// first use that needs it, so the unnamed namespace is closed and reopened around it. Just one
// bool is marked, since a second under the same id would make building the controller throw.
template <>
struct ConfigStats<DoubledRecord>
{
	static constexpr auto Marks = std::tuple{
		MarkStat(&DoubledRecord::First, StatId::Weapon_BulletDamage),
		MarkStat(&DoubledRecord::Speed, StatId::Unit_Speed),
		MarkStat(&DoubledRecord::Second, StatId::Weapon_BulletDamage),
		MarkStat(&DoubledRecord::MoreSpeed, StatId::Unit_Speed),
		MarkStat(&DoubledRecord::Flag, StatId::Weapon_AmmoLimited),
	};
};
// One id marked on an int and on a float: the two are not added across types, and building the
// controller throws.
template <>
struct ConfigStats<MixedRecord>
{
	static constexpr auto Marks = std::tuple{MarkStat(&MixedRecord::Count, StatId::Weapon_BulletDamage),
	                                         MarkStat(&MixedRecord::Share, StatId::Weapon_BulletDamage)};
};
} // namespace Zarnok

namespace
{

using namespace Zarnok;
using Kuv::Stats::StatsControllerExtensions;

TEST(StatsManager, MarkedFieldsBecomeStatsWithTheirCurrentValues)
{
	UnitDef unit;
	unit.Id = "Stalker";
	unit.Speed = 4.5f;
	const StatsManager manager;
	const auto first = manager.CreateStatsController(unit);
	// Changing the record now must not reach the first controller: a stat takes the value its
	// field has at creation.
	unit.Speed = 6.0f;
	const auto second = manager.CreateStatsController(unit);
	EXPECT_FLOAT_EQ(StatsControllerExtensions::GetStatValue<float>(*first, StatId::Unit_Speed), 4.5f);
	EXPECT_FLOAT_EQ(StatsControllerExtensions::GetStatValue<float>(*second, StatId::Unit_Speed), 6.0f);
	EXPECT_EQ(first->GetStatType(static_cast<uint8_t>(StatId::Unit_Speed)),
	          platform::runtime::TypeId::Of<Kuv::Stats::DefaultStat<float>>());

	const auto descriptors = StatsManager::GetDescriptorStats(RangeWeaponDef{});
	// Descriptors follow the order of the marks, so the count and the positions checked here
	// change when marks of RangeWeaponDef are added, removed or moved.
	ASSERT_EQ(descriptors.size(), 19u);
	EXPECT_EQ(descriptors.front().Id, static_cast<uint8_t>(StatId::Weapon_MagazineCount));
	EXPECT_EQ(descriptors.back().Id, static_cast<uint8_t>(StatId::Weapon_AA_Intensity));
	EXPECT_TRUE(std::holds_alternative<bool>(descriptors[2].Value));
}

TEST(StatsManager, RepeatedIdsAddUpForNumbersOnly)
{
	DoubledRecord record;
	record.First = 3;
	record.Second = 4;
	record.Speed = 1.5f;
	record.MoreSpeed = 2.0f;
	record.Flag = true;
	const StatsManager manager;
	const auto stats = manager.CreateStatsController(record);
	// The values under one id are summed: 3 + 4 = 7 for the ints and 1.5 + 2.0 = 3.5 for the
	// floats.
	EXPECT_EQ(StatsControllerExtensions::GetStatRawValue<int>(*stats, StatId::Weapon_BulletDamage), 7);
	EXPECT_FLOAT_EQ(StatsControllerExtensions::GetStatRawValue<float>(*stats, StatId::Unit_Speed), 3.5f);
	EXPECT_TRUE(StatsControllerExtensions::GetStatValue<bool>(*stats, StatId::Weapon_AmmoLimited));

	// The combined stat is a working stat of its controller.
	stats->AddBuffToStat(static_cast<uint8_t>(StatId::Unit_Speed), std::make_shared<Kuv::Stats::AbsoluteBuff>(1.0f));
	EXPECT_FLOAT_EQ(StatsControllerExtensions::GetStatValue<float>(*stats, StatId::Unit_Speed), 4.5f);

	// Passing descriptors directly needs no record or marks. Two bools have no sum, so the
	// repeated id is refused.
	const std::vector<StatsManager::ConfigStatData> bools{{11, true}, {11, false}};
	EXPECT_THROW((void)manager.CreateStatsController(bools), platform::runtime::NotImplementedError);
	EXPECT_THROW((void)manager.CreateStatsController(MixedRecord{}), platform::runtime::NotImplementedError);
}

TEST(StatsManager, MonoStatsControllerHangsTheStatsOnTheHolder)
{
	platform::core::HeadlessApp app;
	platform::core::SceneObject& unitObject = platform::core::SceneObject::Create("Unit");
	UnitDef unit;
	unit.Speed = 3.0f;
	// The component is put on the object that owns the transform, and running a frame below leaves
	// its stats as they were.
	MonoStatsController& component = StatsManager().CreateMonoStatsController(unit, unitObject.GetTransform());
	EXPECT_EQ(unitObject.GetComponent<MonoStatsController>(), &component);
	ASSERT_NE(component.Stats(), nullptr);
	EXPECT_FLOAT_EQ(StatsControllerExtensions::GetStatValue<float>(*component.Stats(), StatId::Unit_Speed), 3.0f);
	app.Step();
	EXPECT_FLOAT_EQ(StatsControllerExtensions::GetStatValue<float>(*component.Stats(), StatId::Unit_Speed), 3.0f);
}

} // namespace
