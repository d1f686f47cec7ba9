/*
 * Two players of a fake room exchange typed records through their event channels, and the tests
 * check who receives what and what happens to input that cannot be delivered. A send encodes the
 * record and hands it to the room under its event code. On arrival the channel finds the processor
 * registered for that code, decodes the bytes, applies the sender rules and calls the subscribers.
 * Many tests skip the sending half and pass hand-written bytes to OnRoomEventReceived. A processor
 * must be registered before its type can be subscribed to. The drop counter and the captured log
 * show what became of refused events.
 */
#include "match/net/MatchEventChannel.h"

#include "match/net/protocol/Arena.h"
#include "platform/core/LogCapture.h"
#include "tests/match/net/FakeRoom.h"
#include "tests/match/net/protocol/HexBytes.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace ZarnokProtocol;
using namespace Zarnok::Networking;
using MatchTest::FakeRoom;
using MatchTest::Hex;
using MatchTest::ToHex;

namespace
{

template <class T>
using HandlerOf = typename NetworkEventProcessor<T>::Handler;

class MatchEventChannelTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		platform::core::Log::SetConsoleEnabled(false);
		// Arena offsets are static and outlive a test, so they are reset here.
		// SenderCheckAndArenaSlices relies on it when it expects an offset of exactly 3.
		ArenaAllocatorResetter::ResetArenas();
	}
	void TearDown() override { platform::core::Log::SetConsoleEnabled(true); }

	FakeRoom room;
	// Both references point into room, so room has to be declared first. Actor 1 joins first and
	// is the one that SendToMaster reaches in these tests.
	FakeRoom::Player& master = room.Join(1);
	FakeRoom::Player& other = room.Join(2);
	platform::core::LogCapture log;
};

/// Collects the loot container ids a player receives.
struct LootLog
{
	std::vector<int32_t> Ids;
	// The handler captures this, so a LootLog must stay at its address while it is subscribed.
	HandlerOf<LootContainerEvent> Handler = HandlerOf<LootContainerEvent>::FromCallable(
		[this](const LootContainerEvent& e) { Ids.push_back(e.lootContainerId); });
};

TEST_F(MatchEventChannelTest, SendTargets)
{
	LootLog masterLog;
	LootLog otherLog;
	for (auto [player, lootLog] : {std::pair{&master, &masterLog}, std::pair{&other, &otherLog}})
	{
		player->Channel.RegisterEventProcessor<LootContainerEvent>();
		player->Channel.Subscribe<LootContainerEvent>(lootLog->Handler);
	}

	EXPECT_TRUE(master.Channel.SendToAll(LootContainerEvent{1}));
	EXPECT_TRUE(master.Channel.SendToOthers(LootContainerEvent{2}));
	EXPECT_TRUE(master.Channel.SendToMaster(LootContainerEvent{3}));
	EXPECT_TRUE(other.Channel.SendToMaster(LootContainerEvent{4}));
	EXPECT_TRUE(other.Channel.SendToServer(LootContainerEvent{5}));

	// SendToAll and SendToMaster also deliver to the sender itself, hence 1 and 3 here. Record 2
	// skips its sender, and 5 reaches neither player because it goes to the authority.
	EXPECT_EQ(masterLog.Ids, (std::vector<int32_t>{1, 3, 4}));
	EXPECT_EQ(otherLog.Ids, (std::vector<int32_t>{1, 2}));
	ASSERT_EQ(room.ToAuthority.size(), 1u);
	EXPECT_EQ(room.ToAuthority[0].Code, 15);
	// 0x91 opens a MessagePack array of one element and 0x05 is the container id. The server is
	// addressed as actor 0.
	EXPECT_EQ(ToHex(room.ToAuthority[0].Payload), "91 05");
	EXPECT_EQ(room.ToAuthority[0].Options.TargetActors, (std::vector<int32_t>{0}));
}

