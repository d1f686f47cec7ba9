/*
 * Tests the room server through real clients over loopback, all in one process and one thread. The
 * fixture starts a server with a recording plug-in, FillRoom brings a number of clients into room
 * "r", and Pump services the server and every client until a condition holds or time runs out.
 * Client calls that return true have only sent a request, so tests wait for the answer before they
 * check it. Two raw ENet peers stand beside the clients where a test needs bytes that a client
 * would not send.
 */
#include "servers/room/RoomServer.h"

#include "platform/core/LogCapture.h"
#include "platform/room/Protocol.h"
#include "tests/servers/room/RoomTestClient.h"

#include <enet/enet.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace servers::room
{
namespace
{

using platform::room::Properties;
using platform::room::TargetGroup;
using testing::PumpUntil;
using testing::TestClient;

/// Records what a room's plug-in sees.
struct PluginLog
{
	// Sender actor and event code, in the order the plug-in saw them.
	std::vector<std::pair<int32_t, uint8_t>> Events;
	std::vector<int32_t> Joined;
};

class RecordingPlugin final : public IRoomPlugin
{
public:
	// Both references are kept, so the host and the log have to outlive the plug-in.
	RecordingPlugin(IRoomPluginHost& roomHost, PluginLog& pluginLog) : host(roomHost), log(pluginLog) {}

	void OnPlayerJoined(const platform::room::Player& player) override { log.Joined.push_back(player.ActorNumber); }
	void OnPlayerLeft(int32_t /*actorNumber*/) override {}
	void OnEvent(int32_t senderActor, uint8_t code, std::span<const uint8_t> payload) override
	{
		log.Events.emplace_back(senderActor, code);
		// Answers code 50 to its sender only, from actor 0.
		if (code == 50)
		{
			// A list of one actor, so nobody else in the room gets the answer.
			const int32_t target[] = {senderActor};
			host.RaiseEvent(51, payload, target, true);
		}
	}
	void OnUpdate() override {}
	bool AcceptRoomPropertyChange(int32_t /*setterActor*/, const Properties& changes, std::string& reason) override
	{
		// The text is filled in on acceptance too; the returned value alone decides.
		reason = "the recorder refuses \"veto\"";
		return !changes.contains("veto");
	}

private:
	IRoomPluginHost& host;
	PluginLog& log;
};

class RoomServerTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// Registered before the start. A room gets the plug-in only if its options name
		// "Recorder", and each call of the factory makes a new one that writes to the shared log.
		server.RegisterPlugin("Recorder", [this](IRoomPluginHost& host)
		                      { return std::make_unique<RecordingPlugin>(host, pluginLog); });
		RoomServerOptions options;
		// A derived fixture sets clockStart in its constructor, which runs before SetUp.
		options.ClockStartMs = clockStart;
		ASSERT_TRUE(server.Start(options));
		ASSERT_NE(server.Port(), 0);
	}

	// Gives plain pointers for the pump helpers; the clients stay owned by the fixture.
	std::vector<TestClient*> All() const
	{
		std::vector<TestClient*> all;
		for (const auto& client : clients)
		{
			all.push_back(client.get());
		}
		return all;
	}

	// The client list is built anew for each call, so clients added since the last one are
	// serviced as well.
	bool Pump(const std::function<bool()>& done) { return PumpUntil(&server, All(), done); }

	/// count clients in one room "r" with "mpid" X: the first creates it (with the recording plug-in), the others
	/// join-random into it.
	void FillRoom(int count)
	{
		for (int index = 0; index < count; ++index)
		{
			clients.push_back(std::make_unique<TestClient>());
			std::string nickName = std::to_string(index + 1);
			nickName.insert(nickName.begin(), 'p');
			// All() keeps the clients that are already connected serviced while this one connects.
			ASSERT_TRUE(testing::ConnectClient(&server, *clients.back(), server.Port(), nickName, All()));
		}
		platform::room::RoomOptions options;
		options.CustomRoomPropertiesForLobby = {"mpid"};
		// "rmphs" is left out of the lobby list, so it is a property seen inside the room only.
		options.CustomRoomProperties = {{"mpid", std::string("X")}, {"rmphs", int32_t{0}}};
		options.Plugins = {"Recorder"};
		ASSERT_TRUE(clients[0]->Client.CreateRoom("r", options));
		ASSERT_TRUE(Pump([this] { return clients[0]->Client.InRoom(); }));
		for (int index = 1; index < count; ++index)
		{
			ASSERT_TRUE(clients[index]->Client.JoinRandomRoom({{"mpid", std::string("X")}}, 6));
			// Waiting for each join before the next starts makes the actor numbers follow the
			// order of the list: the client at index 1 becomes actor 2. Client() depends on this.
			ASSERT_TRUE(Pump([this, index] { return clients[index]->Client.InRoom(); }));
		}
		// A client is in the room before the others have heard of it. Waiting until everyone
		// counts all the players keeps late join messages out of the test that follows.
		ASSERT_TRUE(Pump(
			[this, count]
			{
				return std::all_of(clients.begin(), clients.end(),
			                       [count](const auto& client)
			                       { return static_cast<int>(client->Client.Players().size()) == count; });
			}));
	}

	// Actor numbers start at 1 and the list at 0. It holds for clients that joined through
	// FillRoom.
	TestClient& Client(int actor) { return *clients[actor - 1]; }

	uint32_t clockStart = 0;
	PluginLog pluginLog;
	// Stands after the log and before the clients, so destruction takes the clients first, then
	// the server, and last the log its plug-ins write to.
	RoomServer server;
	std::vector<std::unique_ptr<TestClient>> clients;
};

