// Decoding one frame of 200 mixed match events, alone and through the typed dispatch with subscribers. Reports the
// time per event and the heap allocations per frame (counted by the replaced operator new; must be 0).
#include "match/net/MatchEventChannel.h"
#include "match/net/protocol/Arena.h"
#include "match/net/protocol/MatchEventCodec.h"
#include "shared_logic/modules/records/WireCodec.h"

#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

namespace
{
// Atomic because any thread may allocate. Relaxed order is enough: the count guards no other data.
std::atomic<size_t> allocationCount{0};
}

// Out of line, so that the compiler does not pair inlined malloc/free calls with new/delete expressions.
[[gnu::noinline]] void* operator new(size_t size)
{
	allocationCount.fetch_add(1, std::memory_order_relaxed);
	// malloc(0) may return null, which would be taken for a failure, while operator new must
	// return a valid pointer even for size 0. Array new arrives here too by default; direct malloc
	// calls and the over-aligned forms of new are not counted.
	if (void* memory = std::malloc(size == 0 ? 1 : size))
	{
		return memory;
	}
	throw std::bad_alloc();
}

// Both forms of delete must be replaced along with new, since the memory comes from malloc and has
// to go back through free.
[[gnu::noinline]] void operator delete(void* memory) noexcept
{
	std::free(memory);
}

[[gnu::noinline]] void operator delete(void* memory, size_t) noexcept
{
	std::free(memory);
}