TEST_F(MatchEventChannelTest, SendLogsAndRefusesOversizedRecords)
{
	std::array<float, 2> position = {1.0f, 2.0f};
	EXPECT_TRUE(master.Channel.SendToServer(
		DamageRequest{7, 1, 30, 0, false, MemorySlice<float>::Of(position), DamageSourceType::MeleeWeapon}));
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Info, "NetworkManager:EventSent - '2-DamageRequest'"));

	// 4000 storages of 16 empty slots encode to about 84 KB.
	MapStorageInfoEvent storages{std::vector<StorageInfo>(4000, StorageInfo{300, std::vector<int32_t>(16, -1)})};
	// Forgets the DamageRequest sent above, so that the checks below count just the storage sends.
	master.Client.Raised.clear();
	EXPECT_FALSE(master.Channel.SendToServer(storages));
	EXPECT_TRUE(master.Client.Raised.empty());
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Error, "6-MapStorageInfoEvent"));

	// The same record cut to 100 storages fits. Comparing its size with a separate encoding shows
	// that no bytes of the refused record are left in front of it.
	storages.storageInfos->resize(100);
	EXPECT_TRUE(master.Channel.SendToServer(storages)) << "the buffer stays usable";
	ASSERT_EQ(master.Client.Raised.size(), 1u);
	EXPECT_EQ(master.Client.Raised[0].Payload.size(), Wire::Encode(storages).size());

	// A refusal by the room client comes back as the result of the send.
	master.Client.Refuse = true;
	EXPECT_FALSE(master.Channel.SendToServer(MapLoadedReport{1}));
}

TEST_F(MatchEventChannelTest, DispatchOrderAndChangesDuringDelivery)
{
	MatchEventChannel& channel = master.Channel;
	channel.RegisterEventProcessor<PlayerDespawnEvent>();
	std::vector<std::string> calls;
	HandlerOf<PlayerDespawnEvent> late = HandlerOf<PlayerDespawnEvent>::FromCallable(
		[&](const PlayerDespawnEvent& e) { calls.push_back("late" + std::to_string(e.unitViewId)); });
	// Declared empty first so that the lambda can capture it by reference and unsubscribe the very
	// handler that is running.
	HandlerOf<PlayerDespawnEvent> once;
	once = HandlerOf<PlayerDespawnEvent>::FromCallable(
		[&](const PlayerDespawnEvent& e)
		{
			calls.push_back("once" + std::to_string(e.unitViewId));
			channel.Unsubscribe<PlayerDespawnEvent>(once);
			channel.Subscribe<PlayerDespawnEvent>(late);
		});
	HandlerOf<PlayerDespawnEvent> steady = HandlerOf<PlayerDespawnEvent>::FromCallable(
		[&](const PlayerDespawnEvent& e) { calls.push_back("steady" + std::to_string(e.unitViewId)); });
	channel.Subscribe<PlayerDespawnEvent>(once);
	channel.Subscribe<PlayerDespawnEvent>(steady);
	// Subscribing a handler twice is allowed and gives two calls for each event.
	channel.Subscribe<PlayerDespawnEvent>(steady);

	channel.OnRoomEventReceived(17, 2, Hex("91 01"));
	channel.OnRoomEventReceived(17, 2, Hex("91 02"));
	// A delivery works on the subscribers present when it began. During event 1, once removes
	// itself and adds late, yet both steady calls still follow and late stays silent. Event 2 then
	// runs steady, steady, late.
	EXPECT_EQ(calls, (std::vector<std::string>{"once1", "steady1", "steady1", "steady2", "steady2", "late2"}));

	calls.clear();
	// Removes one of the two steady entries, which is why event 3 reports steady3 a single time.
	EXPECT_TRUE(channel.Unsubscribe<PlayerDespawnEvent>(steady));
	EXPECT_FALSE(channel.Unsubscribe<PlayerDespawnEvent>(once)) << "already gone";
	// Without a processor for the type, Unsubscribe returns false, whereas Subscribe asserts.
	EXPECT_FALSE(
		channel.Unsubscribe<MapLoadedReport>(HandlerOf<MapLoadedReport>::FromCallable([](const MapLoadedReport&) {})));
	channel.OnRoomEventReceived(17, 2, Hex("91 03"));
	EXPECT_EQ(calls, (std::vector<std::string>{"steady3", "late3"}));
}

