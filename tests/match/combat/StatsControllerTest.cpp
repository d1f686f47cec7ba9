/*
 * Tests how a stats controller folds buffs into a stat's value, refuses mismatched ones, passes
 * them on to child controllers and reports changes. A stat keeps its raw value apart from its
 * published one, which reflects the buffs attached at the moment. Its Buffs list holds the buff
 * values together with the handlers that apply them, and several tests read that list directly to
 * check its order. Buffs are held by shared pointers, and a test removes one by passing the same
 * pointer it added.
 */
#include "match/combat/StatsController.h"

#include "libs/utils/D.h"
#include "libs/utils/Event.h"
#include "match/combat/BuffValues.h"
#include "match/combat/StatsControllerExtensions.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using namespace Kuv::Stats;
using platform::runtime::TypeId;

// The numbers matter beyond the helpers below: expected error texts contain 9, and the accessor
// test reads ids 1 and 9 through StatId::Unit_Speed and StatId::Weapon_MagazineCount.
constexpr uint8_t FloatId = 1;
constexpr uint8_t IntId = 9;
constexpr uint8_t BoolId = 11;

// Builds a controller with one stat of each value type; the bool is fixed to true. The map owns
// the stats and is moved into the controller, so no two controllers share a stat.
std::unique_ptr<StatsController> MakeController(float floatRaw, int intRaw)
{
	StatsController::StatsMap stats;
	stats.Add(FloatId, std::make_unique<DefaultStat<float>>(FloatId, floatRaw));
	stats.Add(IntId, std::make_unique<DefaultStat<int>>(IntId, intRaw));
	stats.Add(BoolId, std::make_unique<DefaultStat<bool>>(BoolId, true));
	return std::make_unique<StatsController>(std::move(stats));
}

template <class TBuff>
std::shared_ptr<BuffBase> Buff(float value)
{
	return std::make_shared<TBuff>(value);
}

// Lists the entry types in stored order, which shows where a handler sits in relation to its
// values.
std::vector<TypeId> EntryTypes(const StatBase& stat)
{
	std::vector<TypeId> types;
	for (const auto& entry : stat.Buffs)
	{
		types.push_back(entry->Type());
	}
	return types;
}

TEST(StatsController, FloatFoldAppliesAbsoluteThenPercentageThenReplacing)
{
	auto stats = MakeController(10.0f, 0);
	EXPECT_FLOAT_EQ(stats->GetStatValue<float>(FloatId), 10.0f);
	EXPECT_EQ(DefaultStat<float>(FloatId, 10.0f).DisplayValue(), "10");

	// The percentage is added first: the fold still orders by handler priority.
	stats->AddBuffToStat(FloatId, Buff<PercentageBuff>(0.5f));
	stats->AddBuffToStat(FloatId, Buff<AbsoluteBuff>(2.0f));
	stats->AddBuffToStat(FloatId, Buff<AbsoluteBuff>(3.0f));
	// (10 + 2 + 3) x 1.5 = 22.5; applying the buffs in the order of adding would give 10 x 1.5 + 5
	// = 20.
	EXPECT_FLOAT_EQ(stats->GetStatValue<float>(FloatId), 22.5f);
	EXPECT_FLOAT_EQ(stats->GetStatRawValue<float>(FloatId), 10.0f);

	auto replacing = Buff<ReplacingBuff>(7.0f);
	stats->AddBuffToStat(FloatId, replacing);
	EXPECT_FLOAT_EQ(stats->GetStatValue<float>(FloatId), 7.0f);
	stats->RemoveBuffFromStat(FloatId, replacing);
	EXPECT_FLOAT_EQ(stats->GetStatValue<float>(FloatId), 22.5f);
}

/// One fold: a stat of raw value raw gets buffs in order and publishes exactly expected.
template <class T>
struct FoldCase
{
	const char* name;
	T raw;
	std::vector<std::shared_ptr<BuffBase>> buffs;
	T expected;
};

