#pragma once

#include "libs/utils/Event.h"
#include "match/net/IRoomClient.h"
#include "match/net/MatchEventChannel.h"
#include "match/net/RoomServiceSettings.h"
#include "platform/room/IRoomCallbacks.h"
#include "platform/room/RoomTypes.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform::room
{
class RoomClient;
}
namespace platform::runtime
{
class Guid;
class IClock;
} // namespace platform::runtime
namespace ZarnokProtocol
{
struct ServerExceptionNotification;
}

namespace Zarnok::Networking
{

class INetworkManagerHost;

/// The routines NetworkManager runs, one at a time.
enum class MatchmakingRoutine
{
	Default,
	Tutorial,
	Cancel,
	SetupDevLobby,
	QuitDevLobby,
};

/// Where the running routine is.
enum class MatchmakingStep
{
	/// Connecting, leaving an earlier room and joining the default lobby.
	Connecting,
	/// A create or random join was asked for; waiting to be in the room.
	EnteringRoom,
	/// The search timer runs until it expires or the room is full.
	WaitingForPlayers,
	/// The master client starts the room once every player's equipment is published; then the gameplay scene.
	Starting,
	/// Waiting until the client no longer reports itself connected and ready.
	Disconnecting,
};

/// The game's client of the room service: connects to the configured room server, finds or creates the room of a
/// raid, publishes the local player's equipment, starts the match through the room phase and moves every client of
/// the room to the gameplay scene, turns unexpected disconnects into a message box, and carries the typed match
/// events (Channel()).
///
/// Routines advance in Update, once per frame on the main thread, after the room client's Service delivered its
/// callbacks. Every wait is measured in the frame times given to Update, never the wall clock. Only one routine
/// runs: starting one stops the one running. Connecting, entering a room and the lobby have time limits; a time-out,
/// a refused create or join, or a missing room server ends the routine with the connection-error box, as a lost
/// connection does. Only the master client starts a room, with a compare-and-set of "rmphs" from Lobby; whichever
/// client is master once its own search timer has run out starts it, so a master leaving does not stall the room.
class NetworkManager final : public IRoomClient, public platform::room::IRoomCallbacks
{
public:
	/// Application id given with every connection.
	static constexpr const char* RoomAppId = "Zarnok";
	/// Map of the first raids, played alone with bots.
	static constexpr const char* FTUEMapId = "Map_Hollow_FTUE";
	/// Map of the tutorial raid.
	static constexpr const char* CoreTutorialMapId = "Map_Tutorial";
	/// Player limit of created rooms and of random joins; a room this full starts at once.
	static constexpr int RoomPlayersMax = 6;

	/// Borrows everything; each must outlive the manager (the settings are read at each connection). Sets the
	/// nickname on the client, takes a fresh random user id (until SetRoomIdentity), registers the event processors
	/// and becomes a callback target of the client.
	NetworkManager(platform::room::RoomClient& client, INetworkManagerHost& host, const RoomServiceSettings& settings,
	               const platform::runtime::IClock& clock);
	/// Removes the callback target; leaves the connection as it is.
	~NetworkManager() override;
	NetworkManager(const NetworkManager&) = delete;
	NetworkManager& operator=(const NetworkManager&) = delete;

	/// Seconds the default search waits for players in its room.
	int32_t DefaultSearchTimeLimit = 15;
	/// Seconds the first-raids search waits for players in its room.
	int32_t FTUESearchTimeLimit = 3;
	/// Seconds from the start of a routine until it must be in the lobby.
	float ConnectTimeLimit = 15.0f;
	/// Seconds from asking for a room until the client must be in it.
	float JoinTimeLimit = 15.0f;
	/// Seconds the master waits, after its timer ran out, for every player's equipment before it starts anyway.
	float EquipmentWaitLimit = 5.0f;

	/// True when totalMatches - 1 < fakeMultiplayerRaidsCount: the tutorial raid counts as a started match, so
	/// this gives exactly fakeMultiplayerRaidsCount first raids after it. Computed without overflow.
	static bool IsFirstRaid(int32_t totalMatches, int32_t fakeMultiplayerRaidsCount);

	/// The backend identity for the room service: playerId (sent as its lower-case hyphenated text) and the room
	/// token of the InitRequest reply (Response::Token). Used from the next connect on; a server with a room key
	/// refuses a connect without them (the connection-error box follows).
	void SetRoomIdentity(const platform::runtime::Guid& playerId, std::vector<uint8_t> token);

	/// Stops any routine and searches a raid on mapId (the first-raids map instead while IsFirstRaid).
	void RunDefaultMatchmaking(const std::string& mapId);
	/// Stops any routine and creates the closed tutorial room, started at once.
	void RunTutorialMatchmaking();
	/// Stops any routine, then disconnects behind the loading window and ends the matchmaking.
	void CancelDefaultMatchmaking();
	/// Stops any routine, connects and opens the developer lobby window.
	void SetupDevLobby();
	/// Stops any routine, disconnects and closes the developer lobby window.
	void QuitDevLobby();