namespace
{
using namespace ZarnokProtocol;
using namespace Zarnok::Networking;

// An event as the room would deliver it. It owns its encoded bytes, so nothing in a built frame
// refers back to the record it came from.
struct FrameEvent
{
	uint8_t Code = 0;
	int32_t Sender = 0;
	std::vector<uint8_t> Payload;
};

template <class T>
FrameEvent Make(const T& record, int32_t sender)
{
	// T must be a record with an event code, as the result of CodeOf is dereferenced without a
	// check.
	return {*NetworkEvents::CodeOf<T>(), sender, Wire::Encode(record)};
}

/// 200 events in the proportions of a busy raid frame: damage and heal traffic, item moves, ammo, noise, loot.
std::vector<FrameEvent> BuildFrame()
{
	// The records below take their lists from these arrays, which must stay alive until Make has
	// encoded them.
	std::array<float, 2> position = {12.5f, -3.0f};
	std::array<uint8_t, 2> from = {2, 5};
	std::array<uint8_t, 2> to = {0, 1};
	std::array<int32_t, 3> ammo = {30, 0, 12};
	const std::vector<FrameEvent> mix = {
		Make(DamageRequest{1001, 2001, 30, 20, false, MemorySlice<float>::Of(position), DamageSourceType::RangeWeapon},
	         2),
		Make(DamageOrder{1001, 2001, 70, 41, true, DamageSourceType::RangeWeapon}, 0),
		Make(DamageOrder{1002, 2001, 12, 0, false, DamageSourceType::MeleeWeapon}, 0),
		Make(HealOrder{1001, 95}, 0),
		Make(ItemsTransferNotification{3, MemorySlice<uint8_t>::Of(from), 7, MemorySlice<uint8_t>::Of(to)}, 0),
		Make(CreateBagNotification{130, {1.5f, 0.0f, -2.0f}, FrameArray<int32_t>::Of(ammo), 1, 0}, 0),
		Make(UnitAmmoPickUpEventData{2001, FrameArray<int32_t>::Of(ammo)}, 2),
		Make(NoiseTriggerEvent{4, FactionTags::Stalkers}, 2),
		Make(MonsterScreamEvent{101, 2001}, 2),
		Make(LootContainerEvent{17}, 2),
		Make(PlayerDespawnEvent{2001}, 2),
		Make(MonsterSpawnEvent{101,
	                           4,
	                           {1.0f, 0.5f, -7.25f},
	                           {0.0f, 90.0f, 0.0f},
	                           12,
	                           {0, 120, 120, 0, 0, 0.0f},
	                           55,
	                           LootData{40, 2, FrameArray<int32_t>::Of(ammo), 3},
	                           41},
	         0),
		Make(ServerExceptionNotification{"short text"}, 0),
	};
	std::vector<FrameEvent> frame;
	// Repeats the 13 entries in order up to 200 events: 15 full rounds make 195, so the first five
	// entries occur 16 times and the others 15.
	for (size_t i = 0; frame.size() < 200; ++i)
	{
		frame.push_back(mix[i % mix.size()]);
	}
	return frame;
}

void ReportPerEvent(benchmark::State& state, size_t allocations, size_t frames)
{
	state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 200);
	state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
	// The rate is 200 events times the iterations over the elapsed time, and the inversion turns
	// it into time per event: 1,000 iterations in 10 ms are 20 million events a second, shown as
	// 50 ns.
	state.counters["time_per_event"] =
		benchmark::Counter(200, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_DecodeFrame(benchmark::State& state)
{
	const size_t beforeBuild = allocationCount.load(std::memory_order_relaxed);
	const std::vector<FrameEvent> frame = BuildFrame();
	// Building the frame has to allocate. If the counter did not move, the replaced operator new
	// is not in use, and a result of 0 allocations would prove nothing.
	if (allocationCount.load(std::memory_order_relaxed) == beforeBuild)
	{
		state.SkipWithError("the allocation counter sees nothing");
		return;
	}
	size_t allocations = 0;
	size_t frames = 0;
	for (auto _ : state)
	{
		const size_t before = allocationCount.load(std::memory_order_relaxed);
		for (const FrameEvent& event : frame)
		{
			const std::optional<Wire::DecodeResult> result = DecodeByCode(event.Code, event.Payload);
			benchmark::DoNotOptimize(result);
		}
		// Runs once the frame's decoded results are out of scope, and before the second reading,
		// so that allocations made by the reset count as well. An allocation in the first frame
		// alone still shows, spread over the run: 5 in 1,000 frames read as 0.005.
		ArenaAllocatorResetter::ResetArenas();
		allocations += allocationCount.load(std::memory_order_relaxed) - before;
		++frames;
	}
	ReportPerEvent(state, allocations, frames);
}
BENCHMARK(BM_DecodeFrame);

// The channel needs a client to send through. This one accepts each event and discards it, as the
// bench only receives.
struct NullRoomClient final : IRoomClient
{
	bool RaiseEvent(uint8_t, std::span<const uint8_t>, const SendOptions&) override { return true; }
};

// Registers the processor for T, then subscribes a handler that only counts. The handler keeps a
// reference to `sink`, which must outlive the last dispatch.
template <class T>
void Listen(MatchEventChannel& channel, int64_t& sink)
{
	channel.RegisterEventProcessor<T>();
	channel.Subscribe<T>(NetworkEventProcessor<T>::Handler::FromCallable([&sink](const T&) { ++sink; }));
}

void BM_DispatchFrame(benchmark::State& state)
{
	const std::vector<FrameEvent> frame = BuildFrame();
	NullRoomClient client;
	MatchEventChannel channel(client);
	int64_t delivered = 0;
	// One call for each record type in BuildFrame: 12 for its 13 entries, since DamageOrder occurs
	// twice. A type added there needs a call here too, or the delivery check after the loop fails.
	Listen<DamageRequest>(channel, delivered);
	Listen<DamageOrder>(channel, delivered);
	Listen<HealOrder>(channel, delivered);
	Listen<ItemsTransferNotification>(channel, delivered);
	Listen<CreateBagNotification>(channel, delivered);
	Listen<UnitAmmoPickUpEventData>(channel, delivered);
	Listen<NoiseTriggerEvent>(channel, delivered);
	Listen<MonsterScreamEvent>(channel, delivered);
	Listen<LootContainerEvent>(channel, delivered);
	Listen<PlayerDespawnEvent>(channel, delivered);
	Listen<MonsterSpawnEvent>(channel, delivered);
	Listen<ServerExceptionNotification>(channel, delivered);

	size_t allocations = 0;
	size_t frames = 0;
	for (auto _ : state)
	{
		const size_t before = allocationCount.load(std::memory_order_relaxed);
		for (const FrameEvent& event : frame)
		{
			channel.OnRoomEventReceived(event.Code, event.Sender, event.Payload);
		}
		ArenaAllocatorResetter::ResetArenas();
		allocations += allocationCount.load(std::memory_order_relaxed) - before;
		++frames;
	}
	// Each event must reach exactly one handler, so 3 frames must give 600 deliveries. Otherwise
	// the loop timed skipped work, and the run is reported as an error.
	if (channel.DroppedEventCount() != 0 || delivered != static_cast<int64_t>(frames) * 200)
	{
		state.SkipWithError("events were dropped");
	}
	ReportPerEvent(state, allocations, frames);
}
BENCHMARK(BM_DispatchFrame);

} // namespace
