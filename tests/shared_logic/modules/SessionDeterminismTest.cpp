#include "shared_logic/engine/CommandContainer.h"
#include "shared_logic/engine/core/CommandDispatch.h"
#include "shared_logic/modules/records/WireCodec.h"
#include "tests/shared_logic/modules/BackendReplay.h"
#include "tests/shared_logic/modules/ScriptedSession.h"

#include <gtest/gtest.h>

#include <set>

namespace
{

using namespace SessionScript;

constexpr int32_t SessionDays = 4;

// A client core fed through the facade and the backend stand-in's core fed the recorded commands from their wire
// bytes end with the same profile after four scripted days that use every command of every module (raids, drone
// flights and development commands included). The committed digest (golden/SessionDigests.txt, line "session") is
// the backend core's end state, written by a run with ZARNOK_UPDATE_GOLDEN=1 after both sides agreed; rerun that way
// after an intended rule change and review the diff.
TEST(SessionDeterminism, FacadeSessionAndBackendReplayEndAlikeAndMatchTheGolden)
{
	ScriptedCore played(ScriptProfile(), ShippedDefinitions(), true);
	ASSERT_NO_THROW(RunSession(played, SessionDays));
	const std::vector<Command>& commands = played.executor.Commands;

	std::set<int32_t> used;
	for (const Command& command : commands)
	{
		used.insert(Wire::DecodeOrThrow<S::CommandContainer>(command.SerializedCommandData.value()).CommandId);
	}
	for (const TavrikLib::SharedLogicBase::CommandRow& row :
	     TavrikLib::SharedLogicBase::GameCommandTable<TavrikLib::SharedLogic::GameModules>().Rows())
	{
		EXPECT_TRUE(used.count(row.Id)) << row.RecordName << " was not used";
	}

	const BackendReplay backend =
		ReplayOnBackend(commands, ScriptProfile(), ShippedDefinitions(), true, played.core.GetStateControlHash());
	ASSERT_EQ(backend.Refusal, "");
	EXPECT_EQ(backend.Failures, "");
	EXPECT_EQ(backend.Core->CommandSerialNumber(), static_cast<int32_t>(commands.size()));
	EXPECT_EQ(backend.Core->SerializedState(), played.core.SerializedState());

	const SessionDigest replayed = DigestOf("session", commands.size(), *backend.Core);
	EXPECT_EQ(DigestOf("session", commands.size(), played.core), replayed);
	if (UpdatingGolden())
	{
		WriteGoldenDigest(replayed);
		GTEST_SKIP() << "wrote " << ToText(replayed);
	}
	const std::optional<SessionDigest> golden = GoldenDigest("session");
	ASSERT_TRUE(golden.has_value()) << "no golden digest; got " << ToText(replayed);
	EXPECT_EQ(*golden, replayed) << ToText(replayed);
}

// The replay runs on a core of its own: a backend built without development commands skips them (as unknown
// commands) and so ends elsewhere than the client that ran them.
TEST(SessionDeterminism, ReleaseBackendDoesNotReproduceADevelopmentSession)
{
	ScriptedCore played(ScriptProfile(), ShippedDefinitions(), true);
	RunSession(played, 1);
	const BackendReplay backend = ReplayOnBackend(played.executor.Commands, ScriptProfile(), ShippedDefinitions(),
	                                              false, played.core.GetStateControlHash());
	ASSERT_EQ(backend.Refusal, "");
	EXPECT_EQ(backend.Core->CommandSerialNumber(), played.core.CommandSerialNumber());
	EXPECT_NE(backend.Core->GetStateControlHash(), played.core.GetStateControlHash());
}

} // namespace