	/// Asks the room service to create and join a room (name "Dev#" + GenerateRoomCode() for developer rooms,
	/// which are also marked with the lobby property "dev"). False when the client cannot ask now.
	bool CreateRoom(const std::string& mapId, bool isPublic, bool botsEnabled, bool isDev);
	/// Master client only: closes and hides the room and moves "rmphs" from Lobby to Gameplay. False (logged) when
	/// this client is not the master client or not in a room.
	bool StartRoom();
	/// 6 letters A..Z from the engine's general random generator.
	static std::string GenerateRoomCode();

	/// Steps the running routine by one frame of unscaledDeltaSeconds (real seconds, >= 0).
	void Update(float unscaledDeltaSeconds);

	bool MatchmakingIsRunning() const { return matchmakingIsRunning; }
	/// The localized status of the default matchmaking.
	const std::string& MatchmakingInfo() const { return matchmakingInfo; }
	/// Seconds left before the master client starts a room that is not full.
	float SearchTimer() const { return searchTimer; }
	/// The lobby's open, visible rooms by name.
	const std::map<std::string, platform::room::RoomInfo>& AvailableRooms() const { return availableRooms; }
	/// The players of the current room in order of arrival.
	const std::vector<platform::room::Player>& RoomPlayers() const { return roomPlayers; }
	/// The running routine and its step; none when idle.
	std::optional<MatchmakingRoutine> RunningRoutine() const;
	std::optional<MatchmakingStep> CurrentStep() const;

	/// Typed match events over this manager's room client.
	MatchEventChannel& Channel() { return channel; }

	/// Logs an exception report of the room's authority.
	void OnServerException(const ZarnokProtocol::ServerExceptionNotification& notification);

	/// Raised with the new value when MatchmakingIsRunning changes.
	Event<bool> onMatchmakingRunStatusChanged;
	/// Raised with the new text when MatchmakingInfo changes.
	Event<const std::string&> onMatchmakingInfoChanged;
	/// Raised after AvailableRooms was rebuilt or cleared.
	Event<> onRoomListUpdates;
	/// Raised after RoomPlayers changed.
	Event<> onRoomPlayersUpdate;

	// IRoomClient: reliable events for the channel.
	bool RaiseEvent(uint8_t code, std::span<const uint8_t> payload, const SendOptions& options) override;

	// Room-service callbacks.
	void OnDisconnected(platform::room::DisconnectCause cause) override;
	void OnLeftLobby() override;
	void OnRoomListUpdate(std::span<const platform::room::RoomInfo> rooms) override;
	void OnCreateRoomFailed(int code, const std::string& message) override;
	void OnJoinedRoom() override;
	void OnJoinRoomFailed(int code, const std::string& message) override;
	void OnJoinRandomFailed(int code, const std::string& message) override;
	void OnLeftRoom() override;
	void OnPlayerEnteredRoom(const platform::room::Player& player) override;
	void OnPlayerLeftRoom(const platform::room::Player& player) override;
	void OnRoomPropertiesUpdate(const platform::room::Properties& changed, int32_t setterActor) override;
	/// While the local equipment waits for the room, a refusal is the authority's: the search stops with its reason.
	void OnOperationRefused(int code, const std::string& message) override;
	void OnEvent(uint8_t code, std::span<const uint8_t> payload, int32_t senderActor) override;

private:
	struct Routine
	{
		MatchmakingRoutine Kind = MatchmakingRoutine::Default;
		MatchmakingStep Step = MatchmakingStep::Connecting;
		/// Seconds spent in the current step.
		float StepTime = 0.0f;
		/// A random join is in flight, so its failure may create the room.
		bool JoinRandomPending = false;
		/// StartRoom was sent by this client while it was master.
		bool StartRequested = false;
	};

	void Begin(MatchmakingRoutine kind, MatchmakingStep firstStep);
	void Finish();
	void Fail(const std::string& reason);
	/// Fail's ending of the routine and the connection, without its box.
	void Stop(const std::string& reason);
	void EnterStep(MatchmakingStep step);
	void StepConnecting();
	void OnInLobby();
	void StepEnteringRoom();
	void StepWaitingForPlayers(float deltaSeconds);
	void StepStarting();
	void StepDisconnecting();
	void SearchRoom();
	bool EveryPlayerHasEquipment() const;
	/// Sets the local player's equipment property; it waits for the room's answer until the room shows it.
	void PublishEquipment();
	void ShowConnectionError();
	/// The connection-error box's button: cancels a running matchmaking, else leaves the raid.
	void OnConnectionErrorConfirmed();
	void SetMatchmakingIsRunning(bool value);
	void SetMatchmakingInfo(const std::string& text);
	void SetInfoFromKey(const char* key);
	void RegisterEventProcessors();

	platform::room::RoomClient& client;
	INetworkManagerHost& host;
	const RoomServiceSettings& roomSettings;
	const platform::runtime::IClock& clock;
	MatchEventChannel channel;
	/// The room-service identity: a random GUID per process, or the backend player id given with its token.
	std::string userId;
	std::vector<uint8_t> roomToken;
	std::string nickName;

	std::optional<Routine> matchmakingRoutine;
	bool matchmakingIsRunning = false;
	std::string matchmakingInfo;
	std::string matchmakingMapId;
	float searchTimer = 0.0f;
	/// The local equipment was published and the room has not shown it yet.
	bool equipmentPending = false;
	std::map<std::string, platform::room::RoomInfo> availableRooms;
	std::vector<platform::room::Player> roomPlayers;
};

} // namespace Zarnok::Networking