TEST_F(RoomServerTest, CreateThenJoinRandomSharesPlayersAndProperties)
{
	FillRoom(2);
	for (int actor = 1; actor <= 2; ++actor)
	{
		const auto& client = Client(actor).Client;
		EXPECT_EQ(client.RoomName(), "r");
		EXPECT_EQ(client.LocalActorNumber(), actor);
		EXPECT_EQ(client.MasterClientActor(), 1);
		EXPECT_EQ(client.IsMasterClient(), actor == 1);
		ASSERT_EQ(client.Players().size(), 2u);
		EXPECT_EQ(client.Players()[0].NickName, "p1");
		EXPECT_EQ(client.Players()[1].ActorNumber, 2);
		EXPECT_TRUE(client.FindPlayer(actor)->IsLocal);
		EXPECT_EQ(client.RoomProperties().at("mpid"), platform::room::PropertyValue(std::string("X")));
	}
	// Only the client that made the room is told of a creation; one that joins is not.
	EXPECT_EQ(Client(1).CreatedRooms, 1);
	EXPECT_EQ(Client(2).CreatedRooms, 0);
	EXPECT_EQ(Client(1).Entered, std::vector<int32_t>{2});
	EXPECT_EQ(pluginLog.Joined, (std::vector<int32_t>{1, 2}));

	// The setter's own cache changes only with the server's echo, and everyone sees the setter.
	ASSERT_TRUE(Client(2).Client.SetPlayerProperties(2, {{"ready", true}}, std::nullopt));
	ASSERT_TRUE(Client(2).Client.SetRoomProperties({{"seed", int32_t{77}}}, std::nullopt));
	// Nothing has been pumped since the call, so the change cannot have come back yet.
	EXPECT_FALSE(Client(2).Client.RoomProperties().contains("seed"));
	// The player change was sent before the room change, so once the room change has arrived the
	// player change is there as well and needs no wait of its own.
	ASSERT_TRUE(Pump([this] { return Client(1).RoomChanges.size() == 1 && Client(2).RoomChanges.size() == 1; }));
	for (int actor = 1; actor <= 2; ++actor)
	{
		EXPECT_EQ(Client(actor).Client.RoomProperties().at("seed"), platform::room::PropertyValue(int32_t{77}));
		EXPECT_EQ(Client(actor).RoomChanges[0].second, 2);
		ASSERT_EQ(Client(actor).PlayerChanges.size(), 1u);
		EXPECT_EQ(Client(actor).PlayerChanges[0].Target, 2);
		EXPECT_EQ(Client(actor).Client.FindPlayer(2)->CustomProperties.at("ready"),
		          platform::room::PropertyValue(true));
	}

	// A third client asking for another "mpid" finds nothing.
	clients.push_back(std::make_unique<TestClient>());
	ASSERT_TRUE(testing::ConnectClient(&server, *clients.back(), server.Port(), "p3", All()));
	// The room has places left, but its "mpid" is X and not Y.
	ASSERT_TRUE(clients[2]->Client.JoinRandomRoom({{"mpid", std::string("Y")}}, 6));
	ASSERT_TRUE(Pump([this] { return !clients[2]->JoinRandomFailures.empty(); }));
	EXPECT_FALSE(clients[2]->Client.InRoom());
	// A failed random join leaves the client connected and able to ask again.
	EXPECT_EQ(clients[2]->Client.State(), platform::room::ClientState::ConnectedToMaster);
}

TEST_F(RoomServerTest, EventsReachEachTargetGroupStampedWithTheTrueSender)
{
	FillRoom(3);
	struct Case
	{
		int sender;
		TargetGroup target;
		std::vector<int32_t> targetActors;
		bool reliable;
		std::vector<int> receivers;
	};
	// Actor 99 does not exist and is skipped without harm to actor 3. Actor 0 is the plug-in, so
	// that event reaches no client. The last case sends unreliably.
	const std::vector<Case> cases = {
		{2, TargetGroup::Others, {}, true, {1, 3}},    {2, TargetGroup::All, {}, true, {1, 2, 3}},
		{3, TargetGroup::MasterClient, {}, true, {1}}, {1, TargetGroup::Actors, {3, 99}, true, {3}},
		{3, TargetGroup::Actors, {0}, true, {}}, // the plug-in only
		{1, TargetGroup::Others, {}, false, {2, 3}},
	};

	// Goes up by one per case, from 10 to 15, so an event of an earlier case cannot pass for the
	// current one. It stays clear of 50, which the plug-in answers, and of the marker 199.
	uint8_t code = 10;
	for (const Case& testCase : cases)
	{
		for (auto& client : clients)
		{
			// Cleared so that a client ends each case with either one event, the marker, or two.
			client->Events.clear();
		}
		pluginLog.Events.clear();
		const std::vector<uint8_t> payload = {code, 0x42};
		platform::room::RaiseEventOptions options;
		options.Target = testCase.target;
		options.TargetActors = testCase.targetActors;
		options.Reliable = testCase.reliable;
		ASSERT_TRUE(Client(testCase.sender).Client.RaiseEvent(code, payload, options));
		// A reliable marker from the same sender to everyone bounds the wait: it arrives after the case's event.
		ASSERT_TRUE(Client(testCase.sender).Client.RaiseEvent(199, {}, {TargetGroup::All, {}, true}));
		// Clients outside the target group get no event of the case, so there is nothing of theirs
		// to wait for but the marker.
		ASSERT_TRUE(Pump(
			[this]
			{
				return std::all_of(clients.begin(), clients.end(),
			                       [](const auto& client)
			                       { return !client->Events.empty() && client->Events.back().Code == 199; });
			}));
		for (int actor = 1; actor <= 3; ++actor)
		{
			const auto& events = Client(actor).Events;
			const bool expected =
				std::find(testCase.receivers.begin(), testCase.receivers.end(), actor) != testCase.receivers.end();
			// Two events mean the case's own one and then the marker; a client that was not
			// addressed holds the marker alone.
			const bool received = events.size() == 2 && events[0].Code == code;
			EXPECT_EQ(received, expected) << "code " << int(code) << " actor " << actor;
			if (received)
			{
				EXPECT_EQ(events[0].Sender, testCase.sender);
				EXPECT_EQ(events[0].Payload, payload);
			}
		}
		// The plug-in sees every event of its room, the marker included.
		ASSERT_GE(pluginLog.Events.size(), 1u);
		EXPECT_EQ(pluginLog.Events[0], std::make_pair(int32_t(testCase.sender), code));
		++code;
	}

	// The plug-in answers from actor 0.
	ASSERT_TRUE(Client(2).Client.RaiseEvent(50, std::vector<uint8_t>{7}, {TargetGroup::Actors, {0}, true}));
	// The list still holds events from the last case, so only its newest entry is looked at.
	ASSERT_TRUE(Pump([this] { return !Client(2).Events.empty() && Client(2).Events.back().Code == 51; }));
	EXPECT_EQ(Client(2).Events.back().Sender, platform::room::ServerActor);

	// Service codes and oversized payloads are refused at the sender.
	EXPECT_FALSE(Client(1).Client.RaiseEvent(200, {}, {}));
	// One byte above the limit. The false comes straight from the call, before anything is sent.
	EXPECT_FALSE(Client(1).Client.RaiseEvent(1, std::vector<uint8_t>(platform::room::MaxPayloadBytes + 1), {}));
}

