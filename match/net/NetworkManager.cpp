/*
 * Drives a client into and out of a raid as a state machine: Begin installs one routine, and
 * Update runs its current step, which polls the room client and moves on when a condition or time
 * limit is met. Room-service callbacks run beside the steps, keeping the player and room lists
 * current and reporting failures. The change of scene is triggered by the room phase arriving in
 * OnRoomPropertiesUpdate. A step can empty matchmakingRoutine, so code must not touch it after
 * Fail or Finish. matchmakingIsRunning outlives a failed routine, which lets the error box's
 * button lead into the cancel routine.
 */
#include "match/net/NetworkManager.h"

#include "match/net/INetworkManagerHost.h"
#include "match/net/RoomProperties.h"
#include "match/net/protocol/MatchEventTypes.h"
#include "platform/core/GlobalRandom.h"
#include "platform/core/Log.h"
#include "platform/room/Protocol.h"
#include "platform/room/RoomClient.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Guid.h"
#include "shared_logic/modules/records/WireCodec.h"

#include <algorithm>
#include <variant>

namespace Zarnok::Networking
{

namespace
{

using platform::room::ClientState;
using platform::room::DisconnectCause;
using platform::room::Properties;
using platform::room::PropertyValue;

constexpr int RoomCodeLength = 6;
// The log text in PublishEquipment spells this number out, so both change together.
constexpr size_t EquipmentRecordCount = 4;
constexpr int32_t GameplayPhase = static_cast<int32_t>(RoomPhase::Gameplay);
constexpr int32_t LobbyPhase = static_cast<int32_t>(RoomPhase::Lobby);

void LogInfo(const std::string& message)
{
	platform::core::Log::Info("NetworkManager: " + message);
}

void LogError(const std::string& message)
{
	platform::core::Log::Error("NetworkManager: " + message);
}

const char* CauseName(DisconnectCause cause)
{
	switch (cause)
	{
		case DisconnectCause::None:
			return "None";
		case DisconnectCause::DisconnectByClientLogic:
			return "DisconnectByClientLogic";
		case DisconnectCause::ApplicationQuit:
			return "ApplicationQuit";
		case DisconnectCause::ClientTimeout:
			return "ClientTimeout";
		case DisconnectCause::ServerUnreachable:
			return "ServerUnreachable";
		case DisconnectCause::Exception:
			return "Exception";
		case DisconnectCause::CustomAuthenticationFailed:
			return "CustomAuthenticationFailed";
	}
	// Reached only by a value outside the listed causes. Without a default label, compilers can
	// still warn when a new enumerator is not handled.
	return "Unknown";
}

} // namespace

// The nickname is read from the host once, here; StepConnecting sends this stored copy with each
// connection, so a later change at the host is not picked up.
NetworkManager::NetworkManager(platform::room::RoomClient& roomClient, INetworkManagerHost& managerHost,
                               const RoomServiceSettings& settings, const platform::runtime::IClock& localClock)
	: client(roomClient)
	, host(managerHost)
	, roomSettings(settings)
	, clock(localClock)
	, channel(*this)
	, userId(platform::runtime::Guid::NewGuid().ToString())
	, nickName(managerHost.NickName())
{
	RegisterEventProcessors();
	client.SetNickName(nickName);
	client.AddCallbackTarget(*this);
	channel.Subscribe<ZarnokProtocol::ServerExceptionNotification>(
		platform::runtime::BindMethod<&NetworkManager::OnServerException>(this));
}

NetworkManager::~NetworkManager()
{
	// The client outlives the manager and would otherwise keep calling into a destroyed object.
	client.RemoveCallbackTarget(*this);
}

bool NetworkManager::IsFirstRaid(int32_t totalMatches, int32_t fakeMultiplayerRaidsCount)
{
	// With a count of 2, totals 1 and 2 qualify (0 < 2, 1 < 2) and 3 does not (2 < 2). Widening to
	// 64 bits keeps the subtraction defined even for the smallest int32_t.
	return static_cast<int64_t>(totalMatches) - 1 < static_cast<int64_t>(fakeMultiplayerRaidsCount);
}

void NetworkManager::SetRoomIdentity(const platform::runtime::Guid& playerId, std::vector<uint8_t> token)
{
	// Does not touch a connection that is already up: StepConnecting passes the identity on only
	// when it finds the client disconnected.
	userId = playerId.ToString();
	roomToken = std::move(token);
}

void NetworkManager::RunDefaultMatchmaking(const std::string& mapId)
{
	matchmakingMapId = mapId;
	// The flag and the text are set before Begin because Begin already runs the first step. That
	// step can fail, or reach the lobby and set the next text, which a later assignment here would
	// overwrite.
	SetMatchmakingIsRunning(true);
	SetInfoFromKey("matchmakingScreen/connectingToServer");
	Begin(MatchmakingRoutine::Default, MatchmakingStep::Connecting);
}

void NetworkManager::RunTutorialMatchmaking()
{
	matchmakingMapId = CoreTutorialMapId;
	SetMatchmakingIsRunning(true);
	Begin(MatchmakingRoutine::Tutorial, MatchmakingStep::Connecting);
}

void NetworkManager::CancelDefaultMatchmaking()
{
	host.ShowLoading(true);
	// Disconnecting before Begin lets the step that Begin runs at once see the result.
	// matchmakingIsRunning stays true until StepDisconnecting finds the client no longer ready.
	client.Disconnect();
	Begin(MatchmakingRoutine::Cancel, MatchmakingStep::Disconnecting);
}

void NetworkManager::SetupDevLobby()
{
	// The loading window stays up across frames; OnInLobby hides it on success, Stop or
	// OnDisconnected on failure.
	host.ShowLoading(true);
	Begin(MatchmakingRoutine::SetupDevLobby, MatchmakingStep::Connecting);
}

void NetworkManager::QuitDevLobby()
{
	host.ShowLoading(true);
	client.Disconnect();
	Begin(MatchmakingRoutine::QuitDevLobby, MatchmakingStep::Disconnecting);
}

bool NetworkManager::CreateRoom(const std::string& mapId, bool isPublic, bool botsEnabled, bool isDev)
{
	platform::room::RoomOptions options;
	options.MaxPlayers = RoomPlayersMax;
	options.IsOpen = isPublic;
	options.IsVisible = isPublic;
	options.CleanupCacheOnLeave = false;
	options.EmptyRoomTtl = 0;
	options.PublishUserId = true;
	options.Plugins = {roomSettings.PluginVersion};
	// SearchRoom's random join filters on these keys, so the map, and below it the developer mark,
	// must be listed for the lobby as well as set on the room.
	options.CustomRoomPropertiesForLobby = {RoomPropertyKeys::MapId};
	// The seed is the low 32 bits of the local clock's ticks, as a signed value.
	const auto seed = static_cast<int32_t>(static_cast<uint32_t>(clock.LocalNow().Ticks()));
	// The phase has to start as Lobby, because StartRoom changes it only from that value.
	options.CustomRoomProperties = {{RoomPropertyKeys::MapId, mapId},
	                                {RoomPropertyKeys::BotsEnabled, botsEnabled},
	                                {RoomPropertyKeys::MapSeed, seed},
	                                {RoomPropertyKeys::RoomPhase, LobbyPhase}};
	if (isDev)
	{
		options.CustomRoomPropertiesForLobby.emplace_back(RoomPropertyKeys::DevRoom);
		options.CustomRoomProperties[RoomPropertyKeys::DevRoom] = true;
	}
	return client.CreateRoom(isDev ? "Dev#" + GenerateRoomCode() : std::string(), options);
}

bool NetworkManager::StartRoom()
{
	if (!client.IsMasterClient())
	{
		platform::core::Log::Warning("NetworkManager: only the master client starts the room");
		return false;
	}
	// The room is closed and hidden before the phase changes, so it is no longer offered to
	// searching players once the match begins.
	client.SetRoomOpen(false);
	client.SetRoomVisible(false);
	// The second argument is the expected current value, which makes a repeated start of the same
	// room ineffective. True means only that the request went out; the scene changes when the
	// update comes back through OnRoomPropertiesUpdate.
	return client.SetRoomProperties({{RoomPropertyKeys::RoomPhase, GameplayPhase}},
	                                Properties{{RoomPropertyKeys::RoomPhase, LobbyPhase}});
}

std::string NetworkManager::GenerateRoomCode()
{
	std::string code;
	for (int i = 0; i < RoomCodeLength; ++i)
	{
		// The upper bound is exclusive, so 'Z' + 1 is needed for Z to occur.
		code.push_back(static_cast<char>(platform::core::GlobalRandom::Range('A', 'Z' + 1)));
	}
	return code;
}

void NetworkManager::Update(float unscaledDeltaSeconds)
{
	if (!matchmakingRoutine.has_value())
	{
		return;
	}
	// A negative frame time counts as zero, so waits never run backwards. NaN also becomes zero,
	// because std::max returns its first argument when the comparison is false.
	const float deltaSeconds = std::max(0.0f, unscaledDeltaSeconds);
	matchmakingRoutine->StepTime += deltaSeconds;
	// The frame's time is already added, so limits are tested against the time including this
	// frame. A step may end the routine, so nothing after the switch may use matchmakingRoutine.
	switch (matchmakingRoutine->Step)
	{
		case MatchmakingStep::Connecting:
			StepConnecting();
			break;
		case MatchmakingStep::EnteringRoom:
			StepEnteringRoom();
			break;
		case MatchmakingStep::WaitingForPlayers:
			StepWaitingForPlayers(deltaSeconds);
			break;
		case MatchmakingStep::Starting:
			StepStarting();
			break;
		case MatchmakingStep::Disconnecting:
			StepDisconnecting();
			break;
	}
}

std::optional<MatchmakingRoutine> NetworkManager::RunningRoutine() const
{
	return matchmakingRoutine.has_value() ? std::optional(matchmakingRoutine->Kind) : std::nullopt;
}

std::optional<MatchmakingStep> NetworkManager::CurrentStep() const
{
	return matchmakingRoutine.has_value() ? std::optional(matchmakingRoutine->Step) : std::nullopt;
}

void NetworkManager::OnServerException(const ZarnokProtocol::ServerExceptionNotification& notification)
{
	platform::core::Log::Error("<b><color=red>Room plug-in exception:</color></b> " +
	                           notification.exception.value_or(std::string()));
}

bool NetworkManager::RaiseEvent(uint8_t code, std::span<const uint8_t> payload, const SendOptions& options)
{
	platform::room::RaiseEventOptions raise;
	raise.Reliable = true;
	// An explicit actor list wins; Receivers is looked at only when the list is empty.
	if (!options.TargetActors.empty())
	{
		raise.Target = platform::room::TargetGroup::Actors;
		raise.TargetActors = options.TargetActors;
	}
	else
	{
		switch (options.Receivers)
		{
			case ReceiverGroup::Others:
				raise.Target = platform::room::TargetGroup::Others;
				break;
			case ReceiverGroup::All:
				raise.Target = platform::room::TargetGroup::All;
				break;
			case ReceiverGroup::MasterClient:
				raise.Target = platform::room::TargetGroup::MasterClient;
				break;
		}
	}
	return client.RaiseEvent(code, payload, raise);
}

void NetworkManager::OnDisconnected(DisconnectCause cause)
{
	if (!roomPlayers.empty())
	{
		roomPlayers.clear();
		onRoomPlayersUpdate.Raise();
	}
	if (!availableRooms.empty())
	{
		availableRooms.clear();
		onRoomListUpdates.Raise();
	}
	// A disconnect this client asked for is no error. The routine is kept here because Cancel and
	// QuitDevLobby still need StepDisconnecting to finish them.
	if (cause == DisconnectCause::DisconnectByClientLogic || cause == DisconnectCause::ApplicationQuit)
	{
		return;
	}
	LogError(std::string("disconnected: ") + CauseName(cause));
	if (matchmakingRoutine.has_value() && matchmakingRoutine->Kind == MatchmakingRoutine::SetupDevLobby)
	{
		host.ShowLoading(false);
	}
	// Cleared before the box is shown, so its button starts from an idle manager.
	// matchmakingIsRunning is left as it is, since OnConnectionErrorConfirmed decides by it.
	matchmakingRoutine.reset();
	ShowConnectionError();
}

void NetworkManager::OnLeftLobby()
{
	availableRooms.clear();
	onRoomListUpdates.Raise();
}

void NetworkManager::OnRoomListUpdate(std::span<const platform::room::RoomInfo> rooms)
{
	// The update is merged into the map: rooms it does not mention stay listed, and one that was
	// closed, hidden or removed is erased. Erasing an unknown name does nothing.
	for (const platform::room::RoomInfo& room : rooms)
	{
		if (room.IsOpen && room.IsVisible && !room.RemovedFromList)
		{
			availableRooms[room.Name] = room;
		}
		else
		{
			availableRooms.erase(room.Name);
		}
	}
	onRoomListUpdates.Raise();
}

void NetworkManager::OnCreateRoomFailed(int code, const std::string& message)
{
	// A failure arriving in another step belongs to a request nobody waits for any more, and must
	// not end the current routine.
	if (matchmakingRoutine.has_value() && matchmakingRoutine->Step == MatchmakingStep::EnteringRoom)
	{
		Fail("creating a room failed (" + std::to_string(code) + "): " + message);
	}
}

void NetworkManager::OnJoinedRoom()
{
	LogInfo("Joined room '" + client.RoomName() + "'...");
	const std::vector<platform::room::Player>& players = client.Players();
	// Appends instead of replacing, so it relies on OnLeftRoom or OnDisconnected having emptied
	// the list of the previous room.
	roomPlayers.insert(roomPlayers.end(), players.begin(), players.end());
	PublishEquipment();
	onRoomPlayersUpdate.Raise();
}

void NetworkManager::OnJoinRoomFailed(int code, const std::string& message)
{
	if (matchmakingRoutine.has_value() && matchmakingRoutine->Step == MatchmakingStep::EnteringRoom)
	{
		Fail("joining a room failed (" + std::to_string(code) + "): " + message);
	}
}

void NetworkManager::OnJoinRandomFailed(int /*code*/, const std::string& /*message*/)
{
	// Only the random join of the running default search may create its room; a late failure of a stopped
	// routine must not put the client into a room the new routine did not ask for.
	if (!matchmakingIsRunning || !matchmakingRoutine.has_value() ||
	    matchmakingRoutine->Kind != MatchmakingRoutine::Default || !matchmakingRoutine->JoinRandomPending)
	{
		return;
	}
	// Cleared first, so one failed join creates at most one room.
	matchmakingRoutine->JoinRandomPending = false;
	// The creation gets the full JoinTimeLimit for itself. With the default 15 seconds, a join
	// that fails after 10 still leaves 15 for the new room, not 5.
	matchmakingRoutine->StepTime = 0.0f;
	if (!CreateRoom(matchmakingMapId, true, true, false))
	{
		Fail("the room service refused to create a room");
	}
}

void NetworkManager::OnLeftRoom()
{
	// The routine is left alone, because StepConnecting itself leaves an old room on the way to
	// the lobby.
	roomPlayers.clear();
	onRoomPlayersUpdate.Raise();
}

void NetworkManager::OnPlayerEnteredRoom(const platform::room::Player& player)
{
	roomPlayers.push_back(player);
	onRoomPlayersUpdate.Raise();
}

void NetworkManager::OnPlayerLeftRoom(const platform::room::Player& player)
{
	// Matched by actor number, the key that identifies a player within the room; an unknown player
	// removes nothing.
	std::erase_if(roomPlayers,
	              [&player](const platform::room::Player& each) { return each.ActorNumber == player.ActorNumber; });
	onRoomPlayersUpdate.Raise();
}

void NetworkManager::OnRoomPropertiesUpdate(const Properties& changed, int32_t setterActor)
{
	// Seeing the own property in an update proves the room accepted it, so a later refusal is no
	// longer blamed on the equipment.
	if (changed.contains(RoomPropertyKeys::PlayerEquipment(client.LocalActorNumber())))
	{
		equipmentPending = false;
	}
	const std::optional<int32_t> phase = ReadRoomPhase(changed);
	// An empty optional also compares unequal, so an update for which no phase is read ends here
	// too.
	if (phase != GameplayPhase)
	{
		return;
	}
	// The server refuses the change from anyone else; a client does not trust that alone.
	if (setterActor != platform::room::ServerActor && setterActor != client.MasterClientActor())
	{
		platform::core::Log::Warning("NetworkManager: ignored \"rmphs\" set by actor " + std::to_string(setterActor) +
		                             ", who is not the master client");
		return;
	}
	// Every client in the room takes this path, master or not. The routine is not finished here;
	// StepStarting ends it once the gameplay scene is active.
	host.GoToGameplay();
	// Only the master sends the event, so the server does not get one from each player.
	if (client.IsMasterClient())
	{
		channel.SendToServer(ZarnokProtocol::MapLoadEvent{});
	}
}

void NetworkManager::OnOperationRefused(int code, const std::string& message)
{
	// Refusals carry no reference to the request they answer, so the pending flag together with
	// the NotAllowed code is what ties one to the equipment.
	if (!equipmentPending || code != static_cast<int>(platform::room::FailureCode::NotAllowed))
	{
		return;
	}
	// Without its equipment the player would enter the raid unarmed: the search ends here.
	Stop("the room refused the local player's equipment: " + message);
	// Stop is used above instead of Fail so that the player sees this specific message and not the
	// general connection box as well.
	host.ShowConnectionError(host.Localize("matchmakingScreen/equipmentRefused"), message,
	                         [this] { OnConnectionErrorConfirmed(); });
}

void NetworkManager::OnEvent(uint8_t code, std::span<const uint8_t> payload, int32_t senderActor)
{
	channel.OnRoomEventReceived(code, senderActor, payload);
}

void NetworkManager::Begin(MatchmakingRoutine kind, MatchmakingStep firstStep)
{
	// Replaces whatever ran: two routines never run side by side.
	matchmakingRoutine = Routine{kind, firstStep};
	// Runs the first step at once instead of a frame later. When Begin returns, the routine may
	// therefore have moved on or already ended.
	Update(0.0f);
}

void NetworkManager::Finish()
{
	// Touches neither the connection nor matchmakingIsRunning; callers that end a matchmaking
	// clear the flag themselves.
	matchmakingRoutine.reset();
}

void NetworkManager::Fail(const std::string& reason)
{
	Stop(reason);
	ShowConnectionError();
}

void NetworkManager::Stop(const std::string& reason)
{
	LogError(reason);
	equipmentPending = false;
	// Must come before the reset, which discards the kind. Of the routines that connect, only this
	// one has put up the loading window.
	if (matchmakingRoutine.has_value() && matchmakingRoutine->Kind == MatchmakingRoutine::SetupDevLobby)
	{
		host.ShowLoading(false);
	}
	// Reset before disconnecting, so a callback reached from Disconnect finds no routine to act
	// on.
	matchmakingRoutine.reset();
	if (client.State() != ClientState::Disconnected)
	{
		client.Disconnect();
	}
}

void NetworkManager::EnterStep(MatchmakingStep step)
{
	// Needs a running routine. Only the step and its clock change; JoinRandomPending and
	// StartRequested keep their values.
	matchmakingRoutine->Step = step;
	matchmakingRoutine->StepTime = 0.0f;
}

void NetworkManager::StepConnecting()
{
	// The step's clock is not restarted between connecting, leaving an old room and joining the
	// lobby, so one limit covers them all.
	if (matchmakingRoutine->StepTime > ConnectTimeLimit)
	{
		Fail("connecting to the room server timed out");
		return;
	}
	const bool ready = client.IsConnectedAndReady();
	switch (client.State())
	{
		case ClientState::Disconnected:
		{
			if (roomSettings.Servers.empty())
			{
				Fail("no room server is configured");
				return;
			}
			const RoomServerAddress& server = roomSettings.Servers.front();
			// Checked before the narrowing cast below, which would silently wrap: 70000 would
			// become port 4464.
			if (server.Port <= 0 || server.Port > 65535)
			{
				Fail("the room server's port " + std::to_string(server.Port) + " is out of range");
				return;
			}
			platform::room::ConnectSettings settings;
			settings.Address = server.Uri;
			settings.Port = static_cast<uint16_t>(server.Port);
			settings.AppId = RoomAppId;
			settings.AppVersion = roomSettings.ServerVersion;
			settings.NickName = nickName;
			settings.UserId = userId;
			settings.Token = roomToken;
			if (!client.Connect(settings))
			{
				Fail("cannot connect to " + server.Uri);
			}
			return;
		}
		case ClientState::ConnectedToMaster:
			if (ready)
			{
				client.JoinLobby();
			}
			return;
		case ClientState::InRoom:
			// A room of a stopped routine is left before the new one searches.
			if (ready)
			{
				client.LeaveRoom();
			}
			return;
		case ClientState::InLobby:
			if (ready)
			{
				OnInLobby();
			}
			return;
		// The remaining states are transitions; the step waits for them, bounded by the time limit
		// above.
		default:
			return;
	}
}

void NetworkManager::OnInLobby()
{
	switch (matchmakingRoutine->Kind)
	{
		case MatchmakingRoutine::Default:
			SetInfoFromKey("matchmakingScreen/searchingRoom");
			// The step changes before the request is made: failure callbacks are heeded only in
			// EnteringRoom, and SearchRoom may fail and empty the routine, which EnterStep would
			// then dereference.
			EnterStep(MatchmakingStep::EnteringRoom);
			SearchRoom();
			return;
		case MatchmakingRoutine::Tutorial:
			EnterStep(MatchmakingStep::EnteringRoom);
			if (!CreateRoom(CoreTutorialMapId, false, false, false))
			{
				Fail("the room service refused to create the tutorial room");
			}
			return;
		case MatchmakingRoutine::SetupDevLobby:
			host.ShowLoading(false);
			host.ShowDebugMatchmaking(true);
			Finish();
			return;
		// These two begin at Disconnecting and do not pass through the lobby; they are listed to
		// keep the switch complete.
		case MatchmakingRoutine::Cancel:
		case MatchmakingRoutine::QuitDevLobby:
			return;
	}
}

void NetworkManager::SearchRoom()
{
	if (IsFirstRaid(host.TotalMatches(), host.FakeMultiplayerRaidsCount()))
	{
		// First raids skip the random join and create a closed, hidden room with bots. The timer
		// is only set here; it starts to run in WaitingForPlayers.
		searchTimer = static_cast<float>(FTUESearchTimeLimit);
		if (!CreateRoom(FTUEMapId, false, true, false))
		{
			Fail("the room service refused to create a first-raids room");
		}
		return;
	}
	searchTimer = static_cast<float>(DefaultSearchTimeLimit);
	// Developer rooms carry "dev" in the lobby; expecting it absent keeps random joins out of them.
	const Properties expected{{RoomPropertyKeys::MapId, matchmakingMapId}, {RoomPropertyKeys::DevRoom, {}}};
	if (!client.JoinRandomRoom(expected, RoomPlayersMax))
	{
		Fail("the room service refused a random join");
		return;
	}
	matchmakingRoutine->JoinRandomPending = true;
}

void NetworkManager::StepEnteringRoom()
{
	// Tested before the time limit, so a room entered in the very frame the limit passes still
	// counts.
	if (client.InRoom())
	{
		if (matchmakingRoutine->Kind == MatchmakingRoutine::Tutorial)
		{
			EnterStep(MatchmakingStep::Starting);
			StepStarting();
			return;
		}
		SetInfoFromKey("matchmakingScreen/waitingPlayers");
		EnterStep(MatchmakingStep::WaitingForPlayers);
		// Zero, because this frame's time was spent entering the room and must not shorten the
		// wait for players.
		StepWaitingForPlayers(0.0f);
		return;
	}
	if (matchmakingRoutine->StepTime > JoinTimeLimit)
	{
		Fail("no room was joined in time");
	}
}

void NetworkManager::StepWaitingForPlayers(float deltaSeconds)
{
	// Evaluated before and after the subtraction, so the frame that uses up the timer also starts
	// the game. With 0.01 s left and a frame of 0.016 s the timer ends at -0.006, so SearchTimer
	// can be slightly negative. A full room stops the countdown.
	const auto waiting = [this] { return searchTimer > 0.0f && roomPlayers.size() < RoomPlayersMax; };
	if (waiting())
	{
		searchTimer -= deltaSeconds;
	}
	if (!waiting())
	{
		SetInfoFromKey("matchmakingScreen/startingGame");
		EnterStep(MatchmakingStep::Starting);
		StepStarting();
	}
}

void NetworkManager::StepStarting()
{
	// Tested first and on every client, since this is how the routine ends successfully for those
	// who are not master too.
	if (host.IsGameplaySceneActive())
	{
		SetMatchmakingIsRunning(false);
		Finish();
		return;
	}
	// Tested every frame: a client that became master after its own wait ended starts the room, so a master who
	// left does not stall the others.
	if (!client.InRoom() || !client.IsMasterClient() || matchmakingRoutine->StartRequested ||
	    ReadRoomPhase(client.RoomProperties()) == GameplayPhase)
	{
		return;
	}
	if (!EveryPlayerHasEquipment())
	{
		// StepTime counts from the end of this client's own wait, not from when it became master,
		// so one that takes over after the limit starts the room without further delay.
		if (matchmakingRoutine->StepTime < EquipmentWaitLimit)
		{
			return;
		}
		platform::core::Log::Warning("NetworkManager: starting although a player's equipment is missing");
	}
	// A refused request leaves the flag false, so the next frame tries again; a sent one is not
	// repeated by this routine.
	matchmakingRoutine->StartRequested = StartRoom();
}

void NetworkManager::StepDisconnecting()
{
	if (client.IsConnectedAndReady())
	{
		return;
	}
	host.ShowLoading(false);
	// Only Cancel and QuitDevLobby reach this step, so the other branch is the developer lobby.
	if (matchmakingRoutine->Kind == MatchmakingRoutine::Cancel)
	{
		SetMatchmakingIsRunning(false);
	}
	else
	{
		host.ShowDebugMatchmaking(false);
	}
	Finish();
}

bool NetworkManager::EveryPlayerHasEquipment() const
{
	const Properties& properties = client.RoomProperties();
	return std::ranges::all_of(
		client.Players(),
		[&properties](const platform::room::Player& player)
		{
			const auto found = properties.find(RoomPropertyKeys::PlayerEquipment(player.ActorNumber));
			// A property of another type counts as missing, but the bytes are not decoded here. An
			// empty player list passes.
			return found != properties.end() && std::holds_alternative<std::vector<uint8_t>>(found->second);
		});
}

void NetworkManager::PublishEquipment()
{
	std::vector<ZarnokProtocol::StorageItemData> equipment = host.LocalPlayerEquipment();
	if (equipment.size() != EquipmentRecordCount)
	{
		LogError("the local player's equipment has " + std::to_string(equipment.size()) + " records, not 4");
		// Forces the expected count: a fifth record is dropped, and a list of three gets one
		// default record appended.
		equipment.resize(EquipmentRecordCount);
	}
	// The key contains the actor number, so players do not overwrite each other. No expected value
	// is given, so the write is unconditional. If the request cannot be sent, nothing is pending
	// and no refusal is watched for.
	equipmentPending = client.SetRoomProperties(
		{{RoomPropertyKeys::PlayerEquipment(client.LocalActorNumber()), PropertyValue(Wire::Encode(equipment))}},
		std::nullopt);
}

void NetworkManager::ShowConnectionError()
{
	// The button's callback captures this, so the manager must still exist when the player
	// confirms.
	host.ShowConnectionError(host.Localize("connection_error"), host.Localize("check_your_connection"),
	                         [this] { OnConnectionErrorConfirmed(); });
}

void NetworkManager::OnConnectionErrorConfirmed()
{
	// Still true after a failed search or tutorial start, so the player returns through the cancel
	// routine, which clears it. Once StepStarting has cleared it, a lost connection means leaving
	// the raid itself.
	if (matchmakingIsRunning)
	{
		CancelDefaultMatchmaking();
	}
	else if (host.TutorialPassedGameplay())
	{
		host.GoToMeta();
	}
	else
	{
		host.ReloadGameplayTutorial();
	}
}

void NetworkManager::SetMatchmakingIsRunning(bool value)
{
	if (matchmakingIsRunning == value)
	{
		return;
	}
	// Stored before the event is raised, so a listener that reads MatchmakingIsRunning sees the
	// new value.
	matchmakingIsRunning = value;
	onMatchmakingRunStatusChanged.Raise(value);
}

void NetworkManager::SetMatchmakingInfo(const std::string& text)
{
	if (matchmakingInfo == text)
	{
		return;
	}
	matchmakingInfo = text;
	onMatchmakingInfoChanged.Raise(matchmakingInfo);
}

void NetworkManager::SetInfoFromKey(const char* key)
{
	SetMatchmakingInfo(host.Localize(key));
}

// Runs once, from the constructor, ahead of the first subscription. A new match event type is
// registered here.
void NetworkManager::RegisterEventProcessors()
{
	using namespace ZarnokProtocol;
	channel.RegisterEventProcessor<ServerExceptionNotification>();
	channel.RegisterEventProcessor<DamageOrder>();
	channel.RegisterEventProcessor<DamageRequest>();
	channel.RegisterEventProcessor<ItemsTransferRequest>();
	channel.RegisterEventProcessor<ItemsTransferNotification>();
	channel.RegisterEventProcessor<CreateBagRequest>();
	channel.RegisterEventProcessor<CreateBagNotification>();
	channel.RegisterEventProcessor<MapLoadedReport>();
	channel.RegisterEventProcessor<MapLoadEvent>();
	channel.RegisterEventProcessor<MonsterScreamEvent>();
	channel.RegisterEventProcessor<NoiseTriggerEvent>();
	channel.RegisterEventProcessor<ObjectiveCaptureNotification>();
	channel.RegisterEventProcessor<ObjectiveEnterOrder>();
	channel.RegisterEventProcessor<ObjectiveExitOrder>();
	channel.RegisterEventProcessor<LootContainerEvent>();
	channel.RegisterEventProcessor<MonsterInfoEvent>();
	channel.RegisterEventProcessor<MonsterSpawnEvent>();
	channel.RegisterEventProcessor<PlayerSpawnEvent>();
	channel.RegisterEventProcessor<PlayerDespawnEvent>();
	channel.RegisterEventProcessor<HealOrder>();
	channel.RegisterEventProcessor<HealRequest>();
	channel.RegisterEventProcessor<PlayerRespawnRequest>();
	channel.RegisterEventProcessor<UnitAmmoPickUpEventData>();
	channel.RegisterEventProcessor<LootContainerAmmoTakenEvent>();
	// The authority may send the start before the gameplay scene has subscribed: keep it for the subscriber.
	channel.RegisterBufferedEventProcessor<StartMatchEvent>();
	channel.RegisterEventProcessor<LootContainerAidKitsTakenEvent>();
	channel.RegisterEventProcessor<UnitEquipmentEvent>();
	channel.RegisterEventProcessor<LootContainerCurrencyHardTakenEvent>();
}

} // namespace Zarnok::Networking