TEST_F(MatchEventChannelTest, ThrowingSubscriberDoesNotStopTheOthers)
{
	MatchEventChannel& channel = master.Channel;
	channel.RegisterEventProcessor<HealOrder>();
	std::vector<HealOrder> received;
	channel.Subscribe<HealOrder>(
		HandlerOf<HealOrder>::FromCallable([](const HealOrder&) { throw std::runtime_error("broken manager"); }));
	channel.Subscribe<HealOrder>(
		HandlerOf<HealOrder>::FromCallable([&](const HealOrder& order) { received.push_back(order); }));

	// The bytes are an array of two, 0x05 and 0x32, that is 5 and 50. The first subscriber's
	// exception is caught and logged inside the dispatch, so the second one still gets the order
	// and the caller sees no throw.
	EXPECT_NO_THROW(channel.OnRoomEventReceived(20, AuthorityActorNumber, Hex("92 05 32")));
	ASSERT_EQ(received.size(), 1u);
	EXPECT_TRUE((received[0] == HealOrder{5, 50}));
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Exception, "broken manager"));
}

TEST_F(MatchEventChannelTest, BadInputIsDroppedWithALogLine)
{
	MatchEventChannel& channel = master.Channel;
	channel.RegisterEventProcessor<HealOrder>();
	channel.RegisterEventProcessor<ObjectiveEnterOrder>();
	int heals = 0;
	channel.Subscribe<HealOrder>(HandlerOf<HealOrder>::FromCallable([&](const HealOrder&) { ++heals; }));

	struct Case
	{
		const char* Name;
		uint8_t Code;
		int32_t Sender;
		const char* Payload;
		const char* Logged; ///< nullptr: ignored without a line
	};
	// The last three payloads fail in different ways: c0 is nil instead of a record, a1 61 is the
	// string "a" where a number belongs, and cd announces a 16-bit number whose bytes are absent.
	const Case cases[] = {
		{"reserved code", 0, 0, "90", nullptr},
		{"room service code", 200, 0, "90", nullptr},
		{"room service code 255", 255, 0, "", nullptr},
		{"unknown code", 7, 0, "90", "'7-?' from actor 0: no event type has this code"},
		{"no processor", 28, 2, "90",
	     "Received event with code: <b>28</b> but no event processor was registered for it. Add "
	     "<b>RegisterEventProcessor<PlayerInfoEvent>()</b> call in NetworkManager"},
		{"no subscriber", 13, 0, "92 01 02",
	     "Received event of type: <b>ZarnokProtocol.ObjectiveEnterOrder</b> but nobody subscribed to it at this "
	     "point. Was associated manager initialized?"},
		{"authority event from a player", 20, 2, "92 05 32", "'20-HealOrder' from actor 2: only the room's authority"},
		{"nil record", 20, 0, "c0", "typecode is null, struct not supported"},
		{"wrong member type", 20, 0, "92 a1 61 01", "MessagePack read failed"},
		{"truncated", 20, 0, "92 cd", "MessagePack read failed"},
	};
	// The channel's counter is cumulative, so the expectation grows with each case that logs.
	// Codes 0, 200 and 255 are ignored and leave it unchanged, which gives 7 after the last case.
	size_t expectedDrops = 0;
	for (const Case& input : cases)
	{
		// Without this, a warning from an earlier case could satisfy or spoil the check of the
		// current one.
		log.Clear();
		EXPECT_NO_THROW(channel.OnRoomEventReceived(input.Code, input.Sender, Hex(input.Payload))) << input.Name;
		if (input.Logged == nullptr)
		{
			EXPECT_TRUE(log.Messages().empty()) << input.Name;
		}
		else
		{
			++expectedDrops;
			EXPECT_TRUE(log.Contains(platform::core::LogLevel::Warning, input.Logged)) << input.Name;
		}
		EXPECT_EQ(channel.DroppedEventCount(), expectedDrops) << input.Name;
	}
	EXPECT_EQ(heals, 0);
	channel.OnRoomEventReceived(20, 0, Hex("92 05 32"));
	EXPECT_EQ(heals, 1) << "the channel still delivers after bad input";
}