TEST_F(RoomServerTest, MasterHandOverGoesToTheLowestActorAndMovesViewControl)
{
	FillRoom(3);
	// View 1005 belongs to actor 1, scene view 7 to the master; every client tracks both.
	std::vector<std::unique_ptr<platform::room::NetworkView>> ownedViews;
	// One entry per client in actor order, so index 2 is actor 3's copy.
	std::vector<std::unique_ptr<platform::room::NetworkView>> sceneViews;
	std::vector<std::pair<int32_t, int32_t>> changes;
	for (int actor = 1; actor <= 3; ++actor)
	{
		ownedViews.push_back(std::make_unique<platform::room::NetworkView>());
		ownedViews.back()->SetViewId(1005);
		sceneViews.push_back(std::make_unique<platform::room::NetworkView>());
		sceneViews.back()->SetViewId(7);
		// One client is enough to record how often control of actor 1's view moves.
		if (actor == 3)
		{
			ownedViews.back()->ControllerChanged = [&changes](int32_t previous, int32_t current)
			{ changes.emplace_back(previous, current); };
		}
		ASSERT_TRUE(Client(actor).Client.RegisterView(*ownedViews.back()));
		ASSERT_TRUE(Client(actor).Client.RegisterView(*sceneViews.back()));
		// While the owner is in the room it controls its view, and each client works this out for
		// its own copy.
		EXPECT_EQ(ownedViews.back()->ControllerActor(), 1);
		EXPECT_EQ(ownedViews.back()->IsMine(), actor == 1);
	}
	EXPECT_FALSE(Client(1).Client.RegisterView(*ownedViews[1])); // the id is taken there

	// Explicit set-master only from the master.
	EXPECT_FALSE(Client(2).Client.SetMasterClient(3));
	// Control of the scene view follows the master, so this call moves view 7 and leaves view 1005
	// alone.
	ASSERT_TRUE(Client(1).Client.SetMasterClient(3));
	ASSERT_TRUE(Pump([this] { return Client(2).MasterSwitches.size() == 1; }));
	EXPECT_EQ(Client(2).Client.MasterClientActor(), 3);
	EXPECT_TRUE(sceneViews[2]->IsMine());
	EXPECT_EQ(ownedViews[2]->ControllerActor(), 1); // the owner is still here
	// Handed back so that the client leaving next is both the master and the owner of view 1005,
	// and both roles have to move at once.
	ASSERT_TRUE(Client(3).Client.SetMasterClient(1));
	ASSERT_TRUE(Pump([this] { return Client(2).MasterSwitches.size() == 2; }));

	// The master leaves: actor 2 (lowest left) becomes master and controls actor 1's view.
	Client(1).Client.Disconnect();
	// The third switch is the one caused by the leaving; the first two came from the explicit
	// calls.
	ASSERT_TRUE(Pump([this] { return Client(2).MasterSwitches.size() == 3 && Client(3).MasterSwitches.size() == 3; }));
	for (int actor = 2; actor <= 3; ++actor)
	{
		EXPECT_EQ(Client(actor).Client.MasterClientActor(), 2);
		EXPECT_EQ(Client(actor).Left, std::vector<int32_t>{1});
		EXPECT_EQ(Client(actor).Client.Players().size(), 2u);
		// With the owner gone, the new master takes over its view on every remaining client.
		EXPECT_EQ(ownedViews[actor - 1]->ControllerActor(), 2);
		EXPECT_EQ(ownedViews[actor - 1]->IsMine(), actor == 2);
	}
	EXPECT_TRUE(Client(2).Client.IsMasterClient());
	// A single change in the whole test: the two explicit switches did not touch the owned view,
	// and the leaving moved it once, from 1 to 2.
	EXPECT_EQ(changes, (std::vector<std::pair<int32_t, int32_t>>{{1, 2}}));
	ASSERT_TRUE(Pump([this] { return !Client(1).Disconnects.empty(); }));
	EXPECT_EQ(Client(1).Disconnects[0], platform::room::DisconnectCause::DisconnectByClientLogic);
}