// Runs each case on a fresh controller, so no buff carries over. The stat sits under FloatId even
// when T is int, since its value type comes from DefaultStat<T> and not from the id.
template <class T>
void ExpectFolds(const std::vector<FoldCase<T>>& cases)
{
	for (const FoldCase<T>& fold : cases)
	{
		StatsController::StatsMap map;
		map.Add(FloatId, std::make_unique<DefaultStat<T>>(FloatId, fold.raw));
		StatsController stats(std::move(map));
		for (const auto& buff : fold.buffs)
		{
			stats.AddBuffToStat(FloatId, buff);
		}
		EXPECT_EQ(stats.GetStatValue<T>(FloatId), fold.expected) << fold.name;
	}
}

TEST(StatsController, HandlerRulesWithTheirNumbers)
{
	// Absolute buffs apply first: (8 + 2) x 1.25 = 12.5 in either order of adding. Percentages are
	// summed before use, so two of 0.1 turn 100 into 120 and not 121. A range counts as its
	// midpoint: 1 to 3 adds 2, and 0 to 1 adds half of the value.
	ExpectFolds<float>({
		{"absolute then percentage", 8.0f, {Buff<AbsoluteBuff>(2.0f), Buff<PercentageBuff>(0.25f)}, 12.5f},
		{"percentage then absolute", 8.0f, {Buff<PercentageBuff>(0.25f), Buff<AbsoluteBuff>(2.0f)}, 12.5f},
		{"percentages add before multiplying",
	     100.0f,
	     {Buff<PercentageBuff>(0.1f), Buff<PercentageBuff>(0.1f)},
	     120.0f},
		{"last replacing wins", 1.0f, {Buff<ReplacingBuff>(7.0f), Buff<ReplacingBuff>(9.0f)}, 9.0f},
		{"range takes its middle", 10.0f, {std::make_shared<AbsoluteBuffRange>(1.0f, 3.0f)}, 12.0f},
		{"percentage range", 10.0f, {std::make_shared<PercentageBuffRange>(0.0f, 1.0f)}, 15.0f},
	});
	// The two int handlers round halves differently, each on its own result. An absolute sum goes
	// to the even neighbour (12.5 to 12, 13.5 to 14), a percentage away from zero (7.5 to 8, -7.5
	// to -8). With both, 10 + 1 = 11 and 11 x 1.5 = 16.5 gives 17; taking the percentage first
	// would give 16. The ranges use their midpoints 2.5 and 0.5 and end on the same halves.
	ExpectFolds<int>({
		{"12.5 rounds to even", 10, {Buff<IntAbsoluteBuff>(2.5f)}, 12},
		{"13.5 rounds to even", 10, {Buff<IntAbsoluteBuff>(3.5f)}, 14},
		{"7.5 rounds away from zero", 5, {Buff<IntPercentageBuff>(0.5f)}, 8},
		{"-7.5 rounds away from zero", -5, {Buff<IntPercentageBuff>(0.5f)}, -8},
		{"2.5 rounds away from zero", 5, {Buff<IntPercentageBuff>(-0.5f)}, 3},
		{"minus one hundred percent", 3, {Buff<IntPercentageBuff>(-1.0f)}, 0},
		{"absolute before percentage", 10, {Buff<IntPercentageBuff>(0.5f), Buff<IntAbsoluteBuff>(1.0f)}, 17},
		{"int range", 10, {std::make_shared<IntAbsoluteBuffRange>(2.0f, 3.0f)}, 12},
		{"int percentage range", 5, {std::make_shared<IntPercentageBuffRange>(0.0f, 1.0f)}, 8},
	});
}