TEST_F(MatchEventChannelTest, BufferedEventsReachTheFirstSubscriber)
{
	MatchEventChannel& channel = master.Channel;
	channel.RegisterBufferedEventProcessor<StartMatchEvent>();
	// 0xd2 introduces a big-endian 32-bit signed number, and ff fe 79 60 is -100000.
	channel.OnRoomEventReceived(27, AuthorityActorNumber, Hex("91 d2 ff fe 79 60"));
	// With nobody subscribed the bytes are kept undecoded, so even this nil record is not counted
	// as dropped yet. It fails when the first Subscribe reads the buffer.
	channel.OnRoomEventReceived(27, AuthorityActorNumber, Hex("c0"));
	EXPECT_EQ(channel.DroppedEventCount(), 0u);

	std::vector<int32_t> starts;
	channel.Subscribe<StartMatchEvent>(HandlerOf<StartMatchEvent>::FromCallable(
		[&](const StartMatchEvent& e) { starts.push_back(e.startTimestamp); }));
	EXPECT_EQ(starts, (std::vector<int32_t>{-100000})) << "delivered on subscribe; the bad one dropped";
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Warning, "typecode is null"));

	int secondCalls = 0;
	channel.Subscribe<StartMatchEvent>(
		HandlerOf<StartMatchEvent>::FromCallable([&](const StartMatchEvent&) { ++secondCalls; }));
	EXPECT_EQ(secondCalls, 0) << "buffered events are delivered once";
	// Once there are subscribers, a buffered processor delivers at once, to both of them.
	channel.OnRoomEventReceived(27, AuthorityActorNumber, Hex("91 05"));
	EXPECT_EQ(starts, (std::vector<int32_t>{-100000, 5}));
	EXPECT_EQ(secondCalls, 1);

	// Registering again replaces the processor, so both subscribers are gone and the events below
	// are buffered anew.
	channel.RegisterBufferedEventProcessor<StartMatchEvent>();
	for (int i = 0; i < 20; ++i)
	{
		// Values 0 to 19 are below 128 and encode as one MessagePack byte equal to the value, so
		// the raw byte can be appended.
		channel.OnRoomEventReceived(27, AuthorityActorNumber, Hex("91 " + ToHex({static_cast<uint8_t>(i)})));
	}
	starts.clear();
	channel.Subscribe<StartMatchEvent>(HandlerOf<StartMatchEvent>::FromCallable(
		[&](const StartMatchEvent& e) { starts.push_back(e.startTimestamp); }));
	ASSERT_EQ(starts.size(), 16u) << "at most 16 kept, the oldest dropped";
	// Twenty events for 16 places push out 0 to 3, leaving 4 to 19 in arrival order.
	EXPECT_EQ(starts.front(), 4);
	EXPECT_EQ(starts.back(), 19);
}

TEST_F(MatchEventChannelTest, RegistrationAndSubscriptionErrors)
{
	MatchEventChannel& channel = master.Channel;
	try
	{
		channel.Subscribe<HealOrder>(HandlerOf<HealOrder>::FromCallable([](const HealOrder&) {}));
		FAIL() << "subscribing without a processor asserts";
	}
	catch (const D::AssertionFailedException& failure)
	{
		EXPECT_EQ(std::string(failure.what()),
		          "<color=#cc5555ff>No event processor for event of type <b>HealOrder</b>. Add "
		          "<b>RegisterEventProcessor<HealOrder>()</b> call in NetworkManager</color>");
	}

	channel.RegisterEventProcessor<HealOrder>();
	int oldCalls = 0;
	channel.Subscribe<HealOrder>(HandlerOf<HealOrder>::FromCallable([&](const HealOrder&) { ++oldCalls; }));
	// The second registration discards the subscriber above along with its processor. The next
	// event finds nobody and counts as a drop.
	channel.RegisterEventProcessor<HealOrder>();
	channel.OnRoomEventReceived(20, 0, Hex("92 01 02"));
	EXPECT_EQ(oldCalls, 0) << "a fresh processor has no subscribers";
	EXPECT_EQ(channel.DroppedEventCount(), 1u);

	// Replacing a processor from inside its own delivery would destroy the list being walked. The
	// call throws instead, and the dispatch logs that like any other subscriber exception.
	channel.Subscribe<HealOrder>(
		HandlerOf<HealOrder>::FromCallable([&](const HealOrder&) { channel.RegisterEventProcessor<HealOrder>(); }));
	EXPECT_NO_THROW(channel.OnRoomEventReceived(20, 0, Hex("92 01 02")));
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Exception, "called while one of its events is being delivered"));
}