TEST_F(RoomServerTest, MasterOnlyKeysAndExpectedValuesAreEnforced)
{
	FillRoom(2);
	// A non-master may not move the room phase; the master may, with compare-and-set.
	ASSERT_TRUE(Client(2).Client.SetRoomProperties({{"rmphs", int32_t{1}}}, std::nullopt));
	// The request itself was sent; the refusal comes back as a message to the one who asked.
	ASSERT_TRUE(Pump([this] { return Client(2).Refusals.size() == 1; }));
	EXPECT_EQ(Client(2).Refusals[0], static_cast<int>(platform::room::FailureCode::NotAllowed));

	// The last argument holds the values the caller expects to find. "rmphs" is 0 and not 5, so
	// the change is refused although the master asked for it.
	ASSERT_TRUE(Client(1).Client.SetRoomProperties({{"rmphs", int32_t{1}}}, Properties{{"rmphs", int32_t{5}}}));
	ASSERT_TRUE(Pump([this] { return Client(1).Refusals.size() == 1; }));
	EXPECT_EQ(Client(1).Refusals[0], static_cast<int>(platform::room::FailureCode::ExpectedValueDiffers));
	EXPECT_EQ(Client(1).Client.RoomProperties().at("rmphs"), platform::room::PropertyValue(int32_t{0}));

	// The expected value 0 is what the room holds, so the change to 1 goes through and reaches the
	// other client.
	ASSERT_TRUE(Client(1).Client.SetRoomProperties({{"rmphs", int32_t{1}}}, Properties{{"rmphs", int32_t{0}}}));
	ASSERT_TRUE(Pump([this] { return Client(2).RoomChanges.size() == 1; }));
	EXPECT_EQ(Client(2).Client.RoomProperties().at("rmphs"), platform::room::PropertyValue(int32_t{1}));

	// Another player's properties are the master's to set, not a peer's.
	ASSERT_TRUE(Client(2).Client.SetPlayerProperties(1, {{"x", int32_t{1}}}, std::nullopt));
	ASSERT_TRUE(Pump([this] { return Client(2).Refusals.size() == 2; }));
	EXPECT_EQ(Client(2).Refusals[1], static_cast<int>(platform::room::FailureCode::NotAllowed));
	// The change was refused at the server, so the player it was aimed at never heard of it.
	EXPECT_TRUE(Client(1).PlayerChanges.empty());
}

TEST_F(RoomServerTest, ActorOwnedKeysAreSetOnlyByTheirActorAndThePluginMayVeto)
{
	FillRoom(2);
	struct Case
	{
		int Setter;
		Properties Changes;
		bool Accepted;
	};
	// The number after "playerEquipment" has to be the setter's own actor number, written plainly:
	// "02" and no number at all are refused for actor 2. A change is taken or refused as a whole,
	// so one foreign key also stops the setter's own key beside it. An empty value removes the
	// key.
	const std::vector<Case> cases = {
		{2, {{"playerEquipment1", std::vector<uint8_t>{1}}}, false}, // another player's
		{1, {{"playerEquipment2", std::vector<uint8_t>{1}}}, false}, // the master may not either
		{2, {{"playerEquipment02", std::vector<uint8_t>{1}}}, false},
		{2, {{"playerEquipment", std::vector<uint8_t>{1}}}, false},
		{2, {{"playerEquipment2", std::vector<uint8_t>{2}}, {"playerEquipment1", {}}}, false},
		{1, {{"veto", true}}, false}, // the plug-in refuses it
		{2, {{"playerEquipment2", std::vector<uint8_t>{2}}}, true},
		{1, {{"playerEquipment1", std::vector<uint8_t>{1}}}, true},
		{2, {{"playerEquipment2", {}}}, true}, // removing one's own
	};
	for (std::size_t index = 0; index < cases.size(); ++index)
	{
		const Case& testCase = cases[index];
		TestClient& setter = Client(testCase.Setter);
		// Refusals and changes pile up over the cases, so each case compares with the counts from
		// before its request.
		const std::size_t refusals = setter.Refusals.size();
		const std::size_t changes = Client(1).RoomChanges.size();
		ASSERT_TRUE(setter.Client.SetRoomProperties(testCase.Changes, std::nullopt)) << index;
		// Either a refusal or a change ends the wait, so a wrong outcome fails the check below and
		// not the pump.
		ASSERT_TRUE(Pump([&] { return setter.Refusals.size() > refusals || Client(1).RoomChanges.size() > changes; }))
			<< index;
		EXPECT_EQ(Client(1).RoomChanges.size() > changes, testCase.Accepted) << index;
		if (!testCase.Accepted)
		{
			EXPECT_EQ(setter.Refusals.back(), static_cast<int>(platform::room::FailureCode::NotAllowed)) << index;
		}
	}
	// Actor 1's key was set by its owner and survived actor 2's earlier attempt to remove it;
	// actor 2 removed its own in the last case.
	EXPECT_EQ(Client(2).Client.RoomProperties().count("playerEquipment1"), 1u);
	EXPECT_EQ(Client(2).Client.RoomProperties().count("playerEquipment2"), 0u);

	// A room cannot be created with an actor's key either: the creator has no actor number yet.
	clients.push_back(std::make_unique<TestClient>());
	TestClient& creator = *clients.back();
	ASSERT_TRUE(testing::ConnectClient(&server, creator, server.Port(), "p3", All()));
	platform::room::RoomOptions options;
	options.CustomRoomProperties = {{"playerEquipment1", std::vector<uint8_t>{1}}};
	ASSERT_TRUE(creator.Client.CreateRoom("owned", options));
	ASSERT_TRUE(Pump([&] { return !creator.JoinFailures.empty(); }));
	// A bad creation request ends as a failed join and not as a refused property change, so the
	// code differs from the one above.
	EXPECT_EQ(creator.JoinFailures[0], static_cast<int>(platform::room::FailureCode::BadRequest));
}