TEST(StatsController, HandlersComeWithTheFirstValueAndLeaveWithTheLast)
{
	auto stats = MakeController(10.0f, 0);
	const StatBase& stat = *stats->FindStat(FloatId);
	const TypeId absoluteHandler = TypeId::Of<AbsoluteBuffHandler>();

	// One buff object attached twice makes two entries and counts twice: 10 + 2 + 2 = 14. The
	// handler is stored right after the first value that needs it, and the second value shares it.
	auto twice = Buff<AbsoluteBuff>(2.0f);
	stats->AddBuffToStat(FloatId, twice);
	stats->AddBuffToStat(FloatId, twice);
	EXPECT_EQ(EntryTypes(stat),
	          (std::vector<TypeId>{TypeId::Of<AbsoluteBuff>(), absoluteHandler, TypeId::Of<AbsoluteBuff>()}));
	EXPECT_FLOAT_EQ(stats->GetStatValue<float>(FloatId), 14.0f);
	EXPECT_EQ(twice->StatContext, &stat);
	EXPECT_EQ(twice->Context, stats.get());

	// Removal takes out one entry, the first that matches, and the handler stays for the other: 10
	// + 2 = 12. StatContext is cleared already here, so a null one does not prove that the buff
	// has left the list.
	stats->RemoveBuffFromStat(FloatId, twice);
	EXPECT_EQ(EntryTypes(stat), (std::vector<TypeId>{absoluteHandler, TypeId::Of<AbsoluteBuff>()}));
	EXPECT_FLOAT_EQ(stats->GetStatValue<float>(FloatId), 12.0f);
	EXPECT_EQ(twice->StatContext, nullptr);

	// A percentage keeps its own handler while the absolute one goes with the last absolute value.
	auto percentage = Buff<PercentageBuff>(1.0f);
	stats->AddBuffToStat(FloatId, percentage);
	stats->RemoveBuffFromStat(FloatId, twice);
	EXPECT_EQ(EntryTypes(stat),
	          (std::vector<TypeId>{TypeId::Of<PercentageBuff>(), TypeId::Of<PercentageBuffHandler>()}));
	EXPECT_FLOAT_EQ(stats->GetStatValue<float>(FloatId), 20.0f);

	stats->RemoveBuffFromStat(FloatId, percentage);
	EXPECT_TRUE(stat.Buffs.empty());
	EXPECT_FLOAT_EQ(stats->GetStatValue<float>(FloatId), 10.0f);

	// Removing a buff that is not there changes nothing.
	stats->RemoveBuffFromStat(FloatId, percentage);
	EXPECT_TRUE(stat.Buffs.empty());
}

TEST(StatsController, ReplacingBuffsStackInOrderOfAdding)
{
	auto stats = MakeController(8.0f, 0);
	stats->AddBuffToStat(FloatId, Buff<AbsoluteBuff>(2.0f));
	stats->AddBuffToStat(FloatId, Buff<PercentageBuff>(0.25f));
	auto seven = Buff<ReplacingBuff>(7.0f);
	auto nine = Buff<ReplacingBuff>(9.0f);
	stats->AddBuffToStat(FloatId, seven);
	stats->AddBuffToStat(FloatId, nine);
	// The latest replacing buff wins, and removing it uncovers the one before. With both gone the
	// fold is (8 + 2) x 1.25 = 12.5 again.
	EXPECT_FLOAT_EQ(stats->GetStatValue<float>(FloatId), 9.0f);
	stats->RemoveBuffFromStat(FloatId, nine);
	EXPECT_FLOAT_EQ(stats->GetStatValue<float>(FloatId), 7.0f);
	stats->RemoveBuffFromStat(FloatId, seven);
	EXPECT_FLOAT_EQ(stats->GetStatValue<float>(FloatId), 12.5f);
	const StatBase& stat = *stats->FindStat(FloatId);
	for (const auto& entry : stat.Buffs)
	{
		EXPECT_NE(entry->Type(), TypeId::Of<ReplacingBuffHandler>());
	}
}

