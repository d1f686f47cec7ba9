/*
 * Complete network managers run here against a real room server over loopback, while simulated
 * time advances frame by frame. A search connects, joins or creates a room, publishes the player's
 * equipment and waits; the master client then changes the room phase from 0 to 1, and each manager
 * that sees this asks its host to load the gameplay scene. Failures end the routine with an error
 * box whose button callback finishes the clean-up. RecordingHost takes the place of scenes and
 * screens and keeps what it was asked. Nothing moves unless a test runs frames, so tests start an
 * action, pump until a condition holds and then check the records.
 */
#include "match/net/NetworkManager.h"

#include "match/net/INetworkManagerHost.h"
#include "match/net/RoomProperties.h"
#include "match/net/RoomServiceSettings.h"
#include "match/net/protocol/MatchEventTypes.h"
#include "platform/core/Log.h"
#include "platform/room/RoomClient.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Guid.h"
#include "servers/room/RoomServer.h"
#include "servers/room/authority/RaidAuthorityPlugin.h"
#include "servers/room/token/RoomToken.h"
#include "shared_logic/modules/records/WireCodec.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace
{

using namespace Zarnok::Networking;
using platform::room::Properties;
using platform::room::PropertyValue;
using ZarnokProtocol::StorageItemData;

// The id and type pair has to agree with the ItemTypes set in SetUp, because the authority checks
// published equipment against them.
StorageItemData Item(const std::string& id, uint8_t type)
{
	StorageItemData item;
	item.id = id;
	item.type = type;
	item.durabilityPercent = 0.5f;
	return item;
}

/// Records what the manager asks of the scenes and screens; the gameplay scene is active as soon as it is loaded.
class RecordingHost final : public INetworkManagerHost
{
public:
	explicit RecordingHost(std::string nickName) : Nick(std::move(nickName))
	{
		// Position matters: index 0 is the ranged weapon slot and index 1 the melee weapon slot,
		// and the refused-kit test empties them by index. The default item at index 2 is an empty
		// slot.
		Equipment = {Item("Rifle", 1), Item("Knife", 7), StorageItemData{}, Item("Backpack_Small", 8)};
		// The rounds tell the players' equipment apart.
		Equipment[0].currentAmmo = 30 + static_cast<int32_t>(Nick.size());
	}

	void GoToGameplay() override
	{
		++GameplayLoads;
		if (OnGoToGameplay)
		{
			// Runs before the scene counts as active, so a test can sample the manager's state at
			// the moment it asks for the scene.
			OnGoToGameplay();
		}
		GameplayActive = true;
	}
	void GoToMeta() override { ++MetaLoads; }
	void ReloadGameplayTutorial() override { ++TutorialReloads; }
	bool IsGameplaySceneActive() const override { return GameplayActive; }
	void ShowLoading(bool isShown) override { Loading.push_back(isShown); }
	void ShowDebugMatchmaking(bool isShown) override { DebugLobby.push_back(isShown); }
	void ShowConnectionError(const std::string& caption, const std::string& description,
	                         std::function<void()> onOk) override
	{
		ErrorBoxes.push_back(caption + " / " + description);
		// The callback is kept until a test calls PressOk, which plays the part of the user's
		// click. A later box replaces it.
		PressOk = std::move(onOk);
	}
	std::vector<StorageItemData> LocalPlayerEquipment() const override { return Equipment; }
	int32_t TotalMatches() const override { return Matches; }
	int32_t FakeMultiplayerRaidsCount() const override { return FakeRaids; }
	bool TutorialPassedGameplay() const override { return TutorialPassed; }
	std::string NickName() const override { return Nick; }
	// Returns the key in angle brackets, so the expected texts show which key was used and which
	// text was passed through unlocalized.
	std::string Localize(std::string_view key) const override { return "<" + std::string(key) + ">"; }

	std::string Nick;
	std::vector<StorageItemData> Equipment;
	// Ten matches against a count of two make the default player a veteran, so the first-raids
	// rule stays out of tests that do not ask for it.
	int32_t Matches = 10;
	int32_t FakeRaids = 2;
	bool TutorialPassed = true;
	bool GameplayActive = false;
	int GameplayLoads = 0;
	int MetaLoads = 0;
	int TutorialReloads = 0;
	std::vector<bool> Loading;
	std::vector<bool> DebugLobby;
	std::vector<std::string> ErrorBoxes;
	std::function<void()> PressOk;
	std::function<void()> OnGoToGameplay;
};

/// The codes of the events a room client received.
class EventCodes final : public platform::room::IRoomCallbacks
{
public:
	void OnEvent(uint8_t code, std::span<const uint8_t> /*payload*/, int32_t /*sender*/) override
	{
		Codes.push_back(code);
	}
	std::vector<uint8_t> Codes;
};

/// One player's client, host and manager.
struct Peer
{
	Peer(const Zarnok::Networking::RoomServiceSettings& roomConfig, const std::string& nickName)
		: Config(roomConfig)
		, Host(nickName)
		, Manager(Client, Host, Config, Clock)
	{
	}

	Zarnok::Networking::RoomServiceSettings Config;
	RecordingHost Host;
	platform::room::RoomClient Client;
	// RunFrame does not advance this clock; the manager gets its elapsed time through Update. A
	// fixed time also makes the map seed predictable.
	platform::runtime::ManualClock Clock{*platform::runtime::DateTime::FromTicks(638'000'000'123'456'789)};
	// Declared last, so it is constructed after the client, host, settings and clock it is given
	// and destroyed before them.
	NetworkManager Manager;
};

// Reads the peer's own copy of the room properties, so a change made by another client shows up
// after frames have been run. A missing key gives nullopt, which compares unequal to any value.
std::optional<PropertyValue> RoomProperty(const Peer& peer, const std::string& key)
{
	const Properties& properties = peer.Client.RoomProperties();
	const auto found = properties.find(key);
	return found == properties.end() ? std::nullopt : std::optional(found->second);
}

class NetworkManagerTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		platform::core::Log::SetConsoleEnabled(false);
		// The match network sends no units or hits to the authority here; it checks the published equipment.
		servers::room::authority::RaidLimits limits;
		limits.ItemTypes = {{"Rifle", 1}, {"Knife", 7}, {"Backpack_Small", 8}};
		// Registered before the server starts. The peers then name the same plugin in their
		// settings.
		servers::room::authority::RegisterRaidAuthority(server, limits);
		ASSERT_TRUE(server.Start({}));
		config.PluginVersion = servers::room::authority::RaidAuthorityPluginName;
		// Read from the running server. Peers copy these settings when they are added, so later
		// changes to config reach just the peers added after them.
		config.Servers = {{"Local", "127.0.0.1", server.Port()}};
	}
	void TearDown() override
	{
		// Managers and clients go first, while the server they are connected to is still running.
		peers.clear();
		server.Stop();
		platform::core::Log::SetConsoleEnabled(true);
	}

	Peer& AddPeer(const std::string& nickName, const Zarnok::Networking::RoomServiceSettings& peerConfig)
	{
		// Held by pointer, so the returned reference stays valid when the vector grows and the
		// manager's collaborators keep their addresses.
		peers.push_back(std::make_unique<Peer>(peerConfig, nickName));
		return *peers.back();
	}
	Peer& AddPeer(const std::string& nickName) { return AddPeer(nickName, config); }

	/// Runs frames of frameSeconds simulated time until done() holds; false after maxFrames. Each frame waits at
	/// most 1 ms for the loopback traffic.
	bool Pump(const std::function<bool()>& done, float frameSeconds = 0.1f, int maxFrames = 3000)
	{
		// The defaults allow 3000 frames of 0.1 s, or 300 simulated seconds. The condition is
		// tested after a frame, so at least one frame runs even if it already holds. A condition
		// that is always false turns this into a fixed delay.
		for (int frame = 0; frame < maxFrames; ++frame)
		{
			RunFrame(frameSeconds);
			if (done())
			{
				return true;
			}
		}
		return false;
	}

	// Clients are serviced on both sides of the server so that requests can go out and answers
	// come back in one frame, before Update looks at the result. Loopback delivery may still take
	// longer, so tests pump for a condition rather than count frames.
	void RunFrame(float frameSeconds)
	{
		for (const std::unique_ptr<Peer>& peer : peers)
		{
			peer->Client.Service();
		}
		server.Service(1);
		for (platform::room::RoomClient* client : rawClients)
		{
			client->Service();
		}
		for (const std::unique_ptr<Peer>& peer : peers)
		{
			peer->Client.Service();
			peer->Manager.Update(frameSeconds);
		}
	}

	/// Runs the default search of peer on mapId until it waits for players in a room.
	void SearchUntilWaiting(Peer& peer, const std::string& mapId)
	{
		peer.Manager.RunDefaultMatchmaking(mapId);
		// A failed ASSERT leaves just this helper, not the test that called it.
		ASSERT_TRUE(Pump([&peer] { return peer.Manager.CurrentStep() == MatchmakingStep::WaitingForPlayers; }));
	}

	servers::room::RoomServer server;
	Zarnok::Networking::RoomServiceSettings config;
	std::vector<std::unique_ptr<Peer>> peers;
	/// Room clients without a manager, serviced each frame.
	std::vector<platform::room::RoomClient*> rawClients;
};

TEST_F(NetworkManagerTest, TwoManagersMeetInOneRoomAndStartWhenTheCreatorsTimerRunsOut)
{
	Peer& alice = AddPeer("Alice");
	Peer& bob = AddPeer("Bob");
	alice.Manager.DefaultSearchTimeLimit = 4;
	bob.Manager.DefaultSearchTimeLimit = 4;
	std::vector<std::string> aliceInfo;
	alice.Manager.onMatchmakingInfoChanged.AddCallable([&aliceInfo](const std::string& text)
	                                                   { aliceInfo.push_back(text); });
	// A value that fails the check below if the hook is not called.
	float timerAtStart = 100.0f;
	alice.Host.OnGoToGameplay = [&] { timerAtStart = alice.Manager.SearchTimer(); };

	// Nobody has a room for the map yet: the failed random join creates a public room with bots.
	SearchUntilWaiting(alice, "Map_X");
	EXPECT_EQ(RoomProperty(alice, RoomPropertyKeys::MapId), PropertyValue(std::string("Map_X")));
	EXPECT_EQ(RoomProperty(alice, RoomPropertyKeys::BotsEnabled), PropertyValue(true));
	EXPECT_EQ(RoomProperty(alice, RoomPropertyKeys::RoomPhase), PropertyValue(int32_t{0}));
	// The seed is the low 32 bits of the clock's ticks, reinterpreted as signed. This comparison
	// works because the clock stands still.
	EXPECT_EQ(RoomProperty(alice, RoomPropertyKeys::MapSeed),
	          PropertyValue(static_cast<int32_t>(static_cast<uint32_t>(alice.Clock.LocalNow().Ticks()))));
	EXPECT_TRUE(alice.Client.RoomIsOpen());
	EXPECT_TRUE(alice.Client.RoomIsVisible());

	bob.Manager.RunDefaultMatchmaking("Map_X");
	ASSERT_TRUE(Pump([&] { return bob.Client.InRoom(); }));
	EXPECT_EQ(bob.Client.RoomName(), alice.Client.RoomName());

	ASSERT_TRUE(Pump([&] { return !alice.Manager.MatchmakingIsRunning() && !bob.Manager.MatchmakingIsRunning(); }));
	EXPECT_EQ(alice.Host.GameplayLoads, 1);
	EXPECT_EQ(bob.Host.GameplayLoads, 1);
	// The timer falls in steps of 0.1 s and the phase change has to travel through the server
	// before the scene loads. It is therefore a little below zero at that moment, and half a
	// second leaves room for five frames.
	EXPECT_LE(timerAtStart, 0.0f);
	EXPECT_GT(timerAtStart, -0.5f);
	EXPECT_EQ(aliceInfo,
	          (std::vector<std::string>{"<matchmakingScreen/connectingToServer>", "<matchmakingScreen/searchingRoom>",
	                                    "<matchmakingScreen/waitingPlayers>", "<matchmakingScreen/startingGame>"}));

	ASSERT_EQ(bob.Manager.RoomPlayers().size(), 2u);
	EXPECT_EQ(bob.Manager.RoomPlayers()[0].NickName, "Alice");
	EXPECT_EQ(bob.Manager.RoomPlayers()[1].NickName, "Bob");
	EXPECT_EQ(alice.Manager.RoomPlayers().size(), 2u);
	// Both kits are read through Bob's client, so Alice's has crossed the server. Their different
	// ammunition would reveal a mix-up of the actor numbers in the keys.
	for (const Peer* peer : {&alice, &bob})
	{
		const auto bytes = RoomProperty(bob, RoomPropertyKeys::PlayerEquipment(peer->Client.LocalActorNumber()));
		ASSERT_TRUE(bytes.has_value());
		std::vector<StorageItemData> equipment;
		ASSERT_TRUE(Wire::Decode(std::get<std::vector<uint8_t>>(*bytes), equipment).Ok());
		EXPECT_EQ(equipment, peer->Host.Equipment);
	}
	// A started room is closed and hidden, so that nobody else joins the raid.
	ASSERT_TRUE(Pump([&] { return !bob.Client.RoomIsOpen() && !bob.Client.RoomIsVisible(); }));
	EXPECT_EQ(RoomProperty(bob, RoomPropertyKeys::RoomPhase), PropertyValue(int32_t{1}));
}

TEST_F(NetworkManagerTest, MasterLeavingDuringTheWaitDoesNotStallTheOthers)
{
	Peer& alice = AddPeer("Alice");
	Peer& bob = AddPeer("Bob");
	// Alice creates the room and is its master with a long wait ahead, while Bob's two seconds run
	// out first. This puts Bob in the Starting step without the right to start.
	alice.Manager.DefaultSearchTimeLimit = 1000;
	bob.Manager.DefaultSearchTimeLimit = 2;
	SearchUntilWaiting(alice, "Map_X");
	bob.Manager.RunDefaultMatchmaking("Map_X");
	ASSERT_TRUE(Pump([&] { return bob.Manager.CurrentStep() == MatchmakingStep::Starting; }));

	// Bob's wait is over but he is not the master: the room stays in the lobby phase.
	Pump([] { return false; }, 0.1f, 30);
	// The frames above add three simulated seconds, enough for a wrongly sent phase change to
	// show.
	EXPECT_EQ(RoomProperty(bob, RoomPropertyKeys::RoomPhase), PropertyValue(int32_t{0}));
	EXPECT_EQ(bob.Host.GameplayLoads, 0);

	alice.Manager.CancelDefaultMatchmaking();
	// Alice's departure makes Bob the master. He is already in the Starting step and starts the
	// room without a new search or a new timer.
	ASSERT_TRUE(Pump([&] { return bob.Host.GameplayLoads == 1 && !bob.Manager.MatchmakingIsRunning(); }));
	EXPECT_TRUE(bob.Client.IsMasterClient());
	EXPECT_EQ(RoomProperty(bob, RoomPropertyKeys::RoomPhase), PropertyValue(int32_t{1}));
	EXPECT_FALSE(alice.Manager.MatchmakingIsRunning());
	// A cancelled search shows the loading screen and hides it again, with no error box, because
	// the player asked for it.
	EXPECT_EQ(alice.Host.Loading, (std::vector<bool>{true, false}));
	EXPECT_TRUE(alice.Host.ErrorBoxes.empty());
	EXPECT_EQ(alice.Host.GameplayLoads, 0);
}

TEST_F(NetworkManagerTest, RoomPhaseIsSetOnlyByTheMasterClient)
{
	Peer& alice = AddPeer("Alice");
	Peer& bob = AddPeer("Bob");
	// Long limits on both sides rule out a start by timer, so any scene load comes from the calls
	// below.
	alice.Manager.DefaultSearchTimeLimit = 1000;
	bob.Manager.DefaultSearchTimeLimit = 1000;
	SearchUntilWaiting(alice, "Map_X");
	SearchUntilWaiting(bob, "Map_X");
	ASSERT_EQ(bob.Client.RoomName(), alice.Client.RoomName());

	// StartRoom refuses locally when the caller is not the master.
	EXPECT_FALSE(bob.Manager.StartRoom());
	// A forged change straight through the room client: the server refuses it.
	ASSERT_TRUE(bob.Client.SetRoomProperties({{RoomPropertyKeys::RoomPhase, int32_t{1}}}, std::nullopt));
	Pump([] { return false; }, 0.1f, 30);
	EXPECT_EQ(RoomProperty(alice, RoomPropertyKeys::RoomPhase), PropertyValue(int32_t{0}));
	// Should a server let one through, the clients still ignore a phase that the master did not set.
	alice.Manager.OnRoomPropertiesUpdate({{RoomPropertyKeys::RoomPhase, int32_t{1}}}, bob.Client.LocalActorNumber());
	EXPECT_EQ(alice.Host.GameplayLoads, 0);
	EXPECT_EQ(bob.Host.GameplayLoads, 0);

	ASSERT_TRUE(alice.Manager.StartRoom());
	ASSERT_TRUE(Pump([&] { return alice.Host.GameplayLoads == 1 && bob.Host.GameplayLoads == 1; }));
	// The start is a compare-and-set from the lobby phase: a second one changes nothing.
	ASSERT_TRUE(alice.Manager.StartRoom());
	Pump([] { return false; }, 0.1f, 30);
	EXPECT_EQ(alice.Host.GameplayLoads, 1);
	EXPECT_EQ(bob.Host.GameplayLoads, 1);
}

TEST_F(NetworkManagerTest, ASecondMatchmakingCallStopsTheFirst)
{
	Peer& alice = AddPeer("Alice");
	alice.Manager.DefaultSearchTimeLimit = 1000;
	alice.Manager.RunDefaultMatchmaking("Map_X");
	// No frame runs between the two calls, so the first search is replaced before it has made a
	// room. The server therefore counts one room, and its map is Map_Y.
	alice.Manager.RunDefaultMatchmaking("Map_Y");
	ASSERT_TRUE(Pump([&] { return alice.Manager.CurrentStep() == MatchmakingStep::WaitingForPlayers; }));
	EXPECT_EQ(RoomProperty(alice, RoomPropertyKeys::MapId), PropertyValue(std::string("Map_Y")));
	EXPECT_EQ(server.Stats().Rooms, 1);

	// Called again while waiting in a room: that room is left and the new map is searched.
	const std::string firstRoom = alice.Client.RoomName();
	alice.Manager.RunDefaultMatchmaking("Map_Z");
	// The step alone would not prove a move, since it was WaitingForPlayers before the call too.
	// The changed room name tells the new room from the old one.
	ASSERT_TRUE(Pump(
		[&] {
			return alice.Manager.CurrentStep() == MatchmakingStep::WaitingForPlayers &&
		           alice.Client.RoomName() != firstRoom;
		}));
	EXPECT_EQ(RoomProperty(alice, RoomPropertyKeys::MapId), PropertyValue(std::string("Map_Z")));
	// The abandoned room disappears once it is empty, which may take some frames after the new one
	// exists.
	ASSERT_TRUE(Pump([&] { return server.Stats().Rooms == 1; }));
	EXPECT_EQ(alice.Manager.RoomPlayers().size(), 1u);
	EXPECT_TRUE(alice.Host.ErrorBoxes.empty());
	EXPECT_EQ(alice.Manager.RunningRoutine(), MatchmakingRoutine::Default);
}

TEST_F(NetworkManagerTest, ConnectionFailuresEndTheRoutineWithTheErrorBox)
{
	// Starting and stopping a server yields a port number on which nothing answers any more.
	servers::room::RoomServer silent;
	ASSERT_TRUE(silent.Start({}));
	const uint16_t silentPort = silent.Port();
	silent.Stop();

	struct Case
	{
		const char* Name;
		std::vector<Zarnok::Networking::RoomServerAddress> Servers;
	};
	// The three cases fail at different points: there is no address to try, 70000 exceeds the
	// highest port number of 65535, and the last one runs into the connect time limit.
	const std::vector<Case> cases = {
		{"no room server", {}},
		{"port out of range", {{"Bad", "127.0.0.1", 70000}}},
		{"nobody answers", {{"Silent", "127.0.0.1", silentPort}}},
	};
	for (const Case& testCase : cases)
	{
		SCOPED_TRACE(testCase.Name);
		Zarnok::Networking::RoomServiceSettings broken;
		broken.PluginVersion = config.PluginVersion;
		broken.Servers = testCase.Servers;
		Peer& peer = AddPeer(testCase.Name, broken);
		peer.Manager.ConnectTimeLimit = 1.0f;
		peer.Manager.RunDefaultMatchmaking("Map_X");
		// Ten frames of 0.5 s give five simulated seconds, well past the connect limit of one
		// second.
		ASSERT_TRUE(Pump([&] { return !peer.Host.ErrorBoxes.empty(); }, 0.5f, 10));
		EXPECT_EQ(peer.Host.ErrorBoxes, (std::vector<std::string>{"<connection_error> / <check_your_connection>"}));
		// The routine is over when the box appears, but matchmaking counts as running until the
		// button is pressed. The two queries answer different questions.
		EXPECT_FALSE(peer.Manager.RunningRoutine().has_value());
		// The box's button ends the matchmaking, which the screen shows until then.
		EXPECT_TRUE(peer.Manager.MatchmakingIsRunning());
		peer.Host.PressOk();
		ASSERT_TRUE(Pump([&] { return !peer.Manager.RunningRoutine().has_value(); }, 0.5f, 100));
		EXPECT_FALSE(peer.Manager.MatchmakingIsRunning());
		EXPECT_FALSE(peer.Client.IsConnectedAndReady());
		// The disconnect done as part of the clean-up must not raise a second box.
		EXPECT_EQ(peer.Host.ErrorBoxes.size(), 1u);
	}
}

TEST_F(NetworkManagerTest, AKitTheAuthorityRefusesStopsTheSearchWithItsReasonAndNoRaid)
{
	struct Case
	{
		const char* Name;
		bool Tutorial;
		size_t EmptySlot;
		const char* Reason;
	};
	const std::vector<Case> cases = {
		{"no melee weapon, default search", false, 1, "equipment slot melee weapon needs an item"},
		{"no ranged weapon, tutorial", true, 0, "equipment slot ranged weapon needs an item"},
	};
	for (const Case& testCase : cases)
	{
		SCOPED_TRACE(testCase.Name);
		Peer& peer = AddPeer(testCase.Name);
		// With no time allowed for missing equipment, the manager could go on to start without the
		// kit. The refusal itself has to stop it.
		peer.Manager.EquipmentWaitLimit = 0.0f;
		// A default item empties the slot, which the authority then finds lacking: index 1 for the
		// melee weapon, index 0 for the ranged one.
		peer.Host.Equipment[testCase.EmptySlot] = StorageItemData{};
		if (testCase.Tutorial)
		{
			peer.Manager.RunTutorialMatchmaking();
		}
		else
		{
			peer.Manager.DefaultSearchTimeLimit = 0;
			peer.Manager.RunDefaultMatchmaking("Map_X");
		}
		ASSERT_TRUE(Pump([&] { return !peer.Host.ErrorBoxes.empty(); }, 0.1f, 300));
		// The caption is localized, while the reason has no angle brackets because it is the
		// authority's text passed through unchanged.
		EXPECT_EQ(peer.Host.ErrorBoxes,
		          (std::vector<std::string>{std::string("<matchmakingScreen/equipmentRefused> / ") + testCase.Reason}));
		EXPECT_FALSE(peer.Manager.RunningRoutine().has_value());
		// Three more simulated seconds, in which a start that was already under way would show up
		// as a scene load.
		Pump([] { return false; }, 0.1f, 30);
		EXPECT_EQ(peer.Host.GameplayLoads, 0) << "no raid without the equipment";
		EXPECT_FALSE(peer.Client.InRoom());
		peer.Host.PressOk();
		ASSERT_TRUE(Pump([&] { return !peer.Manager.MatchmakingIsRunning(); }, 0.1f, 100));
		EXPECT_EQ(peer.Host.GameplayLoads, 0);
		EXPECT_EQ(peer.Host.ErrorBoxes.size(), 1u);
	}
}

TEST_F(NetworkManagerTest, FirstRaidsRule)
{
	struct Case
	{
		int32_t TotalMatches;
		int32_t FakeMultiplayerRaidsCount;
		bool FirstRaid;
	};
	// The tutorial raid counts as a started match, so a count of 2 gives two first raids after it.
	const Case cases[] = {
		{0, 2, true},
		{1, 2, true},
		{2, 2, true},
		{3, 2, false},
		{0, 0, true},
		{1, 0, false},
		{-5, 0, true},
		{INT_MIN, 0, true},
		{INT_MAX, 0, false},
		{INT_MAX, INT_MAX, true},
		{INT_MIN, INT_MIN, true},
	};
	for (const Case& testCase : cases)
	{
		// The rows agree with matches <= count: 2 against 2 is a first raid and 3 against 2 is
		// not. The INT_MIN and INT_MAX rows guard the arithmetic, since subtracting one from the
		// former or adding one to the latter overflows a signed integer.
		EXPECT_EQ(NetworkManager::IsFirstRaid(testCase.TotalMatches, testCase.FakeMultiplayerRaidsCount),
		          testCase.FirstRaid)
			<< testCase.TotalMatches << " matches, count " << testCase.FakeMultiplayerRaidsCount;
	}

	// A first raid plays a closed, hidden room with bots on the first-raids map, started after 3 s alone.
	Peer& rookie = AddPeer("Rookie");
	// Two matches against the host's default count of two is the last first raid.
	rookie.Host.Matches = 2;
	float timerAtStart = 100.0f;
	rookie.Host.OnGoToGameplay = [&] { timerAtStart = rookie.Manager.SearchTimer(); };
	SearchUntilWaiting(rookie, "Map_X");
	// The requested Map_X is overridden by the first-raids map.
	EXPECT_EQ(RoomProperty(rookie, RoomPropertyKeys::MapId), PropertyValue(std::string(NetworkManager::FTUEMapId)));
	EXPECT_EQ(RoomProperty(rookie, RoomPropertyKeys::BotsEnabled), PropertyValue(true));
	EXPECT_FALSE(rookie.Client.RoomIsOpen());
	EXPECT_FALSE(rookie.Client.RoomIsVisible());
	// Exactly 3 because the pump stops in the frame in which the wait begins, before any time is
	// taken off.
	EXPECT_FLOAT_EQ(rookie.Manager.SearchTimer(), 3.0f);
	ASSERT_TRUE(Pump([&] { return rookie.Host.GameplayLoads == 1; }));
	EXPECT_LE(timerAtStart, 0.0f);
	EXPECT_GT(timerAtStart, -0.5f);

	// A veteran on the same map searches it and does not land in the first-raids room.
	Peer& veteran = AddPeer("Veteran");
	// The default ten matches make this a normal search.
	SearchUntilWaiting(veteran, "Map_X");
	EXPECT_NE(veteran.Client.RoomName(), rookie.Client.RoomName());
	EXPECT_EQ(RoomProperty(veteran, RoomPropertyKeys::MapId), PropertyValue(std::string("Map_X")));
}

TEST_F(NetworkManagerTest, AFullRoomStartsAtOnceWhenEveryPlayersEquipmentIsPublished)
{
	std::vector<Peer*> party;
	// Leaves one place free, so five managers join and the sixth player can be a bare client.
	for (int index = 0; index + 1 < NetworkManager::RoomPlayersMax; ++index)
	{
		Peer& peer = AddPeer("Player" + std::to_string(index));
		// With both limits this long, the start can come from neither timer, just from a full room
		// with complete equipment.
		peer.Manager.DefaultSearchTimeLimit = 1000;
		peer.Manager.EquipmentWaitLimit = 100.0f;
		// Each peer settles before the next one is added. The first therefore creates the room and
		// is its master.
		SearchUntilWaiting(peer, "Map_X");
		party.push_back(&peer);
	}
	Peer& master = *party.front();
	ASSERT_TRUE(master.Client.IsMasterClient());

	// The sixth player's client has not published its equipment yet: the full room waits for it.
	platform::room::RoomClient latecomer;
	// A bare client has no manager to publish equipment for it, so the test decides when that
	// happens. It has to be listed here to be serviced by RunFrame.
	rawClients.push_back(&latecomer);
	platform::room::ConnectSettings settings;
	settings.Port = server.Port();
	settings.NickName = "Latecomer";
	ASSERT_TRUE(latecomer.Connect(settings));
	ASSERT_TRUE(Pump([&] { return latecomer.IsConnectedAndReady(); }));
	ASSERT_TRUE(latecomer.JoinRandomRoom({{RoomPropertyKeys::MapId, std::string("Map_X")}}, 6));
	// The sixth join takes the master out of the wait although nearly all of its 1000 seconds
	// remain.
	ASSERT_TRUE(Pump([&] { return master.Manager.CurrentStep() == MatchmakingStep::Starting; }));
	Pump([] { return false; }, 0.1f, 30);
	EXPECT_EQ(master.Host.GameplayLoads, 0);
	EXPECT_EQ(RoomProperty(master, RoomPropertyKeys::RoomPhase), PropertyValue(int32_t{0}));

	// Equipment the authority refuses never reaches the room, so the room keeps waiting.
	const std::string latecomerKey = RoomPropertyKeys::PlayerEquipment(latecomer.LocalActorNumber());
	// 0x90 is an empty MessagePack array, so it decodes as a kit without items. The call succeeds
	// because it reports the sending; the authority's refusal shows as a key that is missing from
	// the master's copy.
	ASSERT_TRUE(latecomer.SetRoomProperties({{latecomerKey, std::vector<uint8_t>{0x90}}}, std::nullopt));
	Pump([] { return false; }, 0.1f, 30);
	EXPECT_FALSE(master.Client.RoomProperties().contains(latecomerKey));
	EXPECT_EQ(master.Host.GameplayLoads, 0);

	// A temporary host supplies a kit that the authority accepts, the same one a manager would
	// publish.
	ASSERT_TRUE(latecomer.SetRoomProperties({{latecomerKey, Wire::Encode(RecordingHost("Latecomer").Equipment)}},
	                                        std::nullopt));
	ASSERT_TRUE(Pump(
		[&] { return std::ranges::all_of(party, [](const Peer* peer) { return peer->Host.GameplayLoads == 1; }); }));
	// Fewer than 100 of the 1000 seconds have gone by, so the last kit caused the start and not a
	// timer.
	EXPECT_GT(master.Manager.SearchTimer(), 900.0f);
	EXPECT_EQ(master.Manager.RoomPlayers().size(), 6u);
	// The list holds a pointer to a local client, which must not stay there after the test
	// returns.
	rawClients.clear();
}

TEST_F(NetworkManagerTest, AServerWithARoomKeyAdmitsOnlyTheBackendIdentity)
{
	servers::room::token::RoomKey key;
	key.Bytes.fill(0x33);
	platform::runtime::ManualClock serverClock(*platform::runtime::DateTime::FromTicks(638'000'000'000'000'000));
	// The fixture's server runs without a key, so it is stopped and started again with one.
	server.Stop();
	servers::room::RoomServerOptions options;
	options.RoomKey = key;
	options.TokenClock = &serverClock;
	ASSERT_TRUE(server.Start(options));
	// Refreshed before any peer is added, because the restarted server may have another port and
	// peers copy the settings.
	config.Servers = {{"Local", "127.0.0.1", server.Port()}};

	// The process's random identity has no token: refused, and the routine ends with the error box.
	Peer& anonymous = AddPeer("Anonymous");
	anonymous.Manager.RunDefaultMatchmaking("Map_X");
	ASSERT_TRUE(Pump([&] { return !anonymous.Host.ErrorBoxes.empty(); }));
	EXPECT_FALSE(anonymous.Manager.RunningRoutine().has_value());
	EXPECT_FALSE(anonymous.Client.InRoom());

	const platform::runtime::Guid playerId = platform::runtime::Guid::NewGuid();
	Peer& player = AddPeer("Player");
	// The identity has to be set before the search connects. The token is issued for the same id
	// that the manager presents, and its expiry lies ahead of the server's manual clock, which
	// does not move.
	player.Manager.SetRoomIdentity(
		playerId,
		servers::room::token::IssueRoomToken(key, playerId.ToString(), serverClock.UtcNow().Ticks() + 36'000'000'000));
	SearchUntilWaiting(player, "Map_X");
	EXPECT_TRUE(player.Host.ErrorBoxes.empty());
	// The one refusal belongs to the anonymous peer, so the identified player was admitted at the
	// first attempt.
	EXPECT_EQ(server.Stats().TokensRefused, 1u);
}

TEST_F(NetworkManagerTest, TutorialStartsAtOnceAndAnEarlyStartEventWaitsForItsSubscriber)
{
	Peer& player = AddPeer("Newcomer");
	EventCodes received;
	// A second listener beside the manager. It proves that the start event has arrived while no
	// handler is subscribed yet.
	player.Client.AddCallbackTarget(received);
	player.Manager.RunTutorialMatchmaking();
	ASSERT_TRUE(Pump([&] { return !player.Manager.MatchmakingIsRunning(); }));
	EXPECT_EQ(player.Host.GameplayLoads, 1);
	EXPECT_EQ(RoomProperty(player, RoomPropertyKeys::MapId),
	          PropertyValue(std::string(NetworkManager::CoreTutorialMapId)));
	EXPECT_EQ(RoomProperty(player, RoomPropertyKeys::BotsEnabled), PropertyValue(false));
	EXPECT_TRUE(player.Manager.MatchmakingInfo().empty());

	// The authority answers the map-loaded report with the start before the scene has subscribed.
	const int32_t actor = player.Client.LocalActorNumber();
	// The report names the sender's own actor number, and the authority answers it with the start
	// event.
	ASSERT_TRUE(player.Manager.Channel().SendToServer(ZarnokProtocol::MapLoadedReport{actor}));
	const uint8_t startCode = *ZarnokProtocol::NetworkEvents::CodeOf<ZarnokProtocol::StartMatchEvent>();
	ASSERT_TRUE(Pump([&] { return std::ranges::count(received.Codes, startCode) == 1; }));
	std::vector<ZarnokProtocol::StartMatchEvent> starts;
	player.Manager.Channel().Subscribe<ZarnokProtocol::StartMatchEvent>(
		NetworkEventProcessor<ZarnokProtocol::StartMatchEvent>::Handler::FromCallable(
			[&starts](const ZarnokProtocol::StartMatchEvent& start) { starts.push_back(start); }));
	// No frame runs between Subscribe and this check, so the event was kept by the channel and
	// delivered inside Subscribe.
	EXPECT_EQ(starts.size(), 1u);
	EXPECT_EQ(player.Manager.Channel().DroppedEventCount(), 0u);
	// The client lives until TearDown but the listener is a local, so it is taken off before it
	// goes out of scope.
	player.Client.RemoveCallbackTarget(received);
}

TEST_F(NetworkManagerTest, DeveloperRoomsAreLeftOutOfRandomJoins)
{
	Peer& tester = AddPeer("Tester");
	tester.Manager.SetupDevLobby();
	// Setting up the lobby is a routine of its own, and it has to finish before a room can be
	// requested.
	ASSERT_TRUE(Pump([&] { return !tester.Manager.RunningRoutine().has_value(); }));
	EXPECT_EQ(tester.Host.Loading, (std::vector<bool>{true, false}));
	EXPECT_EQ(tester.Host.DebugLobby, (std::vector<bool>{true}));
	EXPECT_FALSE(tester.Manager.MatchmakingIsRunning());
	ASSERT_TRUE(tester.Manager.CreateRoom("Map_X", true, true, true));
	ASSERT_TRUE(Pump([&] { return tester.Client.InRoom(); }));
	// The name is the prefix Dev# followed by six capital letters.
	EXPECT_TRUE(std::regex_match(tester.Client.RoomName(), std::regex("Dev#[A-Z]{6}")));

	Peer& player = AddPeer("Player");
	SearchUntilWaiting(player, "Map_X");
	// The developer room is on the same map, yet the search ends up in a different one.
	EXPECT_NE(player.Client.RoomName(), tester.Client.RoomName());

	tester.Manager.QuitDevLobby();
	ASSERT_TRUE(Pump([&] { return !tester.Manager.RunningRoutine().has_value(); }));
	EXPECT_EQ(tester.Host.DebugLobby, (std::vector<bool>{true, false}));
	EXPECT_TRUE(tester.Host.ErrorBoxes.empty());
}

TEST_F(NetworkManagerTest, UnexpectedDisconnectShowsTheBoxWhoseButtonFitsTheSituation)
{
	struct Case
	{
		const char* Name;
		bool Matchmaking;
		bool TutorialPassed;
		int MetaLoads;
		int TutorialReloads;
	};
	const Case cases[] = {
		{"during matchmaking", true, true, 0, 0},
		{"in a raid", false, true, 1, 0},
		{"in the tutorial raid", false, false, 0, 1},
	};
	for (const Case& testCase : cases)
	{
		SCOPED_TRACE(testCase.Name);
		Peer& peer = AddPeer(testCase.Name);
		peer.Host.TutorialPassed = testCase.TutorialPassed;
		if (testCase.Matchmaking)
		{
			// No frame follows before the disconnect below, so it meets a search that is still at
			// its beginning.
			peer.Manager.RunDefaultMatchmaking("Map_X");
		}
		// A disconnect requested by the client itself is expected and shows no box. The timeout
		// that follows does.
		peer.Manager.OnDisconnected(platform::room::DisconnectCause::DisconnectByClientLogic);
		EXPECT_TRUE(peer.Host.ErrorBoxes.empty());
		peer.Manager.OnDisconnected(platform::room::DisconnectCause::ClientTimeout);
		ASSERT_EQ(peer.Host.ErrorBoxes.size(), 1u);
		EXPECT_FALSE(peer.Manager.RunningRoutine().has_value());
		peer.Host.PressOk();
		ASSERT_TRUE(Pump([&] { return !peer.Manager.RunningRoutine().has_value(); }));
		EXPECT_FALSE(peer.Manager.MatchmakingIsRunning());
		// The button leads to different places: after a failed search no scene is loaded, after a
		// raid the meta scene is, and a player still in the tutorial gets the tutorial again.
		EXPECT_EQ(peer.Host.MetaLoads, testCase.MetaLoads);
		EXPECT_EQ(peer.Host.TutorialReloads, testCase.TutorialReloads);
	}
}

} // namespace
