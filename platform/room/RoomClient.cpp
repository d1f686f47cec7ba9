/*
 * Runs the client end of the room protocol over ENet as a state machine. Requests such as JoinRoom
 * check the state, encode a message and Send it. Answers arrive in Service, which passes packets
 * to OnMessage; that updates the local copy of the room and raises callbacks on the registered
 * targets. Setters for properties, flags and the master client change nothing locally until the
 * server's message comes back. SerializeViews streams the views this client controls, separately
 * from Service. Connect comes first, and Service must then be called regularly, by hand or through
 * AttachToFrameLoop.
 */
#include "platform/room/RoomClient.h"

#include "platform/core/FrameLoop.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/room/Protocol.h"
#include "platform/room/internal/ByteCodec.h"
#include "platform/room/internal/EnetSettings.h"

#include <enet/enet.h>

#include <algorithm>
#include <chrono>

namespace platform::room
{
namespace
{

using internal::ByteReader;
using internal::ByteWriter;

constexpr int MaxEventsPerService = 4096;
constexpr uint32_t PingIntervalMs = 2000;

const core::NamedLogger& Logger()
{
	static const core::NamedLogger logger = core::Log::Named("RoomClient");
	return logger;
}

/// View data of one view: u16 count x bytes, in observer write order.
void WriteViewValues(ByteWriter& writer, const ViewStream& stream)
{
	// The written count is capped like the loop below, so the two agree even when observers sent
	// more values than the limit; the surplus is left out.
	writer.U16(static_cast<uint16_t>(std::min<std::size_t>(stream.Values().size(), internal::MaxListCount)));
	for (std::size_t index = 0; index < stream.Values().size() && index < internal::MaxListCount; ++index)
	{
		writer.Bytes(stream.Values()[index]);
	}
}

// Returns nothing at all, not a partial list, unless the data decodes to its end. Observers are
// still called then, with a stream whose reads are empty.
std::vector<std::vector<uint8_t>> ReadViewValues(std::span<const uint8_t> data)
{
	ByteReader reader(data);
	const std::size_t count = reader.Count(internal::MaxListCount);
	std::vector<std::vector<uint8_t>> values;
	values.reserve(count);
	for (std::size_t index = 0; index < count && reader.Ok(); ++index)
	{
		values.push_back(reader.Bytes());
	}
	if (!reader.Done())
	{
		return {};
	}
	return values;
}

} // namespace

RoomClient::RoomClient() = default;

// The frame hooks go first because they capture this. Views can outlive the client, so each loses
// its pointer here; otherwise ~NetworkView would call into a destroyed object. The server is told
// at once with enet_peer_disconnect_now, which raises no event.
RoomClient::~RoomClient()
{
	DetachFromFrameLoop();
	for (auto& [id, view] : views)
	{
		view->client = nullptr;
		view->controllerActor = 0;
	}
	if (host != nullptr)
	{
		if (peer != nullptr)
		{
			enet_peer_disconnect_now(peer, 0);
		}
		enet_host_destroy(host);
	}
}

// Only starts the connection: success means that an attempt is under way, and OnConnected follows
// once the server's Welcome arrives. Each failure returns before state changes, so the caller can
// simply try again.
bool RoomClient::Connect(const ConnectSettings& connectSettings)
{
	if (!Require(state == ClientState::Disconnected, "Connect"))
	{
		return false;
	}
	if (!internal::EnsureEnetInitialised())
	{
		Logger().Error("ENet could not be initialised");
		return false;
	}
	ENetAddress address{};
	if (enet_address_set_host(&address, connectSettings.Address.c_str()) != 0)
	{
		Logger().Error("cannot resolve " + connectSettings.Address);
		return false;
	}
	address.port = connectSettings.Port;
	// The host survives a disconnect and is reused by the next Connect. It has no listening
	// address, a single peer slot and no bandwidth limit in either direction.
	if (host == nullptr)
	{
		host = enet_host_create(nullptr, 1, ChannelCount, 0, 0);
		if (host == nullptr)
		{
			Logger().Error("cannot create a client host");
			return false;
		}
		internal::ApplyHostSettings(host);
	}
	peer = enet_host_connect(host, &address, ChannelCount, 0);
	if (peer == nullptr)
	{
		Logger().Error("no free peer to connect with");
		return false;
	}
	internal::ApplyPeerSettings(peer);
	// Kept because the hello that carries them can only be sent once ENet reports the connection.
	settings = connectSettings;
	state = ClientState::Connecting;
	disconnectRequested = false;
	authenticationFailed = false;
	hasClock = false;
	return true;
}

// On a live connection ENet still has to report the disconnect, so state stays as it is until
// Service handles that event. Repeated calls do nothing.
void RoomClient::Disconnect()
{
	if (peer == nullptr || disconnectRequested)
	{
		return;
	}
	disconnectRequested = true;
	if (peer->state == ENET_PEER_STATE_CONNECTED)
	{
		enet_peer_disconnect(peer, 0);
		return;
	}
	// ENet drops a peer that is still connecting without an event; the next Service reports it.
	enet_peer_reset(peer);
	peer = nullptr;
	// Callbacks may run only inside Service, so OnDisconnected is put off to it. Until then state
	// is still Connecting and a new Connect is refused.
	droppedWhileConnecting = true;
}

void RoomClient::AttachToFrameLoop()
{
	// Zero marks a detached client; both hooks are added and removed together, so testing one is
	// enough.
	if (networkHook != 0)
	{
		return;
	}
	networkHook = core::FrameLoop::AddPhaseHook(core::FramePhase::Network, [this] { Service(); });
	serializationHook = core::FrameLoop::AddPhaseHook(core::FramePhase::NetworkSerialization, [this]
	                                                  { SerializeViews(core::Time::RealtimeSinceStartupAsDouble()); });
}

void RoomClient::DetachFromFrameLoop()
{
	if (networkHook != 0)
	{
		core::FrameLoop::RemovePhaseHook(networkHook);
		core::FrameLoop::RemovePhaseHook(serializationHook);
		networkHook = 0;
		serializationHook = 0;
	}
}

bool RoomClient::IsConnectedAndReady() const
{
	return state != ClientState::Disconnected && state != ClientState::Connecting && !disconnectRequested;
}

// Wraps to zero about every 49.7 days (2^32 ms). Intervals are taken by unsigned subtraction,
// which stays right across the wrap: 5 - 4294967290 gives 11.
uint32_t RoomClient::LocalMs() const
{
	return static_cast<uint32_t>(
		std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
			.count());
}

bool RoomClient::Require(bool condition, const char* operation) const
{
	if (!condition)
	{
		Logger().Error(std::string(operation) + " is not possible in the current client state");
	}
	return condition;
}

// Calls the targets in the order they were added. The index and the fresh size() keep the loop
// valid when a callback adds a target, which is then called in this same raise. The counter allows
// for nested raises.
template <typename Call>
void RoomClient::Raise(Call&& call)
{
	// Targets removed during the raise are nulled here and compacted once the outermost raise ends.
	++raising;
	for (std::size_t index = 0; index < targets.size(); ++index)
	{
		if (targets[index] != nullptr)
		{
			call(*targets[index]);
		}
	}
	if (--raising == 0)
	{
		std::erase(targets, nullptr);
	}
}

void RoomClient::AddCallbackTarget(IRoomCallbacks& target)
{
	if (std::find(targets.begin(), targets.end(), &target) == targets.end())
	{
		targets.push_back(&target);
	}
}

void RoomClient::RemoveCallbackTarget(IRoomCallbacks& target)
{
	const auto found = std::find(targets.begin(), targets.end(), &target);
	if (found == targets.end())
	{
		return;
	}
	// Erasing during a raise would shift later targets down and make the loop skip one.
	if (raising > 0)
	{
		*found = nullptr;
	}
	else
	{
		targets.erase(found);
	}
}

// Reliable and unreliable messages use different channels, so view data does not wait behind a
// lost control message. Callers change state only after a true result.
bool RoomClient::Send(ByteWriter& writer, bool reliable)
{
	if (peer == nullptr || !writer.Ok())
	{
		Logger().Error("message not sent: not connected or a field is above its limit");
		return false;
	}
	const auto& bytes = writer.Buffer();
	ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
	if (enet_peer_send(peer, reliable ? ReliableChannel : UnreliableChannel, packet) != 0)
	{
		// ENet takes over the packet only when the send succeeds; after a failure it still belongs
		// to the caller.
		enet_packet_destroy(packet);
		return false;
	}
	return true;
}

void RoomClient::Service()
{
	if (droppedWhileConnecting)
	{
		// Cleared first, because OnDisconnected may start a new connection and drop it again,
		// which sets the flag anew.
		droppedWhileConnecting = false;
		EndConnection(DisconnectCause::DisconnectByClientLogic);
	}
	if (host == nullptr)
	{
		return;
	}
	ENetEvent event;
	// The zero timeout makes ENet return at once when nothing is waiting, and the cap keeps a
	// flood of packets from holding up the frame.
	for (int handled = 0; handled < MaxEventsPerService && host != nullptr && enet_host_service(host, &event, 0) > 0;
	     ++handled)
	{
		switch (event.type)
		{
			case ENET_EVENT_TYPE_CONNECT:
			{
				ByteWriter hello = BeginMessage(MessageKind::Hello);
				hello.String(settings.AppId);
				hello.String(settings.AppVersion);
				hello.String(settings.NickName);
				hello.String(settings.UserId);
				hello.Bytes(settings.Token);
				Send(hello, true);
				break;
			}
			case ENET_EVENT_TYPE_DISCONNECT:
				// The first match wins: a disconnect asked for locally outranks a refused
				// authentication, and losing the peer before Welcome counts as unreachable. Any
				// other loss is reported as ClientTimeout.
				EndConnection(disconnectRequested                ? DisconnectCause::DisconnectByClientLogic
				              : authenticationFailed             ? DisconnectCause::CustomAuthenticationFailed
				              : state == ClientState::Connecting ? DisconnectCause::ServerUnreachable
				                                                 : DisconnectCause::ClientTimeout);
				break;
			case ENET_EVENT_TYPE_RECEIVE:
				// The span points into the packet, so nothing that OnMessage hands out as a view
				// may be kept past the next line.
				OnMessage({event.packet->data, event.packet->dataLength});
				enet_packet_destroy(event.packet);
				break;
			default:
				break;
		}
	}
	// Pings begin once Welcome has set the clock and then go out at least 2000 ms apart; each Pong
	// refreshes the clock offset.
	if (host != nullptr && hasClock && LocalMs() - lastPingMs >= PingIntervalMs)
	{
		lastPingMs = LocalMs();
		ByteWriter ping = BeginMessage(MessageKind::Ping);
		ping.U32(lastPingMs);
		Send(ping, true);
	}
	if (host != nullptr)
	{
		enet_host_flush(host);
	}
}

void RoomClient::EndConnection(DisconnectCause cause)
{
	const bool wasInRoom = state == ClientState::InRoom;
	peer = nullptr;
	// Changed before the callbacks, because a target may call Connect from OnDisconnected and
	// Connect is refused in any other state.
	state = ClientState::Disconnected;
	disconnectRequested = false;
	authenticationFailed = false;
	hasClock = false;
	if (wasInRoom)
	{
		ClearRoom();
	}
	roomList.clear();
	Raise([cause](IRoomCallbacks& target) { target.OnDisconnected(cause); });
}

// Decodes one packet and acts on it. Each case sets ok to tell whether the message was acceptable,
// and the shared check at the end logs those that were not.
void RoomClient::OnMessage(std::span<const uint8_t> data)
{
	ByteReader reader(data);
	const auto kind = ReadMessageHeader(reader);
	if (!kind.has_value())
	{
		Logger().Warning("dropped a message of another protocol version");
		return;
	}
	bool ok = true;
	switch (*kind)
	{
		case MessageKind::Welcome:
		{
			const uint32_t serverMs = reader.U32();
			ok = reader.Done() && state == ClientState::Connecting;
			if (ok)
			{
				// Both times are the local now, so the round trip counts as nearly zero and the
				// clock starts at the server's own time; later pongs refine it. It comes before
				// the callbacks so that they already have a clock.
				OnPong(LocalMs(), serverMs);
				state = ClientState::ConnectedToMaster;
				Raise([](IRoomCallbacks& target) { target.OnConnected(); });
				Raise([](IRoomCallbacks& target) { target.OnConnectedToMaster(); });
			}
			break;
		}
		case MessageKind::AuthenticationFailed:
		{
			const std::string reason = reader.String();
			ok = reader.Done() && state == ClientState::Connecting;
			if (ok)
			{
				authenticationFailed = true;
				Logger().Error("the room server refused the authentication: " + reason);
				Raise([&reason](IRoomCallbacks& target) { target.OnCustomAuthenticationFailed(reason); });
			}
			break;
		}
		case MessageKind::Pong:
		{
			const uint32_t clientMs = reader.U32();
			const uint32_t serverMs = reader.U32();
			ok = reader.Done();
			if (ok)
			{
				OnPong(clientMs, serverMs);
			}
			break;
		}
		case MessageKind::LobbyJoined:
			ok = reader.Done() && state == ClientState::JoiningLobby;
			if (ok)
			{
				state = ClientState::InLobby;
				Raise([](IRoomCallbacks& target) { target.OnJoinedLobby(); });
			}
			break;
		case MessageKind::LobbyLeft:
			ok = reader.Done();
			if (ok)
			{
				roomList.clear();
				if (state == ClientState::InLobby)
				{
					state = ClientState::ConnectedToMaster;
				}
				Raise([](IRoomCallbacks& target) { target.OnLeftLobby(); });
			}
			break;
		case MessageKind::RoomList:
			HandleRoomList(reader);
			ok = reader.Done();
			break;
		case MessageKind::JoinedRoom:
			ok = state == ClientState::Joining;
			if (ok)
			{
				HandleJoined(reader);
				// HandleJoined returns nothing; reaching InRoom is the sign that the message
				// decoded fully.
				ok = state == ClientState::InRoom;
			}
			break;
		case MessageKind::OperationFailed:
			HandleFailure(reader);
			ok = reader.Done();
			break;
		case MessageKind::LeftRoom:
			ok = reader.Done() && state == ClientState::Leaving;
			if (ok)
			{
				ClearRoom();
				state = ClientState::ConnectedToMaster;
				Raise([](IRoomCallbacks& target) { target.OnLeftRoom(); });
			}
			break;
		default:
			ok = state == ClientState::InRoom && HandleRoomMessage(static_cast<int>(*kind), reader);
			break;
	}
	// Room traffic still in flight while leaving is expected and dropped quietly.
	if (!ok && state != ClientState::Leaving)
	{
		Logger().Warning("dropped a malformed or unexpected message of kind " +
		                 std::to_string(static_cast<int>(*kind)));
	}
}

// Collects all entries before touching roomList, so a message that breaks off halfway changes
// nothing. Lists that arrive outside the lobby are read and dropped without a warning.
void RoomClient::HandleRoomList(ByteReader& reader)
{
	const std::size_t count = reader.Count(internal::MaxListCount);
	std::vector<RoomInfo> changed;
	changed.reserve(count);
	for (std::size_t index = 0; index < count && reader.Ok(); ++index)
	{
		RoomInfo info;
		info.Name = reader.String();
		info.IsOpen = reader.Bool();
		info.IsVisible = reader.Bool();
		info.RemovedFromList = reader.Bool();
		info.PlayerCount = reader.U8();
		info.MaxPlayers = reader.U8();
		info.CustomProperties = reader.Props();
		changed.push_back(std::move(info));
	}
	if (!reader.Done() || state != ClientState::InLobby)
	{
		return;
	}
	for (const RoomInfo& info : changed)
	{
		if (info.RemovedFromList)
		{
			roomList.erase(info.Name);
		}
		else
		{
			roomList[info.Name] = info;
		}
	}
	Raise([&changed](IRoomCallbacks& target) { target.OnRoomListUpdate(changed); });
}

void RoomClient::HandleJoined(ByteReader& reader)
{
	const bool created = reader.Bool();
	std::string name = reader.String();
	const int maxPlayers = reader.U8();
	const bool isOpen = reader.Bool();
	const bool isVisible = reader.Bool();
	const int32_t actor = reader.I32();
	const int32_t master = reader.I32();
	Properties props = reader.Props();
	const std::size_t count = reader.Count(internal::MaxListCount);
	std::vector<Player> joinedPlayers;
	for (std::size_t index = 0; index < count && reader.Ok(); ++index)
	{
		joinedPlayers.push_back(ReadPlayer(reader));
	}
	// Up to here only locals were filled, so a malformed message leaves every member as it was.
	if (!reader.Done())
	{
		return;
	}
	roomName = std::move(name);
	roomMaxPlayers = maxPlayers;
	roomOpen = isOpen;
	roomVisible = isVisible;
	roomProperties = std::move(props);
	players = std::move(joinedPlayers);
	localActor = actor;
	masterActor = master;
	nextViewNumber = 1;
	for (Player& player : players)
	{
		player.IsLocal = player.ActorNumber == localActor;
		player.IsMasterClient = player.ActorNumber == masterActor;
	}
	// Must precede UpdateControllers, which hands out controllers only while InRoom() holds; the
	// callbacks then find views, players and room data ready.
	state = ClientState::InRoom;
	roomList.clear();
	UpdateControllers();
	if (created)
	{
		Raise([](IRoomCallbacks& target) { target.OnCreatedRoom(); });
	}
	Raise([](IRoomCallbacks& target) { target.OnJoinedRoom(); });
}

void RoomClient::HandleFailure(ByteReader& reader)
{
	const auto operation = static_cast<MessageKind>(reader.U8());
	const int code = reader.U8();
	const std::string message = reader.String();
	if (!reader.Done())
	{
		return;
	}
	const bool joinFailure = operation == MessageKind::CreateRoom || operation == MessageKind::JoinRoom ||
	                         operation == MessageKind::JoinRandom;
	// A refused join returns to where it began, the lobby or the master server. This happens
	// before the callback, which may therefore try again at once.
	if (joinFailure && state == ClientState::Joining)
	{
		state = stateBeforeJoin;
	}
	switch (operation)
	{
		case MessageKind::CreateRoom:
			Raise([&](IRoomCallbacks& target) { target.OnCreateRoomFailed(code, message); });
			break;
		case MessageKind::JoinRoom:
			Raise([&](IRoomCallbacks& target) { target.OnJoinRoomFailed(code, message); });
			break;
		case MessageKind::JoinRandom:
			Raise([&](IRoomCallbacks& target) { target.OnJoinRandomFailed(code, message); });
			break;
		default:
			Logger().Warning("server refused an operation: " + message);
			Raise([&](IRoomCallbacks& target) { target.OnOperationRefused(code, message); });
			break;
	}
}

// Handles the messages that make sense only inside a room. False means malformed or not matching
// the known players, and OnMessage logs it; remote calls and view data log their own problems and
// therefore return true.
bool RoomClient::HandleRoomMessage(int kind, ByteReader& reader)
{
	switch (static_cast<MessageKind>(kind))
	{
		case MessageKind::PlayerEntered:
		{
			Player player = ReadPlayer(reader);
			// A second entry for a known actor number is refused, because lookups by actor stop at
			// the first match.
			if (!reader.Done() || FindPlayer(player.ActorNumber) != nullptr)
			{
				return false;
			}
			players.push_back(std::move(player));
			UpdateControllers();
			const Player entered = players.back();
			Raise([&entered](IRoomCallbacks& target) { target.OnPlayerEnteredRoom(entered); });
			return true;
		}
		case MessageKind::PlayerLeft:
		{
			const int32_t actor = reader.I32();
			const auto found = std::find_if(players.begin(), players.end(),
			                                [actor](const Player& player) { return player.ActorNumber == actor; });
			if (!reader.Done() || found == players.end())
			{
				return false;
			}
			const Player left = *found;
			players.erase(found);
			// Targets hear of the departure before control moves: during OnPlayerLeftRoom the
			// leaver's views still name the leaver as controller, and UpdateControllers then
			// passes them to the master client.
			Raise([&left](IRoomCallbacks& target) { target.OnPlayerLeftRoom(left); });
			UpdateControllers();
			return true;
		}
		case MessageKind::MasterSwitched:
		{
			const int32_t actor = reader.I32();
			if (!reader.Done() || FindPlayer(actor) == nullptr)
			{
				return false;
			}
			masterActor = actor;
			for (Player& player : players)
			{
				player.IsMasterClient = player.ActorNumber == masterActor;
			}
			UpdateControllers();
			const Player master = *FindPlayer(actor);
			Raise([&master](IRoomCallbacks& target) { target.OnMasterClientSwitched(master); });
			return true;
		}
		case MessageKind::RoomPropsChanged:
		{
			const int32_t setter = reader.I32();
			const Properties changes = reader.Props();
			if (!reader.Done())
			{
				return false;
			}
			ApplyPropertyChanges(roomProperties, changes);
			Raise([&](IRoomCallbacks& target) { target.OnRoomPropertiesUpdate(changes, setter); });
			return true;
		}
		case MessageKind::PlayerPropsChanged:
		{
			const int32_t targetActor = reader.I32();
			const int32_t setter = reader.I32();
			const Properties changes = reader.Props();
			auto found =
				std::find_if(players.begin(), players.end(),
			                 [targetActor](const Player& player) { return player.ActorNumber == targetActor; });
			if (!reader.Done() || found == players.end())
			{
				return false;
			}
			ApplyPropertyChanges(found->CustomProperties, changes);
			const Player changed = *found;
			Raise([&](IRoomCallbacks& target) { target.OnPlayerPropertiesUpdate(changed, changes, setter); });
			return true;
		}
		case MessageKind::RoomFlagsChanged:
		{
			const bool isOpen = reader.Bool();
			const bool isVisible = reader.Bool();
			if (!reader.Done())
			{
				return false;
			}
			roomOpen = isOpen;
			roomVisible = isVisible;
			return true;
		}
		case MessageKind::Event:
		{
			const uint8_t code = reader.U8();
			const int32_t sender = reader.I32();
			reader.U32(); // relay time; events carry no message info
			const auto payload = reader.BytesView();
			if (!reader.Done())
			{
				return false;
			}
			if (code > MaxEventCode)
			{
				return true; // service codes are not the game's
			}
			Raise([&](IRoomCallbacks& target) { target.OnEvent(code, payload, sender); });
			return true;
		}
		case MessageKind::RpcCall:
			HandleRpc(reader);
			return true;
		case MessageKind::ViewData:
			HandleViewData(reader);
			return true;
		default:
			return false;
	}
}

void RoomClient::HandleRpc(ByteReader& reader)
{
	const int32_t viewId = reader.I32();
	const std::string method = reader.String();
	const int32_t sender = reader.I32();
	const auto timestamp = static_cast<int32_t>(reader.U32());
	const auto argumentBytes = reader.BytesView();
	// The arguments are an encoding of their own inside one bytes field, so both readers have to
	// end cleanly before a handler runs.
	ByteReader argumentReader(argumentBytes);
	const std::vector<RpcArgument> arguments = ReadRpcArguments(argumentReader);
	if (!reader.Done() || !argumentReader.Done())
	{
		Logger().Warning("dropped a malformed remote call");
		return;
	}
	const auto found = views.find(viewId);
	if (found == views.end() || !found->second->InvokeRpc(method, arguments, InfoFor(sender, timestamp)))
	{
		Logger().Error("dropped remote call '" + method + "' on view " + std::to_string(viewId) +
		               ": no view or no handler of that name");
	}
}

void RoomClient::HandleViewData(ByteReader& reader)
{
	const int32_t sender = reader.I32();
	const auto timestamp = static_cast<int32_t>(reader.U32());
	const std::size_t count = reader.Count(internal::MaxListCount);
	std::vector<std::pair<int32_t, std::span<const uint8_t>>> entries;
	entries.reserve(count);
	for (std::size_t index = 0; index < count && reader.Ok(); ++index)
	{
		const int32_t viewId = reader.I32();
		entries.emplace_back(viewId, reader.BytesView());
	}
	if (!reader.Done())
	{
		Logger().Warning("dropped malformed view data");
		return;
	}
	const MessageInfo info = InfoFor(sender, timestamp);
	for (const auto& [viewId, data] : entries)
	{
		const auto found = views.find(viewId);
		// Skips views unknown here and those under local control, whose state must not be
		// overwritten by data sent before control moved.
		if (found == views.end() || found->second->IsMine())
		{
			continue;
		}
		ViewStream stream(ReadViewValues(data));
		// The observers of a view share one stream, so they have to read in the order and number
		// in which the sender's observers wrote.
		for (IViewObserver* observer : found->second->Observers())
		{
			observer->OnSerializeView(stream, info);
		}
	}
}

const Player* RoomClient::FindPlayer(int32_t actor) const
{
	const auto found = std::find_if(players.begin(), players.end(),
	                                [actor](const Player& player) { return player.ActorNumber == actor; });
	return found == players.end() ? nullptr : &*found;
}

// Works out each view's controller again after a change of state, players or master. View 2003
// belongs to actor 2, who controls it while listed as a player; otherwise the master client does.
// View 7 has owner 0 and goes straight to the master client.
void RoomClient::UpdateControllers()
{
	for (auto& [id, view] : views)
	{
		const int32_t owner = view->OwnerActor();
		const int32_t controller = InRoom() ? (owner > 0 && FindPlayer(owner) != nullptr ? owner : masterActor) : 0;
		if (controller != view->controllerActor)
		{
			const int32_t previous = view->controllerActor;
			view->controllerActor = controller;
			// A move from or to 0 comes from joining, leaving or registering and is not a
			// handover, so it raises nothing.
			if (view->ControllerChanged && previous != 0 && controller != 0)
			{
				view->ControllerChanged(previous, controller);
			}
		}
	}
}

// State has to be something other than InRoom already, because UpdateControllers then sets every
// controller to 0. Dropping nextSerialization makes the first pass in the next room due at once.
void RoomClient::ClearRoom()
{
	roomName.clear();
	roomProperties.clear();
	players.clear();
	localActor = 0;
	masterActor = 0;
	nextSerialization.reset();
	UpdateControllers();
}

bool RoomClient::JoinLobby()
{
	if (!Require(state == ClientState::ConnectedToMaster, "JoinLobby"))
	{
		return false;
	}
	ByteWriter writer = BeginMessage(MessageKind::JoinLobby);
	if (!Send(writer, true))
	{
		return false;
	}
	// Set only after Send succeeded. While the answer is open this state makes Require refuse
	// further lobby and join requests.
	state = ClientState::JoiningLobby;
	return true;
}

bool RoomClient::LeaveLobby()
{
	if (!Require(state == ClientState::InLobby, "LeaveLobby"))
	{
		return false;
	}
	ByteWriter writer = BeginMessage(MessageKind::LeaveLobby);
	return Send(writer, true);
}

bool RoomClient::CreateRoom(const std::string& name, const RoomOptions& options)
{
	const bool canJoin = state == ClientState::ConnectedToMaster || state == ClientState::InLobby;
	if (!Require(canJoin, "CreateRoom"))
	{
		return false;
	}
	// MaxPlayers has to fit the one byte it is sent in, and 0 is refused. An empty name passes,
	// unlike in JoinRoom.
	if (options.MaxPlayers < 1 || options.MaxPlayers > 255 || name.size() > MaxRoomNameBytes)
	{
		Logger().Error("CreateRoom: max players must be 1..255 and the name at most 64 bytes");
		return false;
	}
	ByteWriter writer = BeginMessage(MessageKind::CreateRoom);
	writer.String(name);
	writer.U8(static_cast<uint8_t>(options.MaxPlayers));
	writer.Bool(options.IsOpen);
	writer.Bool(options.IsVisible);
	writer.Bool(options.PublishUserId);
	WriteStrings(writer, options.Plugins);
	WriteStrings(writer, options.CustomRoomPropertiesForLobby);
	writer.Props(options.CustomRoomProperties);
	if (!Send(writer, true))
	{
		return false;
	}
	// Remembered so that HandleFailure can go back to it when the server refuses.
	stateBeforeJoin = state;
	state = ClientState::Joining;
	return true;
}

bool RoomClient::JoinRandomRoom(const Properties& expected, int maxPlayers)
{
	const bool canJoin = state == ClientState::ConnectedToMaster || state == ClientState::InLobby;
	if (!Require(canJoin && maxPlayers >= 0 && maxPlayers <= 255, "JoinRandomRoom"))
	{
		return false;
	}
	ByteWriter writer = BeginMessage(MessageKind::JoinRandom);
	writer.Props(expected);
	writer.U8(static_cast<uint8_t>(maxPlayers));
	if (!Send(writer, true))
	{
		return false;
	}
	stateBeforeJoin = state;
	state = ClientState::Joining;
	return true;
}

bool RoomClient::JoinRoom(const std::string& name)
{
	const bool canJoin = state == ClientState::ConnectedToMaster || state == ClientState::InLobby;
	if (!Require(canJoin && !name.empty() && name.size() <= MaxRoomNameBytes, "JoinRoom"))
	{
		return false;
	}
	ByteWriter writer = BeginMessage(MessageKind::JoinRoom);
	writer.String(name);
	if (!Send(writer, true))
	{
		return false;
	}
	stateBeforeJoin = state;
	state = ClientState::Joining;
	return true;
}

bool RoomClient::LeaveRoom()
{
	if (!Require(InRoom(), "LeaveRoom"))
	{
		return false;
	}
	ByteWriter writer = BeginMessage(MessageKind::LeaveRoom);
	if (!Send(writer, true))
	{
		return false;
	}
	state = ClientState::Leaving;
	return true;
}

bool RoomClient::SetRoomOpen(bool isOpen)
{
	return SetRoomFlag(RoomFlag::Open, isOpen, "SetRoomOpen");
}

bool RoomClient::SetRoomVisible(bool isVisible)
{
	return SetRoomFlag(RoomFlag::Visible, isVisible, "SetRoomVisible");
}

bool RoomClient::SetRoomFlag(RoomFlag flag, bool value, const char* operation)
{
	if (!Require(InRoom(), operation))
	{
		return false;
	}
	ByteWriter writer = BeginMessage(MessageKind::SetRoomFlags);
	writer.U8(static_cast<uint8_t>(flag));
	writer.Bool(value);
	return Send(writer, true);
}

bool RoomClient::SetRoomProperties(const Properties& changes, const std::optional<Properties>& expected)
{
	if (!Require(InRoom(), "SetRoomProperties"))
	{
		return false;
	}
	ByteWriter writer = BeginMessage(MessageKind::SetRoomProps);
	writer.Props(changes);
	// Tells the server whether the properties after it are a condition. They are written in either
	// case, empty if there are none, so the layout stays fixed.
	writer.Bool(expected.has_value());
	writer.Props(expected.value_or(Properties{}));
	return Send(writer, true);
}

bool RoomClient::SetPlayerProperties(int32_t actor, const Properties& changes,
                                     const std::optional<Properties>& expected)
{
	if (!Require(InRoom() && FindPlayer(actor) != nullptr, "SetPlayerProperties"))
	{
		return false;
	}
	ByteWriter writer = BeginMessage(MessageKind::SetPlayerProps);
	writer.I32(actor);
	writer.Props(changes);
	writer.Bool(expected.has_value());
	writer.Props(expected.value_or(Properties{}));
	return Send(writer, true);
}

bool RoomClient::SetMasterClient(int32_t actor)
{
	// Only the current master can hand the role on, and only to a listed player; masterActor
	// itself waits for MasterSwitched.
	if (!Require(IsMasterClient() && FindPlayer(actor) != nullptr, "SetMasterClient"))
	{
		return false;
	}
	ByteWriter writer = BeginMessage(MessageKind::SetMaster);
	writer.I32(actor);
	return Send(writer, true);
}

bool RoomClient::RaiseEvent(uint8_t code, std::span<const uint8_t> payload, const RaiseEventOptions& options)
{
	if (!Require(InRoom(), "RaiseEvent"))
	{
		return false;
	}
	if (code > MaxEventCode || payload.size() > MaxPayloadBytes)
	{
		Logger().Error("RaiseEvent: code above 199 or payload above 65536 bytes");
		return false;
	}
	ByteWriter writer = BeginMessage(MessageKind::RaiseEvent);
	writer.U8(code);
	writer.U8(static_cast<uint8_t>(options.Target));
	writer.Actors(options.Target == TargetGroup::Actors ? std::span<const int32_t>(options.TargetActors)
	                                                    : std::span<const int32_t>());
	writer.Bytes(payload);
	return Send(writer, options.Reliable);
}

// Gives ids from the local actor's own range, so two actors do not pick the same one: actor 3 gets
// 3001, 3002 and so on up to 3999. Numbers restart with each room joined; 0 means that none is
// left or the client is in no room.
int32_t RoomClient::AllocateViewId()
{
	if (!Require(InRoom() && nextViewNumber < NetworkView::ViewIdsPerActor, "AllocateViewId"))
	{
		return 0;
	}
	return localActor * NetworkView::ViewIdsPerActor + nextViewNumber++;
}

// The client keeps a plain pointer and does not own the view. A view registered outside a room has
// controller 0 until a join.
bool RoomClient::RegisterView(NetworkView& view)
{
	if (view.ViewId() <= 0 || views.contains(view.ViewId()))
	{
		Logger().Error("RegisterView: id " + std::to_string(view.ViewId()) + " is not positive or already taken");
		return false;
	}
	views[view.ViewId()] = &view;
	view.client = this;
	view.controllerActor = 0;
	UpdateControllers();
	return true;
}

void RoomClient::UnregisterView(NetworkView& view)
{
	const auto found = views.find(view.ViewId());
	if (found != views.end() && found->second == &view)
	{
		views.erase(found);
		view.client = nullptr;
		view.controllerActor = 0;
	}
}

// Sends first and, for TargetGroup::All, then runs the handler here at once without waiting for
// the server. A missing local handler is logged, yet the result is true because the message was
// already handed to ENet.
bool RoomClient::Rpc(NetworkView& view, const std::string& method, TargetGroup target, int32_t targetActor,
                     std::span<const RpcArgument> arguments)
{
	const auto found = views.find(view.ViewId());
	if (!Require(InRoom() && found != views.end() && found->second == &view, "Rpc"))
	{
		return false;
	}
	ByteWriter argumentWriter;
	WriteRpcArguments(argumentWriter, arguments);
	if (!argumentWriter.Ok())
	{
		Logger().Error("Rpc: arguments above their limits");
		return false;
	}
	ByteWriter writer = BeginMessage(MessageKind::Rpc);
	writer.I32(view.ViewId());
	writer.String(method);
	writer.U8(static_cast<uint8_t>(target));
	writer.I32(targetActor);
	writer.Bytes(argumentWriter.Buffer());
	if (!Send(writer, true))
	{
		return false;
	}
	if (target == TargetGroup::All && !view.InvokeRpc(method, arguments, InfoFor(localActor, ServerTimestamp())))
	{
		Logger().Error("Rpc: no local handler named '" + method + "'");
	}
	return true;
}

// The rate is held to 1..100 passes a second: 0 gives an interval of 1 s, 20 gives 0.05 s and 500
// gives 0.01 s.
void RoomClient::SetSerializationRate(int passesPerSecond)
{
	serializationInterval = 1.0 / std::clamp(passesPerSecond, 1, 100);
}

// Returns whether a pass was due, not whether anything was sent: a client that controls no
// observed views still gets true.
bool RoomClient::SerializeViews(double nowSeconds)
{
	if (!InRoom())
	{
		return false;
	}
	// A small slack keeps a pass due when frame times and the interval differ only by rounding.
	constexpr double Slack = 1e-6;
	if (nextSerialization.has_value() && nowSeconds + Slack < *nextSerialization)
	{
		return false;
	}
	// Steps from the planned time, not from now, so small delays do not add up: due at 1.00 with
	// an interval of 0.10 and run at 1.03, the next is due at 1.10. After a stall until 1.50, max
	// moves the plan up to 1.50, so the missed passes are not all made up.
	nextSerialization = std::max(nextSerialization.value_or(nowSeconds) + serializationInterval, nowSeconds);
	const MessageInfo info = InfoFor(localActor, ServerTimestamp());
	ByteWriter writer = BeginMessage(MessageKind::ViewSync);
	// The entries go into a buffer of their own because their number has to be written first and
	// is known only after the loop.
	ByteWriter body;
	uint16_t count = 0;
	for (auto& [id, view] : views)
	{
		if (!view->IsMine() || view->Observers().empty() || count == internal::MaxListCount)
		{
			continue;
		}
		ViewStream stream;
		for (IViewObserver* observer : view->Observers())
		{
			observer->OnSerializeView(stream, info);
		}
		ByteWriter values;
		WriteViewValues(values, stream);
		body.I32(id);
		body.Bytes(values.Buffer());
		++count;
	}
	if (count == 0)
	{
		return true;
	}
	writer.U16(count);
	writer.Append(body.Buffer());
	if (!body.Ok())
	{
		// Carries a failure in the body over to the message, which Send then refuses and logs.
		writer.Fail();
	}
	Send(writer, false);
	return true;
}

// Assumes both directions take equally long. A ping sent at 1000 and answered at 1040 with server
// time 5000 has a round trip of 40, so the offset is 5000 + 20 - 1040 = 3980, and the server clock
// now reads 5020.
void RoomClient::OnPong(uint32_t clientMs, uint32_t serverMs)
{
	const uint32_t now = LocalMs();
	const uint32_t roundTrip = now - clientMs;
	clockOffset = serverMs + roundTrip / 2 - now;
	if (!hasClock)
	{
		lastRoomTimestamp = static_cast<int32_t>(serverMs);
		unwrappedRoomMs = static_cast<int64_t>(serverMs);
		lastPingMs = now;
	}
	hasClock = true;
}

int32_t RoomClient::ServerTimestamp() const
{
	return static_cast<int32_t>(LocalMs() + clockOffset);
}

// Turns the 32-bit server clock into seconds by adding up the steps between calls in 64 bits, so
// the total can pass the 32-bit range. Without a clock it repeats the last value.
double RoomClient::RoomTime()
{
	if (!hasClock)
	{
		return lastRoomTime;
	}
	const int32_t now = ServerTimestamp();
	unwrappedRoomMs += TimestampDifference(now, lastRoomTimestamp);
	lastRoomTimestamp = now;
	// A new pong may move the clock offset back; taking the maximum makes the time stand still
	// then and not run backwards.
	lastRoomTime = std::max(lastRoomTime, static_cast<double>(unwrappedRoomMs) / 1000.0);
	return lastRoomTime;
}

// SentServerTime is the room time less the age of the message: at 12.5 s, a timestamp 200 ms old
// gives 12.3.
MessageInfo RoomClient::InfoFor(int32_t sender, int32_t timestamp)
{
	MessageInfo info;
	info.SenderActor = sender;
	info.Timestamp = timestamp;
	info.SentServerTime = RoomTime() - TimestampDifference(ServerTimestamp(), timestamp) / 1000.0;
	return info;
}

} // namespace platform::room
