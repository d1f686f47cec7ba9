#include "tests/shared_logic/modules/ScriptedSession.h"

#include <benchmark/benchmark.h>

namespace
{

constexpr int32_t SessionDays = 4;

/// The four-day scripted session of the determinism test (every command of every module, with setups) on a new
/// core over the shipped data; counters: commands per second and the bytes of the profile at the end.
void ScriptedSessionOnShippedData(benchmark::State& state)
{
	const Zarnok::Definitions defs = SessionScript::LoadShippedDefinitions(ZARNOK_DESIGN_ROOT);
	std::size_t commands = 0;
	std::size_t profileBytes = 0;
	for (auto _ : state)
	{
		SessionScript::ScriptedCore session(SessionScript::ScriptProfile(), SessionScript::CopyOf(defs), true);
		SessionScript::RunSession(session, SessionDays);
		commands += session.executor.Commands.size();
		state.PauseTiming();
		profileBytes = session.core.SerializedState().size();
		state.ResumeTiming();
	}
	state.counters["commands_per_second"] =
		benchmark::Counter(static_cast<double>(commands), benchmark::Counter::kIsRate);
	state.counters["profile_bytes"] = static_cast<double>(profileBytes);
}
BENCHMARK(ScriptedSessionOnShippedData)->Unit(benchmark::kMillisecond);

} // namespace
