#include "shared_logic/modules/MetaModule.h"

#include "shared_logic/engine/SharedCommandCallstack.h"
#include "shared_logic/engine/SharedLogicSettings.h"
#include "tests/shared_logic/modules/ModulesTestCore.h"

#include <gtest/gtest.h>

namespace
{

using namespace ModulesTest;
namespace C = SharedLogicCommand;
using Bytes = std::vector<uint8_t>;

Session MetaSession(bool debugEngine)
{
	Zarnok::Definitions defs = SampleDefinitions();
	defs.CommonSettings.DisassemblePrice_Hard = 25;
	return Session(ProfileOf({0x12, 0x34, 0x56, 0x78}), std::move(defs), debugEngine);
}

/// Sets the process-wide debug switch for one scope.
struct ProcessDebugSwitch
{
	explicit ProcessDebugSwitch(bool on) : saved(TavrikLib::SharedLogicBase::SharedLogicSettings::IsDebug)
	{
		TavrikLib::SharedLogicBase::SharedLogicSettings::IsDebug = on;
	}
	~ProcessDebugSwitch() { TavrikLib::SharedLogicBase::SharedLogicSettings::IsDebug = saved; }
	bool saved;
};

TEST(MetaModule, AttemptsCountTowardsTheFreeOnesAndThePrice)
{
	Session session = MetaSession(false);
	auto& meta = session.Module<M::MetaModule>();
	EXPECT_EQ(StateBytes<M::MetaModule>(session), (Bytes{0x92, 0xc0, 0x00}));
	EXPECT_TRUE(meta.HasFreeDisassembleAttempts());
	EXPECT_EQ(meta.FreeDisassembleAttemptsLeft(), 2);
	EXPECT_EQ(meta.GetDisassembleAttemptPrice(), 25);
	C::MetaModule::IncreaseDisassembleAttempts();
	C::MetaModule::IncreaseDisassembleAttempts();
	EXPECT_FALSE(meta.HasFreeDisassembleAttempts());
	EXPECT_EQ(meta.FreeDisassembleAttemptsLeft(), 0);
	C::MetaModule::IncreaseDisassembleAttempts();
	EXPECT_EQ(meta.FreeDisassembleAttemptsLeft(), -1);
	EXPECT_EQ(StateBytes<M::MetaModule>(session), (Bytes{0x92, 0xc0, 0x03}));
}

TEST(MetaModule, LoweringCommandsActOnlyOnADebugEngineAndNeverBelowZero)
{
	struct Case
	{
		bool debugEngine;
		int32_t afterDecrease;
		int32_t afterWipe;
	};
	for (const Case& c : {Case{false, 3, 3}, Case{true, 2, 0}})
	{
		Session session = MetaSession(c.debugEngine);
		auto& meta = session.Module<M::MetaModule>();
		for (int step = 0; step < 3; ++step)
		{
			C::MetaModule::IncreaseDisassembleAttempts();
		}
		// A plain command, so a release client could otherwise send it to get paid attempts free again.
		C::MetaModule::DecreaseDisassembleAttempts();
		EXPECT_EQ(meta.State.DisassembleAttempts, c.afterDecrease) << c.debugEngine;
		C::MetaModule::DebugWipeDisassembleAttempts();
		EXPECT_EQ(meta.State.DisassembleAttempts, c.afterWipe) << c.debugEngine;
		C::MetaModule::DebugDecreaseDisassembleAttempts();
		C::MetaModule::DecreaseDisassembleAttempts();
		EXPECT_EQ(meta.State.DisassembleAttempts, c.afterWipe) << "never below 0";
		C::MetaModule::DebugIncreaseDisassembleAttempts();
		EXPECT_EQ(meta.State.DisassembleAttempts, c.afterWipe + (c.debugEngine ? 1 : 0));
	}
}

TEST(MetaModule, DebugModeIsTheEnginesOwnFlagNotTheProcessSwitch)
{
	// The module's command methods are called directly, as the engine calls them.
	const TavrikLib::SharedLogicBase::SharedCommandCallstack::EngineScope engine;
	// The start-up wipes on every launch; a release engine (as the backend replays it) must not follow a
	// process that runs as debug, or the two states part.
	const ProcessDebugSwitch processDebug(true);
	Session session = MetaSession(false);
	auto& meta = session.Module<M::MetaModule>();
	meta.IncreaseDisassembleAttempts();
	meta.DebugWipeDisassembleAttempts();
	meta.DebugDecreaseDisassembleAttempts();
	EXPECT_EQ(meta.State.DisassembleAttempts, 1);
}

} // namespace