TEST_F(RoomServerTest, RoomFlagsSetInOneFrameAllHold)
{
	FillRoom(2);
	struct Case
	{
		std::vector<std::pair<bool, bool>> Calls; // (is the open flag, value)
		bool Open;
		bool Visible;
	};
	// The cases build on each other, starting from an open and visible room. The fourth only
	// closes the room, and it is hidden afterwards because the third left it so. The first sets
	// both flags before any echo can arrive: if the second call sent the whole state from the
	// client's old copy, it would open the room again.
	const std::vector<Case> cases = {
		{{{true, false}, {false, false}}, false, false},
		{{{false, true}, {true, true}}, true, true},
		{{{false, false}, {true, false}, {true, true}}, true, false},
		{{{true, false}}, false, false},
		{{{false, true}, {true, true}}, true, true},
	};
	for (std::size_t index = 0; index < cases.size(); ++index)
	{
		for (const auto& [isOpenFlag, value] : cases[index].Calls)
		{
			ASSERT_TRUE(isOpenFlag ? Client(1).Client.SetRoomOpen(value) : Client(1).Client.SetRoomVisible(value));
		}
		// A reliable marker after the calls bounds the wait: the flags arrived before it.
		ASSERT_TRUE(Client(1).Client.RaiseEvent(199, {}, {TargetGroup::All, {}, true}));
		// The events are not cleared between cases, so after case index there are index + 1
		// markers.
		ASSERT_TRUE(Pump([this, index]
		                 { return Client(1).Events.size() == index + 1 && Client(2).Events.size() == index + 1; }))
			<< index;
		for (int actor = 1; actor <= 2; ++actor)
		{
			EXPECT_EQ(Client(actor).Client.RoomIsOpen(), cases[index].Open) << index << " actor " << actor;
			EXPECT_EQ(Client(actor).Client.RoomIsVisible(), cases[index].Visible) << index << " actor " << actor;
		}
	}
}

/// Raw ENet peer that sends whatever bytes a test gives it.
class RawPeer
{
public:
	explicit RawPeer(uint16_t port)
	{
		// No address means no fixed local port, and the host has room for the one outgoing
		// connection.
		host = enet_host_create(nullptr, 1, platform::room::ChannelCount, 0, 0);
		ENetAddress address{};
		enet_address_set_host_ip(&address, "127.0.0.1");
		address.port = port;
		// Both ends have to use the same checksum, or ENet drops the datagrams. It is set before
		// anything is sent, as the connect below is only queued.
		host->checksum = enet_crc32;
		peer = enet_host_connect(host, &address, platform::room::ChannelCount, 0);
	}
	// Frees the peer too. No disconnect is sent, so the server is not told that this end has gone.
	~RawPeer() { enet_host_destroy(host); }

	bool Connected() const { return peer->state == ENET_PEER_STATE_CONNECTED; }
	void Service()
	{
		ENetEvent event;
		// At most 64 events per call, so a stream of events cannot keep the pump from its other
		// work.
		for (int count = 0; count < 64 && enet_host_service(host, &event, 0) > 0; ++count)
		{
			if (event.type == ENET_EVENT_TYPE_RECEIVE)
			{
				++received;
				enet_packet_destroy(event.packet);
			}
		}
	}
	void Send(const std::vector<uint8_t>& bytes, uint8_t channel)
	{
		// ENet copies the bytes into the packet, so the caller's vector may go at once.
		enet_peer_send(peer, channel, enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
		// Sends now and does not wait for the next Service. Resending, and the rest of a large
		// message, still need Service calls.
		enet_host_flush(host);
	}

	int received = 0;

private:
	ENetHost* host = nullptr;
	ENetPeer* peer = nullptr;
};

class CountingObserver final : public platform::room::IViewObserver
{
public:
	void OnSerializeView(platform::room::ViewStream& stream, const platform::room::MessageInfo& info) override
	{
		if (stream.IsWriting())
		{
			// Counts the writing passes and is also the value sent, so a reader that missed none
			// holds 1, 2, 3 and so on.
			++value;
			const std::vector<uint8_t> bytes = {static_cast<uint8_t>(value)};
			stream.SendNext(bytes);
			return;
		}
		const auto bytes = stream.ReceiveNext();
		if (bytes.size() == 1)
		{
			// Values and senders grow together, so the same index in both lists belongs to one
			// message.
			received.push_back(bytes[0]);
			senders.push_back(info.SenderActor);
		}
	}

	int value = 0;
	std::vector<int> received;
	std::vector<int32_t> senders;
};

TEST_F(RoomServerTest, GarbageAndForgedMessagesDoNotReachOthers)
{
	FillRoom(2);
	platform::core::LogCapture log;
	platform::room::NetworkView view1;
	platform::room::NetworkView view2;
	view1.SetViewId(1001);
	// Client 2 holds a copy of actor 1's view, so its observer would record any view data that got
	// through.
	view2.SetViewId(1001);
	CountingObserver observer2;
	view2.AddObserver(observer2);
	ASSERT_TRUE(Client(1).Client.RegisterView(view1));
	ASSERT_TRUE(Client(2).Client.RegisterView(view2));

	RawPeer raw(server.Port());
	ASSERT_TRUE(PumpUntil(&server, All(),
	                      [&raw]
	                      {
							  raw.Service();
							  return raw.Connected();
						  }));
	// The server's count covers its whole life, so the test compares with the value from before.
	const uint64_t rejectedBefore = server.Stats().MessagesRejected;
	// Before a hello, in a room it is not in, of another version, truncated, or pure noise.
	const std::vector<std::vector<uint8_t>> garbage = {
		{},
		{0x01},
		{0x07, 0x0C, 0x01},
		{0x01, 0x0C, 0x07, 0x01, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0xAA, 0xBB},
		{0x01, 0x01, 0xFF, 0xFF},
		{0xDE, 0xAD, 0xBE, 0xEF, 0x00, 0x11},
	};
	for (const auto& bytes : garbage)
	{
		raw.Send(bytes, 0);
	}
	// Each of the six messages has to be counted as rejected, the empty one included.
	ASSERT_TRUE(Pump([&] { return server.Stats().MessagesRejected >= rejectedBefore + garbage.size(); }));

	// A peer that joins the room as actor 3 forges view data of actor 1's view: the server drops it.
	RawPeer impostor(server.Port());
	ASSERT_TRUE(PumpUntil(&server, All(),
	                      [&impostor]
	                      {
							  impostor.Service();
							  return impostor.Connected();
						  }));
	platform::room::internal::ByteWriter hello = platform::room::BeginMessage(platform::room::MessageKind::Hello);
	// Written by hand because a client would not let the test send forged view data later. The
	// empty byte field after the four strings completes the hello.
	for (const char* field : {"Zarnok", "test", "impostor", "id"})
	{
		hello.String(field);
	}
	hello.Bytes({});
	impostor.Send(hello.Buffer(), 0);
	platform::room::internal::ByteWriter join = platform::room::BeginMessage(platform::room::MessageKind::JoinRoom);
	join.String("r");
	impostor.Send(join.Buffer(), 0);
	ASSERT_TRUE(Pump(
		[&]
		{
			impostor.Service();
			// The first entry is actor 2's, from FillRoom, and the second is the impostor's. Only
			// then is it a member of the room, so that its message is judged by who owns the view
			// and not by missing membership.
			return Client(1).Entered.size() == 2;
		}));
	platform::room::internal::ByteWriter forged = platform::room::BeginMessage(platform::room::MessageKind::ViewSync);
	forged.U16(1);
	// View 1001 belongs to actor 1, and the sender is actor 3.
	forged.I32(1001);
	platform::room::internal::ByteWriter values;
	values.U16(1);
	// The byte 99 is what the observer would record if the forgery were passed on.
	values.Bytes(std::vector<uint8_t>{99});
	forged.Bytes(values.Buffer());
	const uint64_t rejectedBeforeForgery = server.Stats().MessagesRejected;
	impostor.Send(forged.Buffer(), 1);
	// Once the server has counted the rejection it has dealt with the message, so the checks below
	// do not run too early.
	ASSERT_TRUE(Pump([&] { return server.Stats().MessagesRejected == rejectedBeforeForgery + 1; }));

	// The real clients still talk, and nothing of the above reached them.
	ASSERT_TRUE(Client(1).Client.RaiseEvent(3, std::vector<uint8_t>{1}, {TargetGroup::Others, {}, true}));
	ASSERT_TRUE(Pump([this] { return !Client(2).Events.empty(); }));
	// Exactly one event, so none of the rejected messages was turned into another.
	EXPECT_EQ(Client(2).Events.size(), 1u);
	EXPECT_EQ(Client(2).Events[0].Sender, 1);
	EXPECT_TRUE(Client(1).Events.empty());
	EXPECT_TRUE(observer2.received.empty());
	// The server rejects without answering, so a peer that has sent no valid hello gets nothing
	// back.
	EXPECT_EQ(raw.received, 0);
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Warning, "dropped a bad message"));
}