TEST(StatsController, FilteredFoldAggregatesOnlyAcceptedValuesAndPublishesNothing)
{
	auto stats = MakeController(10.0f, 0);
	stats->AddBuffToStat(FloatId, Buff<AbsoluteBuff>(2.0f));
	stats->AddBuffToStat(FloatId, Buff<AbsoluteBuff>(5.0f));
	stats->AddBuffToStat(FloatId, Buff<PercentageBuff>(1.0f));
	// The kind has to be tested before the cast: && skips the cast for the percentage buff, which
	// is not an AbsoluteBuff.
	const auto onlyBigAbsolute = [](const BuffValue& buff)
	{
		return buff.BuffType() == Zarnok::BuffValueType::NumericAbsolute &&
		       static_cast<const AbsoluteBuff&>(buff).Value > 3;
	};
	// Only the 5 passes, so the result is 10 + 5 = 15 without the percentage. The published value
	// still folds all three buffs, (10 + 2 + 5) x 2 = 34.
	EXPECT_FLOAT_EQ(stats->GetFilteredStatValue<float>(FloatId, onlyBigAbsolute), 15.0f);
	EXPECT_FLOAT_EQ(stats->GetStatValue<float>(FloatId), 34.0f);

	const auto none = [](const BuffValue&) { return false; };
	EXPECT_FLOAT_EQ(stats->GetFilteredStatValue<float>(FloatId, none), 10.0f);
	// A replacing buff applies even though the filter rejects everything, so a filter cannot be
	// used to look beneath one.
	stats->AddBuffToStat(FloatId, Buff<ReplacingBuff>(3.0f));
	EXPECT_FLOAT_EQ(stats->GetFilteredStatValue<float>(FloatId, none), 3.0f);
}

TEST(StatsController, WrongKindBuffIsRefusedAndTheStatStaysUsable)
{
	auto stats = MakeController(10.0f, 4);
	const StatBase& intStat = *stats->FindStat(IntId);
	try
	{
		stats->AddBuffToStat(IntId, Buff<AbsoluteBuff>(1.0f));
		FAIL() << "an absolute float buff on an int stat was accepted";
	}
	catch (const std::invalid_argument& error)
	{
		const std::string message = error.what();
		// rfind with position 0 is a prefix test. The 9 is the id of the stat, and the type names
		// are matched by fragments, so whatever qualifies them in front may vary.
		EXPECT_EQ(message.rfind("Fail try add buff 9 ", 0), 0u) << message;
		EXPECT_NE(message.find("AbsoluteBuffHandler to "), std::string::npos) << message;
		EXPECT_NE(message.find("BuffHandler<int>, stat is "), std::string::npos) << message;
		EXPECT_NE(message.find("DefaultStat<int>, TValue is int"), std::string::npos) << message;
	}
	// A refused buff must leave neither a value nor a handler behind, or the next valid buff would
	// fold together with the leftover. The following 4 + 1 = 5 confirms it.
	EXPECT_TRUE(intStat.Buffs.empty());
	stats->AddBuffToStat(IntId, Buff<IntAbsoluteBuff>(1.0f));
	EXPECT_EQ(stats->GetStatValue<int>(IntId), 5);

	EXPECT_THROW(stats->AddBuffToStat(BoolId, Buff<IntAbsoluteBuff>(1.0f)), std::invalid_argument);
	EXPECT_THROW(stats->AddBuffToStat(FloatId, Buff<IntPercentageBuff>(1.0f)), std::invalid_argument);
	EXPECT_FLOAT_EQ(stats->GetStatValue<float>(FloatId), 10.0f);
}