TEST_F(MatchEventChannelTest, SenderCheckAndArenaSlices)
{
	MatchEventChannel& channel = master.Channel;
	channel.RegisterEventProcessor<UnitAmmoPickUpEventData>();
	std::vector<int32_t> ammo;
	// The handler copies the elements because the slice it receives points into the frame arena.
	channel.Subscribe<UnitAmmoPickUpEventData>(HandlerOf<UnitAmmoPickUpEventData>::FromCallable(
		[&](const UnitAmmoPickUpEventData& e)
		{ ammo.assign(e.ammo.Items.Span().begin(), e.ammo.Items.Span().end()); }));
	// A peer may only report its own unit: view ids 1000 * actor + n.
	channel.SetSenderCheck<UnitAmmoPickUpEventData>(
		NetworkEventProcessor<UnitAmmoPickUpEventData>::SenderCheck::FromCallable(
			[](int32_t sender, const UnitAmmoPickUpEventData& e) { return e.unitId / 1000 == sender; }));

	// cd 07 d1 is unit 2001, and 2001 / 1000 gives 2, the sender. The array 93 05 00 1e holds 5, 0
	// and 30.
	channel.OnRoomEventReceived(23, 2, Hex("92 cd 07 d1 93 05 00 1e"));
	EXPECT_EQ(ammo, (std::vector<int32_t>{5, 0, 30}));
	EXPECT_EQ(Arena<int32_t>::CurrentOffset(), 3) << "elements landed in the frame arena";

	ammo.clear();
	// The same bytes from actor 3 fail the check, since 2 is not 3, and the subscriber is not
	// called.
	channel.OnRoomEventReceived(23, 3, Hex("92 cd 07 d1 93 05 00 1e"));
	EXPECT_TRUE(ammo.empty());
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Warning, "'23-UnitAmmoPickUpEventData' from actor 3"));
}

TEST_F(MatchEventChannelTest, ActorNumberRecordsComeOnlyFromThatActor)
{
	MatchEventChannel& channel = master.Channel;
	channel.RegisterEventProcessor<PlayerRespawnRequest>();
	channel.RegisterEventProcessor<UnitEquipmentEvent>();
	std::vector<int32_t> respawns;
	std::vector<int32_t> equipped;
	channel.Subscribe<PlayerRespawnRequest>(HandlerOf<PlayerRespawnRequest>::FromCallable(
		[&](const PlayerRespawnRequest& e) { respawns.push_back(e.playerActorNumber); }));
	channel.Subscribe<UnitEquipmentEvent>(HandlerOf<UnitEquipmentEvent>::FromCallable(
		[&](const UnitEquipmentEvent& e) { equipped.push_back(e.itemId); }));

	EXPECT_TRUE(other.Channel.SendToMaster(PlayerRespawnRequest{2}));
	// The send succeeds because the rule is applied on the receiving side, where the master drops
	// the record.
	EXPECT_TRUE(other.Channel.SendToMaster(PlayerRespawnRequest{1})) << "asks for another player";
	// No SetSenderCheck call was made for either type, so the actor number rule is in force
	// without one.
	channel.OnRoomEventReceived(35, 2, Wire::Encode(UnitEquipmentEvent{2, 40}));
	channel.OnRoomEventReceived(35, 2, Wire::Encode(UnitEquipmentEvent{3, 41}));
	EXPECT_EQ(respawns, (std::vector<int32_t>{2}));
	EXPECT_EQ(equipped, (std::vector<int32_t>{40}));
	// One respawn request for player 1 and one equipment event for player 3, both sent by actor 2.
	EXPECT_EQ(channel.DroppedEventCount(), 2u);
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Warning, "'22-PlayerRespawnRequest' from actor 2"));
}

} // namespace