TEST_F(RoomServerTest, NoMessageAboveTheLargestFieldAndItsHeaderIsTakenIn)
{
	FillRoom(2);
	RawPeer raw(server.Port());
	ASSERT_TRUE(PumpUntil(&server, All(),
	                      [&raw]
	                      {
							  raw.Service();
							  return raw.Connected();
						  }));
	// Noise of exactly the limit is received (and rejected as noise); one byte more never arrives, nor 30 MB.
	const uint64_t rejectedBefore = server.Stats().MessagesRejected;
	// The largest size that still reaches the message handler, where its contents are rejected and
	// counted.
	raw.Send(std::vector<uint8_t>(platform::room::MaxMessageBytes, 0xAB), 0);
	ASSERT_TRUE(Pump(
		[&]
		{
			raw.Service();
			return server.Stats().MessagesRejected == rejectedBefore + 1;
		}));
	// Both messages are above the limit and must never get as far as the handler, so the count has
	// to stay where it is. The second has 30 * 1048576 = 31457280 bytes.
	raw.Send(std::vector<uint8_t>(platform::room::MaxMessageBytes + 1, 0xAB), 0);
	raw.Send(std::vector<uint8_t>(30u << 20, 0xAB), 0);
	// Here the time-out is the passing result: for 500 ms the raw peer keeps sending and the count
	// does not move.
	EXPECT_FALSE(PumpUntil(&server, All(),
	                       [&]
	                       {
							   raw.Service();
							   return server.Stats().MessagesRejected > rejectedBefore + 1;
						   },
	                       500));

	// The players are still served meanwhile.
	ASSERT_TRUE(Client(1).Client.RaiseEvent(3, std::vector<uint8_t>{1}, {TargetGroup::Others, {}, true}));
	ASSERT_TRUE(Pump([this] { return !Client(2).Events.empty(); }));
}

