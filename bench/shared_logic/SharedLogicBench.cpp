/*
 * Times a fixture shared-logic core in two ways: sending commands through the static
 * SharedLogicCommand facade, and hashing a core that already holds some state. Both benchmarks
 * point the facade at their own core by installing a DirectExecutor, and reset that shared pointer
 * before the executor goes out of scope.
 */
#include "shared_logic/engine/core/SharedLogicCommand.h"
#include "shared_logic/engine/core/SharedLogicCore.h"
#include "tests/fixtures/shared_logic/FixtureModules.h"

#include <benchmark/benchmark.h>

namespace
{

using FixtureCore = TavrikLib::SharedLogic::SharedLogicCoreOf<Fixture::FixtureModules, Fixture::FixtureDefinitions>;

constexpr int64_t CommandsPerRun = 100000;

/// 100,000 facade commands (packing, serial check, snapshot, dispatch, method, event pass) on a fixture core.
void CommandsThroughFacade(benchmark::State& state)
{
	for (auto _ : state)
	{
		// Built anew in each iteration, so every run starts from an empty profile; the
		// construction is part of the measured time.
		FixtureCore core(S::UserProfile{}, Fixture::FixtureDefinitions{}, {true});
		Fixture::DirectExecutor executor(core);
		SharedLogicCommand::SetCommandExecutor(&executor);
		for (int64_t index = 0; index < CommandsPerRun; ++index)
		{
			SharedLogicCommand::DailyQuestsModule::TryScoreQuest("quest", static_cast<int32_t>(index));
		}
		SharedLogicCommand::SetCommandExecutor(nullptr);
		benchmark::DoNotOptimize(core.CommandSerialNumber());
	}
	// kIsRate divides the total by the measured time: 10 iterations in 2 seconds give 1,000,000 /
	// 2 = 500,000 per second.
	state.counters["commands_per_second"] =
		benchmark::Counter(static_cast<double>(CommandsPerRun * state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(CommandsThroughFacade)->Unit(benchmark::kMillisecond);

/// The state hash (every module serialised into the profile, then hashed) of the same core, per call.
void StateHash(benchmark::State& state)
{
	FixtureCore core(S::UserProfile{}, Fixture::FixtureDefinitions{}, {true});
	Fixture::DirectExecutor executor(core);
	SharedLogicCommand::SetCommandExecutor(&executor);
	for (int64_t index = 0; index < 100; ++index)
	{
		SharedLogicCommand::DailyQuestsModule::TryScoreQuest("quest", static_cast<int32_t>(index));
	}
	SharedLogicCommand::SetCommandExecutor(nullptr);
	for (auto _ : state)
	{
		benchmark::DoNotOptimize(core.GetStateControlHash());
	}
}
BENCHMARK(StateHash);

} // namespace
