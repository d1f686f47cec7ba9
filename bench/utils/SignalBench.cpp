/*
 * Measures two ways of notifying subscribers, the SignalBus and the Event, with 1, 10 and 100 of
 * them. Each subscriber adds the frame number to its own Counter, and one total is read at the end
 * so that the sums are not optimised away.
 */
#include "libs/utils/Event.h"
#include "shell/core/SignalBus.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{

struct Tick
{
	int frame = 0;
};

struct Counter
{
	long long total = 0;
	void OnTick(int frame) { total += frame; }
};

// subscribers: 1, 10 or 100 callbacks, each adding the signal's value to its own counter.
void SignalBusFire(benchmark::State& state)
{
	const auto subscribers = static_cast<std::size_t>(state.range(0));
	Kuv::SignalBus::SignalBus bus;
	// Sized once and not grown afterwards: the callbacks keep the addresses of the elements, which
	// a reallocation would invalidate.
	std::vector<Counter> counters(subscribers);
	for (Counter& counter : counters)
	{
		bus.Subscribe<Tick>([&counter](const Tick& tick) { counter.total += tick.frame; }, &counter);
	}
	int frame = 0;
	for (auto _ : state)
	{
		bus.FireSignal(Tick{++frame});
	}
	benchmark::DoNotOptimize(counters.front().total);
	// One item is one callback: 1000 iterations with 10 subscribers count as 10,000.
	state.SetItemsProcessed(state.iterations() * state.range(0));
}

void EventRaise(benchmark::State& state)
{
	const auto subscribers = static_cast<std::size_t>(state.range(0));
	Event<int> event;
	std::vector<Counter> counters(subscribers);
	for (Counter& counter : counters)
	{
		event.Add(platform::runtime::BindMethod<&Counter::OnTick>(&counter));
	}
	int frame = 0;
	for (auto _ : state)
	{
		event.Raise(++frame);
	}
	benchmark::DoNotOptimize(counters.front().total);
	state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(SignalBusFire)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(EventRaise)->Arg(1)->Arg(10)->Arg(100);