TEST(StatsController, BuffsReachTheWholeSubtreeOrNoneOfIt)
{
	auto parent = MakeController(1.0f, 0);
	auto first = MakeController(2.0f, 0);
	auto second = MakeController(3.0f, 0);
	auto grandchild = MakeController(4.0f, 0);
	EXPECT_FALSE(parent->AddChild(nullptr));
	// The repeated child is linked once, so a buff on the parent does not reach it twice.
	std::vector<StatsController*> children{first.get(), second.get(), first.get()};
	parent->AddChildren(children);
	EXPECT_EQ(parent->Children(), (std::vector<StatsController*>{first.get(), second.get()}));
	EXPECT_TRUE(second->AddChild(grandchild.get()));

	auto buff = Buff<AbsoluteBuff>(10.0f);
	parent->AddBuffToStat(FloatId, buff);
	for (const auto* stats : {parent.get(), first.get(), second.get(), grandchild.get()})
	{
		const StatBase& stat = *stats->FindStat(FloatId);
		EXPECT_EQ(EntryTypes(stat),
		          (std::vector<TypeId>{TypeId::Of<AbsoluteBuff>(), TypeId::Of<AbsoluteBuffHandler>()}));
		// The same buff object sits in all four lists, whereas each stat has a handler of its own
		// that points back to that stat.
		EXPECT_EQ(stat.Buffs[0], buff);
		EXPECT_EQ(stat.Buffs[1]->StatContext, &stat);
	}
	EXPECT_EQ(buff->StatContext, grandchild->FindStat(FloatId)); // the stat it was attached to last
	// The direct children come first, in order, and the controller's own value last: 2 + 10, 3 +
	// 10, 1 + 10. The grandchild's 14 is not part of the result.
	EXPECT_EQ(parent->GetStatValuesInChildren<float>(FloatId), (std::vector<float>{12.0f, 13.0f, 11.0f}));

	parent->RemoveBuffFromStat(FloatId, buff);
	for (const auto* stats : {parent.get(), first.get(), second.get(), grandchild.get()})
	{
		EXPECT_TRUE(stats->FindStat(FloatId)->Buffs.empty());
	}

	// A grandchild lacking the stat: the assertion fails before any controller changes.
	StatsController::StatsMap onlyInt;
	onlyInt.Add(IntId, std::make_unique<DefaultStat<int>>(IntId, 1));
	StatsController lacking(std::move(onlyInt));
	first->AddChild(&lacking);
	EXPECT_THROW(parent->AddBuffToStat(FloatId, buff), D::AssertionFailedException);
	EXPECT_TRUE(parent->FindStat(FloatId)->Buffs.empty());
	EXPECT_TRUE(first->FindStat(FloatId)->Buffs.empty());
	EXPECT_FLOAT_EQ(first->GetStatValue<float>(FloatId), 2.0f);
	EXPECT_EQ(parent->GetStatType(FloatId), TypeId::Of<DefaultStat<float>>());
	EXPECT_EQ(lacking.GetStatType(FloatId), TypeId());
	EXPECT_EQ(parent->GetStatValuesInChildren<int>(IntId), (std::vector<int>{0, 0, 0}));
	// A child without the stat is skipped, which leaves only the controller's own value.
	EXPECT_EQ(first->GetStatValuesInChildren<float>(FloatId), (std::vector<float>{2.0f}));
}

TEST(StatsController, DestroyedControllerLeavesItsParentsAndChildren)
{
	auto parent = MakeController(1.0f, 0);
	auto grandchild = MakeController(3.0f, 0);
	{
		// The child dies at the end of this block while linked on both sides. It has to leave the
		// parent's list, or the next AddBuffToStat would walk into a destroyed controller. The
		// grandchild is cut off from the parent and keeps its 3.
		auto child = MakeController(2.0f, 0);
		parent->AddChild(child.get());
		child->AddChild(grandchild.get());
	}
	EXPECT_TRUE(parent->Children().empty());
	parent->AddBuffToStat(FloatId, Buff<AbsoluteBuff>(1.0f));
	EXPECT_FLOAT_EQ(parent->GetStatValue<float>(FloatId), 2.0f);
	EXPECT_FLOAT_EQ(grandchild->GetStatValue<float>(FloatId), 3.0f);
	EXPECT_TRUE(parent->RemoveChild(nullptr) == false);

	auto buff = Buff<AbsoluteBuff>(1.0f);
	{
		// The buff outlives this controller through the test's own pointer, so both of its back
		// pointers must be null afterwards and not dangle.
		auto owner = MakeController(0.0f, 0);
		owner->AddBuffToStat(FloatId, buff);
	}
	EXPECT_EQ(buff->StatContext, nullptr);
	EXPECT_EQ(buff->Context, nullptr);
}

