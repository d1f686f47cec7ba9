/*
 * Builds a small engine around a module made of two named counters and checks how their states are
 * loaded, defaulted, written back and restored. The composite keeps a dictionary from sub-module
 * name to encoded bytes, itself encoded as one entry of the user profile. Tests change the
 * counters in memory, then serialize or restore the composite as a whole.
 */
#include "shared_logic/modules/CompositeModule.h"

#include "shared_logic/engine/CommandTable.h"
#include "shared_logic/engine/SharedLogicDefault.h"
#include "shared_logic/modules/records/WireCodec.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using namespace TavrikLib::SharedLogicBase;
using TavrikLib::SharedLogic::Modules::CompositeModule;
using TavrikLib::SharedLogic::Modules::CompositeModuleState;

struct Definitions
{
};

struct CounterState
{
	int32_t Value = 0;
};
ZARNOK_WIRE_RECORD(CounterState, ZARNOK_WIRE_KEY(0, Value));

/// A sub-module whose default state is 7.
class Counter final : public SharedLogicModule<CounterState>
{
public:
	explicit Counter(ModuleContext& context) : SharedLogicModule(context) {}
	// 7 differs from the field's initial 0, so a test can tell a default that was applied from a
	// state that was never set.
	void MakeDefaultState() override { State.Value = 7; }
};

/// Two sub-modules, named out of order.
class Counters final : public CompositeModule<Counter>
{
public:
	explicit Counters(ModuleContext& context) : CompositeModule(context) {}
	std::vector<std::string> GetModuleNames() const override { return {"second", "first"}; }
};

using Engine = SharedLogicDefault<Definitions>;

std::unique_ptr<Engine> MakeEngine(S::UserProfile profile)
{
	// Static storage lets the table outlive the engines built from it. It has no rows because the
	// tests call the modules directly.
	static const CommandTable table(std::vector<CommandRow>{});
	return std::make_unique<Engine>(std::move(profile), Definitions{},
	                                std::vector<ModuleType>{ModuleType::Of<Counters>()}, table, EngineOptions{false});
}

std::vector<uint8_t> CounterBytes(int32_t value)
{
	return Wire::Encode(CounterState{value});
}

TEST(CompositeModule, SubModulesWithoutStoredBytesGetTheirDefaultAndAllAreWrittenBack)
{
	CompositeModuleState stored;
	// Three situations in one profile: "second" has stored bytes, "retired" has bytes but no
	// sub-module, and "first" has a sub-module but no bytes.
	stored.ModulesDict->Add("second", CounterBytes(42));
	stored.ModulesDict->Add("retired", CounterBytes(9));
	S::UserProfile profile;
	profile.ModulesDict->Add("Counters", Wire::Encode(stored));
	const std::unique_ptr<Engine> engine = MakeEngine(std::move(profile));

	Counters& counters = *engine->GetModule<Counters>();
	ASSERT_EQ(counters.Modules.size(), 2u);
	EXPECT_EQ(counters.Modules.at("first")->State.Value, 7);
	EXPECT_EQ(counters.Modules.at("second")->State.Value, 42);

	// Changed after loading, so the bytes written below must come from the live state and not from
	// the default of 7.
	counters.Modules.at("first")->State.Value = 3;
	const CompositeModuleState written = Wire::DecodeOrThrow<CompositeModuleState>(counters.SerializedState());
	// The stored name of no sub-module stays first, where it was; the sub-modules follow in name order.
	ASSERT_EQ(written.ModulesDict->Count(), 3u);
	// An entry that was already stored keeps its position, while "first" is new and goes to the
	// end.
	EXPECT_EQ(written.ModulesDict->EntryAt(0).Key(), "second");
	EXPECT_EQ(written.ModulesDict->EntryAt(1).Key(), "retired");
	EXPECT_EQ(written.ModulesDict->EntryAt(2).Key(), "first");
	EXPECT_EQ(written.ModulesDict->At("first"), CounterBytes(3));
	EXPECT_EQ(written.ModulesDict->At("second"), CounterBytes(42));
	// Bytes without a matching sub-module survive the round trip unchanged, so data under a name
	// no longer in use is not lost.
	EXPECT_EQ(written.ModulesDict->At("retired"), CounterBytes(9));
}

TEST(CompositeModule, NewProfileGivesEverySubModuleItsDefaultAndSnapshotsCoverThem)
{
	const std::unique_ptr<Engine> engine = MakeEngine(S::UserProfile{});
	Counters& counters = *engine->GetModule<Counters>();
	EXPECT_EQ(counters.Modules.at("first")->State.Value, 7);
	EXPECT_EQ(counters.Modules.at("second")->State.Value, 7);

	counters.SaveSnapshot();
	// The change bypasses the composite, so restoring 7 shows that its snapshot reaches into the
	// sub-modules.
	counters.Modules.at("second")->State.Value = 100;
	counters.RestoreSnapshot();
	EXPECT_EQ(counters.Modules.at("second")->State.Value, 7);
}

} // namespace