TEST_F(RoomServerTest, ViewSyncAtTenPerSecondReachesTheOtherClientInOrder)
{
	FillRoom(2);
	platform::room::NetworkView sender;
	platform::room::NetworkView receiver;
	// Actor 1's ids start at 1001 and go up by one per call.
	const int32_t viewId = Client(1).Client.AllocateViewId();
	EXPECT_EQ(viewId, 1001);
	EXPECT_EQ(Client(1).Client.AllocateViewId(), 1002);
	sender.SetViewId(viewId);
	receiver.SetViewId(viewId);
	CountingObserver writer;
	CountingObserver reader;
	sender.AddObserver(writer);
	receiver.AddObserver(reader);
	ASSERT_TRUE(Client(1).Client.RegisterView(sender));
	ASSERT_TRUE(Client(2).Client.RegisterView(receiver));

	// 50 frames of 20 ms: one second of frame time, ten passes. The receiver never sends its copy.
	int passes = 0;
	for (int frame = 0; frame < 50; ++frame)
	{
		const double now = frame * 0.02;
		// The return value says whether a pass was due at this time. At ten per second that is
		// every fifth frame of 0.02 s: frames 0, 5, 10 and so on up to 45.
		passes += Client(1).Client.SerializeViews(now) ? 1 : 0;
		// A pass is due for client 2 as well, but it does not control the view, so its copy writes
		// nothing.
		EXPECT_TRUE(Client(2).Client.SerializeViews(now) == (frame % 5 == 0));
		const int expected = writer.value;
		// The reader has to catch up within each frame, so a lost or repeated value fails at the
		// frame where it happened. In frames without a pass the condition holds already.
		ASSERT_TRUE(Pump([&reader, expected] { return static_cast<int>(reader.received.size()) == expected; }))
			<< "frame " << frame;
	}
	EXPECT_EQ(passes, 10);
	EXPECT_EQ(writer.value, 10);
	// The writer numbers its passes from 1, so this list shows order and completeness at once.
	EXPECT_EQ(reader.received, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
	EXPECT_TRUE(std::all_of(reader.senders.begin(), reader.senders.end(), [](int32_t actor) { return actor == 1; }));
}

TEST_F(RoomServerTest, RegisteredRemoteCallArrivesAndUnknownOneIsDropped)
{
	FillRoom(3);
	// Sized once and never grown, so the views stay where they are after they are registered.
	std::vector<platform::room::NetworkView> views(3);
	std::vector<std::vector<int32_t>> calls(3);
	for (int actor = 1; actor <= 3; ++actor)
	{
		auto& view = views[actor - 1];
		view.SetViewId(2001);
		view.RegisterRpc("TakeHit",
		                 [&calls, actor](std::span<const platform::room::RpcArgument> arguments,
		                                 const platform::room::MessageInfo& info)
		                 {
							 ASSERT_EQ(arguments.size(), 3u);
							 EXPECT_EQ(std::get<std::string>(arguments[1]), "head");
							 EXPECT_EQ(std::get<platform::math::Vector3>(arguments[2]).z, 3.0f);
							 // Puts the sender and the first argument into one number: actor 2
							 // with argument 7 gives 207.
							 calls[actor - 1].push_back(info.SenderActor * 100 + std::get<int32_t>(arguments[0]));
						 });
		ASSERT_TRUE(Client(actor).Client.RegisterView(view));
	}
	platform::core::LogCapture log;
	const std::vector<platform::room::RpcArgument> arguments = {int32_t{7}, std::string("head"),
	                                                            platform::math::Vector3(1.0f, 2.0f, 3.0f)};
	// The caller cannot know what the others have registered, so the call is sent and returns
	// true. The receivers drop it and log an error with the method name.
	ASSERT_TRUE(Client(2).Client.Rpc(views[1], "NoSuchMethod", TargetGroup::Others, 0, arguments));
	ASSERT_TRUE(Client(2).Client.Rpc(views[1], "TakeHit", TargetGroup::All, 0, arguments));
	// The caller ran its own copy at once.
	EXPECT_EQ(calls[1], std::vector<int32_t>{207});
	// With the target group Actors the number 3 names the receiver, so client 1 does not run the
	// call itself and its list keeps only 207.
	ASSERT_TRUE(Client(1).Client.Rpc(views[0], "TakeHit", TargetGroup::Actors, 3, arguments));
	// Client 3 is reached by both calls, 207 from actor 2 and 107 from actor 1.
	ASSERT_TRUE(Pump([&calls] { return calls[2].size() == 2; }));
	EXPECT_EQ(calls[0], std::vector<int32_t>{207});
	EXPECT_EQ(calls[1], std::vector<int32_t>{207});
	// Calls of different senders have no mutual order.
	std::sort(calls[2].begin(), calls[2].end());
	EXPECT_EQ(calls[2], (std::vector<int32_t>{107, 207}));
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Error, "NoSuchMethod"));
}

TEST_F(RoomServerTest, OperationsOutOfStateReturnFalse)
{
	// Never connected, so each operation has to turn the request down on the spot, without a crash
	// and without a callback.
	TestClient idle;
	platform::room::NetworkView view;
	view.SetViewId(1001);
	EXPECT_FALSE(idle.Client.RaiseEvent(1, {}, {}));
	EXPECT_FALSE(idle.Client.JoinRandomRoom({}, 0));
	EXPECT_FALSE(idle.Client.SetRoomProperties({}, std::nullopt));
	EXPECT_FALSE(idle.Client.Rpc(view, "TakeHit", TargetGroup::All, 0, {}));
	// 0 is the answer when no id can be given; ids in a room start above it.
	EXPECT_EQ(idle.Client.AllocateViewId(), 0);
	EXPECT_FALSE(idle.Client.SerializeViews(0.0));
	EXPECT_FALSE(idle.Client.CreateRoom("x", {}));
}

TEST_F(RoomServerTest, LobbyListsVisibleRoomsWithLobbyPropertiesOnly)
{
	FillRoom(1);
	clients.push_back(std::make_unique<TestClient>());
	TestClient& watcher = *clients.back();
	ASSERT_TRUE(testing::ConnectClient(&server, watcher, server.Port(), "watcher", All()));
	ASSERT_TRUE(watcher.Client.JoinLobby());
	// Joining the lobby brings the first room list without a further request.
	ASSERT_TRUE(Pump([&watcher] { return watcher.JoinedLobbies == 1 && watcher.RoomListUpdates == 1; }));
	ASSERT_EQ(watcher.Client.RoomList().size(), 1u);
	const platform::room::RoomInfo& info = watcher.Client.RoomList().at("r");
	EXPECT_EQ(info.PlayerCount, 1);
	// FillRoom sets no limit, so this is the default.
	EXPECT_EQ(info.MaxPlayers, 6);
	// "rmphs" is a room property but not lobby-visible.
	EXPECT_EQ(info.CustomProperties, (Properties{{"mpid", std::string("X")}}));

	ASSERT_TRUE(Client(1).Client.SetRoomVisible(false));
	ASSERT_TRUE(Pump([&watcher] { return watcher.Client.RoomList().empty(); }));
	// The property matches, but a hidden room is left out of random joins just as it is left out
	// of the list.
	ASSERT_TRUE(watcher.Client.JoinRandomRoom({{"mpid", std::string("X")}}, 0));
	ASSERT_TRUE(Pump([&watcher] { return watcher.JoinRandomFailures.size() == 1; }));
	// The client asked from the lobby, so the failure puts it back there and not at the master.
	EXPECT_EQ(watcher.Client.State(), platform::room::ClientState::InLobby);
}