TEST(StatsController, TypedAccessorsReportAbsentAndMistypedStats)
{
	auto stats = MakeController(10.0f, 4);
	// An id without a stat gives an empty optional from the Try accessors and KeyNotFoundError
	// from the plain ones. A wrong value type is an error in both, but of a different class: the
	// plain accessors throw InvalidCastError, the Try ones invalid_argument with both type names.
	EXPECT_EQ(stats->TryGetStatValue<float>(77), std::nullopt);
	EXPECT_EQ(stats->TryGetStatRawValue<int>(77), std::nullopt);
	EXPECT_EQ(stats->TryGetStatValue<int>(IntId), 4);
	EXPECT_EQ(stats->TryGetStatValue<bool>(BoolId), true);
	EXPECT_THROW(stats->GetStatValue<float>(77), platform::runtime::KeyNotFoundError);
	EXPECT_THROW(stats->GetStatValue<float>(IntId), platform::runtime::InvalidCastError);
	EXPECT_THROW(stats->GetFilteredStatValue<int>(FloatId, {}), platform::runtime::InvalidCastError);
	try
	{
		(void)stats->TryGetStatValue<float>(IntId);
		FAIL() << "a float read of an int stat passed";
	}
	catch (const std::invalid_argument& error)
	{
		const std::string message = error.what();
		EXPECT_EQ(message.rfind("stat 9 type of value is ", 0), 0u) << message;
		EXPECT_NE(message.find("DefaultStat<int>, requested type was "), std::string::npos) << message;
		EXPECT_NE(message.find("Stat<float>"), std::string::npos) << message;
	}
	try
	{
		stats->SetStatForce<int>(77, 1);
		FAIL() << "a missing stat was forced";
	}
	catch (const platform::runtime::KeyNotFoundError& error)
	{
		EXPECT_EQ(std::string(error.what()).rfind("stat 77 of type ", 0), 0u) << error.what();
	}
	EXPECT_THROW(stats->SetStatForce<float>(IntId, 1.0f), std::invalid_argument);
	EXPECT_EQ(Kuv::Stats::StatsControllerExtensions::GetStatValue<int>(*stats, Zarnok::StatId::Weapon_MagazineCount),
	          4);
	EXPECT_FLOAT_EQ(Kuv::Stats::StatsControllerExtensions::GetStatRawValue<float>(*stats, Zarnok::StatId::Unit_Speed),
	                10.0f);
}

TEST(StatsController, NewRawValueKeepsItsBuffsAndNotifiesOnlyChanges)
{
	auto stats = MakeController(10.0f, 0);
	std::vector<float> heard;
	// Subscribing does not replay the current value: the first one heard is 12, not the starting
	// 10.
	stats->GetStatReactiveValue<float>(FloatId).Subscribe(
		Event<float>::Handler::FromCallable([&heard](float value) { heard.push_back(value); }));

	auto two = Buff<AbsoluteBuff>(2.0f);
	stats->AddBuffToStat(FloatId, two);
	stats->AddBuffToStat(FloatId, Buff<AbsoluteBuff>(0.0f)); // the fold stays 12: nobody hears it
	stats->SetStatForce<float>(FloatId, 20.0f);
	EXPECT_FLOAT_EQ(stats->GetStatRawValue<float>(FloatId), 20.0f);
	EXPECT_FLOAT_EQ(stats->GetStatValue<float>(FloatId), 22.0f);
	EXPECT_EQ(stats->FindStat(FloatId)->DisplayValue(), "22");

	auto other = MakeController(5.0f, 7);
	// Update takes over the raw values of the other controller and leaves the buffs here attached:
	// 5 + 2 + 0 = 7. The int stat has no buffs and simply becomes 7.
	stats->Update(*other);
	EXPECT_FLOAT_EQ(stats->GetStatValue<float>(FloatId), 7.0f);
	EXPECT_EQ(stats->GetStatValue<int>(IntId), 7);
	EXPECT_EQ(heard, (std::vector<float>{12.0f, 22.0f, 7.0f}));
	DefaultStat<float> standalone(FloatId, 1.0f);
	// A single stat asked to copy from another type throws, whereas the controller's Update below
	// passes over such a stat and keeps the raw 5.
	EXPECT_THROW(standalone.UpdateValue(DefaultStat<int>(FloatId, 1)), platform::runtime::InvalidCastError);

	// Stats of another class are left alone by Update.
	StatsController::StatsMap mistyped;
	mistyped.Add(FloatId, std::make_unique<DefaultStat<int>>(FloatId, 99));
	stats->Update(StatsController(std::move(mistyped)));
	EXPECT_FLOAT_EQ(stats->GetStatRawValue<float>(FloatId), 5.0f);
	EXPECT_EQ(DefaultStat<bool>(BoolId, true).DisplayValue(), "True");
}

} // namespace