TEST_F(RoomServerTest, JoinAndCreateFailuresNameTheirCause)
{
	FillRoom(1);
	platform::room::RoomOptions single;
	single.MaxPlayers = 1;
	clients.push_back(std::make_unique<TestClient>());
	ASSERT_TRUE(testing::ConnectClient(&server, *clients.back(), server.Port(), "p2", All()));
	// Refers to the client itself and not to its place in the list, so it stays valid when the
	// list grows below.
	TestClient& second = *clients.back();
	struct Case
	{
		std::function<bool()> request;
		platform::room::FailureCode code;
	};
	// The order matters: the last case closes room "r", which the name check before it needs only
	// to exist.
	const std::vector<Case> cases = {
		{[&] { return second.Client.JoinRoom("nowhere"); }, platform::room::FailureCode::NoSuchRoom},
		{[&] { return second.Client.CreateRoom("r", {}); }, platform::room::FailureCode::NameTaken},
		{[&]
	     {
			 platform::room::RoomOptions options;
			 options.Plugins = {"NoSuchPlugin"};
			 return second.Client.CreateRoom("", options);
		 },
	     platform::room::FailureCode::UnknownPlugin},
		{[&] { return Client(1).Client.SetRoomOpen(false) && second.Client.JoinRoom("r"); },
	     platform::room::FailureCode::RoomClosed},
	};
	for (std::size_t index = 0; index < cases.size(); ++index)
	{
		ASSERT_TRUE(cases[index].request()) << index;
		// The failures pile up, so case index has index + 1 of them.
		ASSERT_TRUE(Pump([&] { return second.JoinFailures.size() == index + 1; })) << index;
		EXPECT_EQ(second.JoinFailures[index], static_cast<int>(cases[index].code)) << index;
		// Back in this state the client may send the next request, which the following case
		// depends on.
		EXPECT_EQ(second.Client.State(), platform::room::ClientState::ConnectedToMaster) << index;
	}
	// A full room refuses a join by name too.
	ASSERT_TRUE(second.Client.CreateRoom("solo", single));
	ASSERT_TRUE(Pump([&] { return second.Client.InRoom(); }));
	clients.push_back(std::make_unique<TestClient>());
	ASSERT_TRUE(testing::ConnectClient(&server, *clients.back(), server.Port(), "p3", All()));
	ASSERT_TRUE(clients.back()->Client.JoinRoom("solo"));
	ASSERT_TRUE(Pump([this] { return clients.back()->JoinFailures.size() == 1; }));
	EXPECT_EQ(clients.back()->JoinFailures[0], static_cast<int>(platform::room::FailureCode::RoomFull));
}

TEST_F(RoomServerTest, WrongApplicationAndMissingServerEndTheConnection)
{
	TestClient wrongApp;
	platform::room::ConnectSettings settings;
	settings.Port = server.Port();
	settings.AppId = "Other";
	ASSERT_TRUE(wrongApp.Client.Connect(settings));
	ASSERT_TRUE(PumpUntil(&server, {&wrongApp}, [&] { return !wrongApp.Disconnects.empty(); }));
	// The client is cut off at the hello and never reaches the master.
	EXPECT_EQ(wrongApp.ConnectedToMaster, 0);
	EXPECT_EQ(wrongApp.Client.State(), platform::room::ClientState::Disconnected);

	// Nobody listens once the server stopped: the connect times out as unreachable.
	const uint16_t port = server.Port();
	// The port was read before the stop, so the next client tries an address where a server has
	// just been.
	server.Stop();
	TestClient unreachable;
	settings.AppId = "Zarnok";
	settings.Port = port;
	ASSERT_TRUE(unreachable.Client.Connect(settings));
	EXPECT_FALSE(unreachable.Client.Connect(settings)); // already connecting
	// The null server means that only the client is serviced. Giving up on a silent address takes
	// much longer than an answer, hence the limit of 20 seconds.
	ASSERT_TRUE(PumpUntil(
		nullptr, {&unreachable}, [&] { return !unreachable.Disconnects.empty(); }, 20000));
	EXPECT_EQ(unreachable.Disconnects[0], platform::room::DisconnectCause::ServerUnreachable);

	// Giving up while still connecting is reported in the next service, as the client's own decision.
	ASSERT_TRUE(unreachable.Client.Connect(settings));
	unreachable.Client.Disconnect();
	// Disconnect does not report from inside the call, so the list still holds only the earlier
	// failure.
	EXPECT_EQ(unreachable.Disconnects.size(), 1u);
	unreachable.Client.Service();
	ASSERT_EQ(unreachable.Disconnects.size(), 2u);
	EXPECT_EQ(unreachable.Disconnects[1], platform::room::DisconnectCause::DisconnectByClientLogic);
	EXPECT_EQ(unreachable.Client.State(), platform::room::ClientState::Disconnected);
}

class WrappingClockTest : public RoomServerTest
{
protected:
	// Starts 1501 ms before the 32-bit millisecond count returns to 0, so the wrap comes soon
	// after the start. It is set in the constructor because SetUp already hands it to the server.
	WrappingClockTest() { clockStart = 0xFFFFFFFFu - 1500; }
};

TEST_F(WrappingClockTest, ServerTimestampWrapsAndRoomTimeKeepsGrowing)
{
	FillRoom(1);
	auto& client = Client(1).Client;
	const int32_t before = client.ServerTimestamp();
	const double roomBefore = client.RoomTime();
	// The start value read as a signed number is -1501, and it stays negative until the wrap.
	EXPECT_LT(before, 0); // just below the wrap as a signed value
	int32_t after = before;
	ASSERT_TRUE(Pump(
		[&]
		{
			after = client.ServerTimestamp();
			// The upper bound tells a timestamp just past the wrap from any large positive value.
			return after >= 0 && after < 1000;
		}));
	// The difference is taken across the wrap: from -1400 to 5 it is 1405.
	EXPECT_GT(platform::room::TimestampDifference(after, before), 0);
	EXPECT_GT(client.RoomTime(), roomBefore);
	// 2^32 ms are 4294967.296 s. A room time that wrapped with the timestamp would be back near 0
	// here.
	EXPECT_GT(client.RoomTime(), 4294967.0); // seconds past 2^32 ms: unwrapped
}

} // namespace
} // namespace servers::room
