/*
 * Runs the room server on one ENet host: it accepts peers, reads their messages and keeps lobby,
 * rooms and members up to date. Start must succeed before Service, which is then called
 * repeatedly; each pass drains network events, updates the plug-ins, drops peers that never said
 * hello and flushes. A received message goes through OnReceive to Handle and on to a handler,
 * which changes the state and answers through Send, SendToRoom or Fail. Sessions own the
 * connection state, while rooms refer to sessions by plain pointer, so Leave has to run before a
 * session in a room is destroyed.
 */
#include "servers/room/internal/ServerCore.h"

#include "platform/core/Log.h"
#include "platform/room/internal/EnetSettings.h"
#include "platform/runtime/Clock.h"
#include "servers/room/internal/RoomHost.h"

#include <enet/enet.h>

#include <algorithm>

namespace servers::room::internal
{
namespace
{

using platform::room::FailureCode;
using platform::room::MessageKind;
using platform::room::Properties;
using platform::room::TargetGroup;

// Bounds one Service pass, so that steady traffic cannot keep the plug-in updates and the hello
// timeout from running.
constexpr int MaxEventsPerService = 4096;
constexpr std::size_t MaxMethodNameBytes = 128;

const platform::core::NamedLogger& Logger()
{
	static const platform::core::NamedLogger logger = platform::core::Log::Named("RoomServer");
	return logger;
}

bool TouchesAny(const Properties& changes, const std::vector<std::string>& keys)
{
	return std::any_of(keys.begin(), keys.end(), [&changes](const std::string& key) { return changes.contains(key); });
}

/// Outside text for a log line: at most 64 bytes, anything but printable ASCII as '?'.
std::string Printable(std::string_view text)
{
	std::string shown(text.substr(0, 64));
	std::replace_if(
		shown.begin(), shown.end(), [](char character) { return character < 0x20 || character > 0x7E; }, '?');
	return shown;
}

} // namespace

// The pointer leads into the Members vector, so it must not be kept across a join or a leave. Null
// when no member has that number.
Member* ServerRoom::Find(int32_t actor)
{
	const auto found = std::find_if(Members.begin(), Members.end(),
	                                [actor](const Member& member) { return member.Info.ActorNumber == actor; });
	return found == Members.end() ? nullptr : &*found;
}

// Only these properties leave the room for the lobby, and random joins are matched against them. A
// listed key the room has not set is simply left out.
Properties ServerRoom::LobbyProps() const
{
	Properties visible;
	for (const std::string& key : LobbyKeys)
	{
		if (const auto found = Props.find(key); found != Props.end())
		{
			visible.insert(*found);
		}
	}
	return visible;
}

ServerCore::ServerCore(const RoomServerOptions& serverOptions,
                       const std::map<std::string, RoomPluginFactory>& registeredPlugins)
	: options(serverOptions)
	, plugins(registeredPlugins)
	, systemClock(std::make_unique<platform::runtime::SystemClock>())
{
}

ServerCore::~ServerCore()
{
	// The host is null when Start was never called or failed. The peers are told at once, since no
	// later Service call would send a queued disconnect, and this has to happen before the host
	// that owns them is destroyed.
	if (host != nullptr)
	{
		for (auto& [peer, session] : sessions)
		{
			enet_peer_disconnect_now(peer, 0);
		}
		enet_host_destroy(host);
	}
}

bool ServerCore::Start()
{
	if (!platform::room::internal::EnsureEnetInitialised())
	{
		Logger().Error("ENet could not be initialised");
		return false;
	}
	// 4095 is the most peers an ENet host supports.
	if (options.MaxPeers < 1 || options.MaxPeers > 4095)
	{
		Logger().Error("max peers out of range 1..4095");
		return false;
	}
	if (options.MaxPeersPerAddress < 1 || options.MaxPeersPerAddress > options.MaxPeers)
	{
		Logger().Error("max peers per address out of range 1..max peers");
		return false;
	}
	ENetAddress address{};
	if (enet_address_set_host_ip(&address, options.BindAddress.c_str()) != 0)
	{
		Logger().Error("bad bind address " + options.BindAddress);
		return false;
	}
	address.port = options.Port;
	host = enet_host_create(&address, static_cast<size_t>(options.MaxPeers), platform::room::ChannelCount, 0, 0);
	if (host == nullptr)
	{
		Logger().Error("cannot bind " + options.BindAddress + ":" + std::to_string(options.Port));
		return false;
	}
	// These limits are set on the new host before the first Service call, so they already hold for
	// the first peer.
	platform::room::internal::ApplyHostSettings(host);
	host->duplicatePeers = static_cast<size_t>(options.MaxPeersPerAddress);
	host->maximumPacketSize = platform::room::MaxMessageBytes;
	// Per peer: what ENet buffers of messages not yet handed out.
	host->maximumWaitingData = 4 * platform::room::MaxMessageBytes;
	startTime = std::chrono::steady_clock::now();
	return true;
}

uint16_t ServerCore::Port() const
{
	if (host == nullptr)
	{
		return 0;
	}
	ENetAddress bound{};
	// Asks the socket rather than the options, because with port 0 the system picks the real one.
	if (enet_socket_get_address(host->socket, &bound) != 0)
	{
		return 0;
	}
	return bound.port;
}

// Milliseconds since Start on top of a configured start value, cut to 32 bits. Counted from 0, the
// result turns negative after 2^31 ms, about 24.8 days, so timestamps are to be compared by
// difference rather than by size.
int32_t ServerCore::Now() const
{
	const auto elapsed =
		std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - startTime).count();
	return static_cast<int32_t>(options.ClockStartMs + static_cast<uint32_t>(elapsed));
}

RoomServerStats ServerCore::Stats() const
{
	// The counters run along in stats; the two sizes are filled into the copy at the time of the
	// call.
	RoomServerStats result = stats;
	result.ConnectedPeers = static_cast<int>(sessions.size());
	result.Rooms = static_cast<int>(rooms.size());
	return result;
}

void ServerCore::Service(uint32_t waitMs)
{
	ENetEvent event;
	uint32_t wait = waitMs;
	for (int handled = 0; handled < MaxEventsPerService && enet_host_service(host, &event, wait) > 0; ++handled)
	{
		// Only the first event may be waited for; the rest of the queue is drained without
		// blocking.
		wait = 0;
		switch (event.type)
		{
			case ENET_EVENT_TYPE_CONNECT:
				OnConnect(event.peer);
				break;
			case ENET_EVENT_TYPE_DISCONNECT:
				OnDisconnect(event.peer);
				break;
			case ENET_EVENT_TYPE_RECEIVE:
			{
				// The session may already be gone, but the packet belongs to the receiver either
				// way and is destroyed below. The data span handed to OnReceive is valid only
				// until then.
				const auto found = sessions.find(event.peer);
				if (found != sessions.end())
				{
					const bool reliable = (event.packet->flags & ENET_PACKET_FLAG_RELIABLE) != 0;
					OnReceive(*found->second, {event.packet->data, event.packet->dataLength}, event.channelID,
					          reliable);
				}
				enet_packet_destroy(event.packet);
				break;
			}
			default:
				break;
		}
	}
	// A plug-in may send events or change properties here through its host. Neither adds or
	// removes a room, which would break this loop.
	for (const auto& room : rooms)
	{
		if (room->Plugin)
		{
			room->Plugin->OnUpdate();
		}
	}
	DropUnwelcomedPeers();
	// Sends what the handlers and plug-ins queued now instead of at the next pass.
	enet_host_flush(host);
}

// Walks all peer slots of the host rather than the sessions, so that peers still connecting, which
// have no session yet, are timed as well. With a timeout of 5000 ms, a peer first seen at 0 is
// dropped by the first pass at 5000 or later.
void ServerCore::DropUnwelcomedPeers()
{
	const auto now = std::chrono::steady_clock::now();
	const auto timeout = std::chrono::milliseconds(options.HelloTimeoutMs);
	for (ENetPeer* peer = host->peers; peer < host->peers + host->peerCount; ++peer)
	{
		const auto session = sessions.find(peer);
		const bool welcomed = session != sessions.end() && session->second->HasHello;
		if (peer->state == ENET_PEER_STATE_DISCONNECTED || welcomed)
		{
			unwelcomedSince.erase(peer);
			continue;
		}
		// The first pass that sees a peer only notes the time; try_emplace leaves an earlier time
		// untouched.
		const auto [since, first] = unwelcomedSince.try_emplace(peer, now);
		if (first || now - since->second < timeout)
		{
			continue;
		}
		++stats.PeersTimedOut;
		unwelcomedSince.erase(since);
		// Leave is not needed here: without a hello the session cannot have entered a room.
		if (session != sessions.end())
		{
			sessions.erase(session);
		}
		// Frees the slot at once; ENet reports no disconnect event for it.
		enet_peer_disconnect_now(peer, 0);
	}
}

void ServerCore::OnConnect(ENetPeer* peer)
{
	platform::room::internal::ApplyPeerSettings(peer);
	auto session = std::make_unique<Session>();
	session->Peer = peer;
	sessions.emplace(peer, std::move(session));
}

void ServerCore::OnDisconnect(ENetPeer* peer)
{
	// ENet uses peer slots again, so an old time left here would cut short the next peer's wait.
	unwelcomedSince.erase(peer);
	const auto found = sessions.find(peer);
	if (found == sessions.end())
	{
		return;
	}
	// Must come before the erase, because the room's member entry still points at this session.
	Leave(*found->second);
	sessions.erase(found);
}

void ServerCore::OnReceive(Session& session, std::span<const uint8_t> data, uint8_t channel, bool reliable)
{
	++stats.MessagesReceived;
	Reader reader(data);
	const auto kind = platform::room::ReadMessageHeader(reader);
	// View data is the only message of the unreliable channel besides unreliable events.
	const bool channelFits = kind.has_value() && (channel == platform::room::ReliableChannel ||
	                                              *kind == MessageKind::ViewSync || *kind == MessageKind::RaiseEvent);
	// The tests run in this order so that Handle sees only a readable kind on a fitting channel,
	// and nothing but Hello before the session is welcomed.
	if (!channelFits || (!session.HasHello && *kind != MessageKind::Hello) || !Handle(session, *kind, reader, reliable))
	{
		++stats.MessagesRejected;
		Logger().Warning("dropped a bad message from actor " + std::to_string(session.Actor));
	}
}

// False means the message was malformed or did not fit the session's state; OnReceive then counts
// and logs it. A well-formed request that is refused gets its answer from the handler and still
// returns true.
bool ServerCore::Handle(Session& session, MessageKind kind, Reader& reader, bool reliable)
{
	switch (kind)
	{
		case MessageKind::Hello:
			return HandleHello(session, reader);
		case MessageKind::JoinLobby:
			if (!reader.Done() || session.Room != nullptr)
			{
				return false;
			}
			session.InLobby = true;
			// The confirmation goes out before the list, on the same reliable channel, so the
			// client knows it is in the lobby when the rooms arrive.
			Send(session, platform::room::BeginMessage(MessageKind::LobbyJoined), true);
			SendRoomList(session);
			return true;
		case MessageKind::LeaveLobby:
			if (!reader.Done() || !session.InLobby)
			{
				return false;
			}
			session.InLobby = false;
			Send(session, platform::room::BeginMessage(MessageKind::LobbyLeft), true);
			return true;
		case MessageKind::CreateRoom:
			return HandleCreate(session, reader);
		case MessageKind::JoinRandom:
			return HandleJoinRandom(session, reader);
		case MessageKind::JoinRoom:
			return HandleJoinByName(session, reader);
		case MessageKind::LeaveRoom:
			if (!reader.Done() || session.Room == nullptr)
			{
				return false;
			}
			Leave(session);
			Send(session, platform::room::BeginMessage(MessageKind::LeftRoom), true);
			return true;
		case MessageKind::SetRoomProps:
			return HandleRoomProps(session, reader);
		case MessageKind::SetPlayerProps:
			return HandlePlayerProps(session, reader);
		case MessageKind::SetMaster:
			return HandleSetMaster(session, reader);
		case MessageKind::SetRoomFlags:
			return HandleRoomFlags(session, reader);
		case MessageKind::RaiseEvent:
			return HandleEvent(session, reader, reliable);
		case MessageKind::Rpc:
			return HandleRpc(session, reader);
		case MessageKind::ViewSync:
			return HandleViewSync(session, reader);
		case MessageKind::Ping:
		{
			const uint32_t clientMs = reader.U32();
			if (!reader.Done())
			{
				return false;
			}
			Writer pong = platform::room::BeginMessage(MessageKind::Pong);
			// The client's own time is sent back unchanged beside the server's, so the client can
			// work out the round trip without storing anything.
			pong.U32(clientMs);
			pong.U32(static_cast<uint32_t>(Now()));
			Send(session, pong, true);
			return true;
		}
		default:
			return false;
	}
}

bool ServerCore::HandleHello(Session& session, Reader& reader)
{
	const std::string appId = reader.String();
	const std::string appVersion = reader.String();
	std::string nickName = reader.String();
	std::string userId = reader.String();
	const std::span<const uint8_t> token = reader.BytesView();
	// Done is asked only after every field has been read, as in the other handlers, so short or
	// overlong messages change nothing. A second hello is rejected.
	if (!reader.Done() || session.HasHello)
	{
		return false;
	}
	if (appId != options.AppId)
	{
		Logger().Warning("refused application id '" + Printable(appId) + "'");
		// HasHello stays false, so whatever the peer sends until the disconnect is rejected.
		enet_peer_disconnect_later(session.Peer, 0);
		return true;
	}
	if (!AdmitToken(session, userId, token))
	{
		return true;
	}
	session.HasHello = true;
	session.NickName = std::move(nickName);
	session.UserId = std::move(userId);
	Writer welcome = platform::room::BeginMessage(MessageKind::Welcome);
	welcome.U32(static_cast<uint32_t>(Now()));
	Send(session, welcome, true);
	return true;
}

bool ServerCore::AdmitToken(Session& session, const std::string& userId, std::span<const uint8_t> token)
{
	// Without a configured key no token is checked and every user id is accepted as sent.
	if (!options.RoomKey)
	{
		return true;
	}
	const platform::runtime::IClock& clock = options.TokenClock != nullptr ? *options.TokenClock : *systemClock;
	const token::TokenCheck check = token::CheckRoomToken(*options.RoomKey, token, userId, clock.UtcNow().Ticks());
	if (check == token::TokenCheck::Valid)
	{
		return true;
	}
	// The token itself is never logged: a valid one for another user would be a credential.
	++stats.TokensRefused;
	Logger().Warning("refused user '" + Printable(userId) + "': " + token::Describe(check));
	Writer refusal = platform::room::BeginMessage(MessageKind::AuthenticationFailed);
	refusal.String(token::Describe(check));
	Send(session, refusal, true);
	// The later form lets the queued refusal go out before the connection closes.
	enet_peer_disconnect_later(session.Peer, 0);
	return false;
}

// Returns the first key that starts with an actor-owned prefix but does not end in the setter's
// own number, or an empty text. With the prefix "p" and setter 3, "p3" passes, while "p4", "p03"
// and "p" alone are returned.
std::string ServerCore::ForeignOwnedKey(const Properties& changes, int32_t setter) const
{
	const std::string ownSuffix = std::to_string(setter);
	for (const auto& [key, value] : changes)
	{
		for (const std::string& prefix : options.ActorOwnedRoomKeyPrefixes)
		{
			if (key.starts_with(prefix) && std::string_view(key).substr(prefix.size()) != ownSuffix)
			{
				return key;
			}
		}
	}
	return {};
}

bool ServerCore::HandleCreate(Session& session, Reader& reader)
{
	std::string name = reader.String();
	const int maxPlayers = reader.U8();
	const bool isOpen = reader.Bool();
	const bool isVisible = reader.Bool();
	const bool publishUserId = reader.Bool();
	const std::vector<std::string> pluginNames = platform::room::ReadStrings(reader);
	std::vector<std::string> lobbyKeys = platform::room::ReadStrings(reader);
	Properties props = reader.Props();
	if (!reader.Done() || session.Room != nullptr)
	{
		return false;
	}
	// The creator has no actor number yet, so no actor-owned key fits it.
	if (maxPlayers < 1 || name.size() > platform::room::MaxRoomNameBytes || !ForeignOwnedKey(props, 0).empty())
	{
		Fail(session, MessageKind::CreateRoom, FailureCode::BadRequest, "bad room options");
		return true;
	}
	if (name.empty())
	{
		// A generated name goes through the same test for duplicates as a chosen one.
		name = "room-" + std::to_string(++roomSerial);
	}
	const bool taken =
		std::any_of(rooms.begin(), rooms.end(), [&name](const auto& room) { return room->Name == name; });
	if (taken)
	{
		Fail(session, MessageKind::CreateRoom, FailureCode::NameTaken, "room name taken: " + name);
		return true;
	}
	RoomPluginFactory factory;
	// Only the first name counts; further ones are ignored. An unknown plug-in fails the request
	// before a room exists.
	if (!pluginNames.empty())
	{
		const auto found = plugins.find(pluginNames.front());
		if (found == plugins.end())
		{
			Fail(session, MessageKind::CreateRoom, FailureCode::UnknownPlugin,
			     "unknown plug-in " + pluginNames.front());
			return true;
		}
		factory = found->second;
	}
	auto room = std::make_unique<ServerRoom>();
	room->Name = std::move(name);
	room->MaxPlayers = maxPlayers;
	room->IsOpen = isOpen;
	room->IsVisible = isVisible;
	room->PublishUserId = publishUserId;
	room->LobbyKeys = std::move(lobbyKeys);
	platform::room::ApplyPropertyChanges(room->Props, props);
	// The host comes before the plug-in, whose factory receives it. Name, flags and properties are
	// already set, so the factory can read them, but the room has no members yet.
	room->Host = std::make_unique<RoomHost>(*this, *room);
	if (factory)
	{
		room->Plugin = factory(*room->Host);
	}
	// The reference stays good after the move, since only the owning pointer goes into the vector,
	// not the room itself.
	ServerRoom& created = *room;
	rooms.push_back(std::move(room));
	Enter(session, created, true);
	return true;
}

bool ServerCore::HandleJoinRandom(Session& session, Reader& reader)
{
	const Properties expected = reader.Props();
	const int maxPlayers = reader.U8();
	if (!reader.Done() || session.Room != nullptr)
	{
		return false;
	}
	// Takes the first fitting room in order of creation. A maxPlayers of 0 accepts any size;
	// otherwise 4 matches only rooms made for exactly 4.
	for (const auto& room : rooms)
	{
		const bool fits = room->IsOpen && room->IsVisible &&
		                  static_cast<int>(room->Members.size()) < room->MaxPlayers &&
		                  (maxPlayers == 0 || maxPlayers == room->MaxPlayers) &&
		                  platform::room::PropertiesMatch(room->LobbyProps(), expected);
		if (fits)
		{
			Enter(session, *room, false);
			return true;
		}
	}
	Fail(session, MessageKind::JoinRandom, FailureCode::NoMatch, "no open room matches");
	return true;
}

bool ServerCore::HandleJoinByName(Session& session, Reader& reader)
{
	const std::string name = reader.String();
	if (!reader.Done() || session.Room != nullptr)
	{
		return false;
	}
	// Each failure has its own code, tested in the order missing, closed, full: a closed room that
	// is also full reports closed. Visibility plays no part, so a hidden room can be joined by
	// name.
	const auto found =
		std::find_if(rooms.begin(), rooms.end(), [&name](const auto& room) { return room->Name == name; });
	if (found == rooms.end())
	{
		Fail(session, MessageKind::JoinRoom, FailureCode::NoSuchRoom, "no room named " + name);
	}
	else if (!(*found)->IsOpen)
	{
		Fail(session, MessageKind::JoinRoom, FailureCode::RoomClosed, "room closed: " + name);
	}
	else if (static_cast<int>((*found)->Members.size()) >= (*found)->MaxPlayers)
	{
		Fail(session, MessageKind::JoinRoom, FailureCode::RoomFull, "room full: " + name);
	}
	else
	{
		Enter(session, **found, false);
	}
	return true;
}

bool ServerCore::HandleRoomProps(Session& session, Reader& reader)
{
	const Properties changes = reader.Props();
	const bool hasExpected = reader.Bool();
	const Properties expected = reader.Props();
	if (!reader.Done() || session.Room == nullptr)
	{
		return false;
	}
	ServerRoom& room = *session.Room;
	// Each refusal below comes before the change, so a request is applied as a whole or not at
	// all. One forbidden key among several refuses them all.
	if (session.Actor != room.MasterActor && TouchesAny(changes, options.MasterOnlyRoomKeys))
	{
		Fail(session, MessageKind::SetRoomProps, FailureCode::NotAllowed, "only the master client may set these keys");
		return true;
	}
	if (const std::string foreign = ForeignOwnedKey(changes, session.Actor); !foreign.empty())
	{
		Fail(session, MessageKind::SetRoomProps, FailureCode::NotAllowed,
		     "only its own actor may set " + Printable(foreign));
		return true;
	}
	// Lets clients compete for a value: if two ask to change a key from 1 to 2, the first succeeds
	// and the second is refused, because the value is 2 by then.
	if (hasExpected && !platform::room::PropertiesMatch(room.Props, expected))
	{
		Fail(session, MessageKind::SetRoomProps, FailureCode::ExpectedValueDiffers, "expected value differs");
		return true;
	}
	// The plug-in is asked last, so it sees only changes that would otherwise be applied.
	if (std::string reason; room.Plugin && !room.Plugin->AcceptRoomPropertyChange(session.Actor, changes, reason))
	{
		Fail(session, MessageKind::SetRoomProps, FailureCode::NotAllowed, reason);
		return true;
	}
	ChangeRoomProps(room, session.Actor, changes);
	return true;
}

// Applies and announces without any check. Clients arrive here through HandleRoomProps, the
// plug-in directly through its host. The setter gets the message too, which tells it that the
// change was made.
void ServerCore::ChangeRoomProps(ServerRoom& room, int32_t setter, const Properties& changes)
{
	platform::room::ApplyPropertyChanges(room.Props, changes);
	Writer message = platform::room::BeginMessage(MessageKind::RoomPropsChanged);
	message.I32(setter);
	message.Props(changes);
	SendToRoom(room, message, true, -1);
	// The lobby is told only when a key it can see was touched, which spares it the room's other
	// traffic.
	if (TouchesAny(changes, room.LobbyKeys))
	{
		PublishRoomToLobby(room, false);
	}
}

bool ServerCore::HandlePlayerProps(Session& session, Reader& reader)
{
	const int32_t target = reader.I32();
	const Properties changes = reader.Props();
	const bool hasExpected = reader.Bool();
	const Properties expected = reader.Props();
	if (!reader.Done() || session.Room == nullptr)
	{
		return false;
	}
	ServerRoom& room = *session.Room;
	Member* member = room.Find(target);
	// A player sets its own properties; the master client may set anyone's.
	if (member == nullptr || (target != session.Actor && session.Actor != room.MasterActor))
	{
		Fail(session, MessageKind::SetPlayerProps, FailureCode::NotAllowed, "cannot set properties of that actor");
		return true;
	}
	if (hasExpected && !platform::room::PropertiesMatch(member->Info.CustomProperties, expected))
	{
		Fail(session, MessageKind::SetPlayerProps, FailureCode::ExpectedValueDiffers, "expected value differs");
		return true;
	}
	// Unlike room properties, these changes are not put before the plug-in. The message names both
	// the changed actor and the one who set it, as they differ when the master acts.
	platform::room::ApplyPropertyChanges(member->Info.CustomProperties, changes);
	Writer message = platform::room::BeginMessage(MessageKind::PlayerPropsChanged);
	message.I32(target);
	message.I32(session.Actor);
	message.Props(changes);
	SendToRoom(room, message, true, -1);
	return true;
}

bool ServerCore::HandleSetMaster(Session& session, Reader& reader)
{
	const int32_t actor = reader.I32();
	if (!reader.Done() || session.Room == nullptr)
	{
		return false;
	}
	// The new master must be a member, since views and master-only messages are directed at that
	// actor.
	if (session.Actor != session.Room->MasterActor || session.Room->Find(actor) == nullptr)
	{
		Fail(session, MessageKind::SetMaster, FailureCode::NotAllowed, "only the master client may pass it on");
		return true;
	}
	SetMaster(*session.Room, actor);
	return true;
}

bool ServerCore::HandleRoomFlags(Session& session, Reader& reader)
{
	const auto flag = static_cast<platform::room::RoomFlag>(reader.U8());
	const bool value = reader.Bool();
	// Unknown values must stop here, because the choice below treats anything but Open as Visible.
	const bool known = flag == platform::room::RoomFlag::Open || flag == platform::room::RoomFlag::Visible;
	if (!reader.Done() || session.Room == nullptr || !known)
	{
		return false;
	}
	ServerRoom& room = *session.Room;
	(flag == platform::room::RoomFlag::Open ? room.IsOpen : room.IsVisible) = value;
	Writer message = platform::room::BeginMessage(MessageKind::RoomFlagsChanged);
	message.Bool(room.IsOpen);
	message.Bool(room.IsVisible);
	SendToRoom(room, message, true, -1);
	PublishRoomToLobby(room, false);
	return true;
}

bool ServerCore::HandleEvent(Session& session, Reader& reader, bool reliable)
{
	const uint8_t code = reader.U8();
	const auto target = static_cast<TargetGroup>(reader.U8());
	const std::vector<int32_t> actors = reader.Actors();
	const std::span<const uint8_t> payload = reader.BytesView();
	// Codes reserved for the server are rejected, so clients cannot pass their own events off as
	// the server's.
	if (!reader.Done() || session.Room == nullptr || code > platform::room::MaxEventCode ||
	    target > TargetGroup::Actors || std::ranges::find(options.ServerOnlyEventCodes, code) !=
	                                        options.ServerOnlyEventCodes.end())
	{
		return false;
	}
	ServerRoom& room = *session.Room;
	// The plug-in sees the event before it is passed on, so anything it raises in reply is queued
	// ahead of the event itself. It has no return value here to stop the relay.
	if (room.Plugin)
	{
		room.Plugin->OnEvent(session.Actor, code, payload);
	}
	Writer message = platform::room::BeginMessage(MessageKind::Event);
	message.U8(code);
	message.I32(session.Actor);
	message.U32(static_cast<uint32_t>(Now()));
	message.Bytes(payload);
	switch (target)
	{
		case TargetGroup::Others:
			SendToRoom(room, message, reliable, session.Actor);
			break;
		case TargetGroup::All:
			SendToRoom(room, message, reliable, -1);
			break;
		case TargetGroup::MasterClient:
			if (Member* master = room.Find(room.MasterActor))
			{
				Send(*master->Owner, message, reliable);
			}
			break;
		case TargetGroup::Actors:
			// Numbers that belong to no member are skipped without an error, as the actor may just
			// have left.
			for (const int32_t actor : actors)
			{
				if (Member* member = room.Find(actor))
				{
					Send(*member->Owner, message, reliable);
				}
			}
			break;
	}
	return true;
}

bool ServerCore::HandleRpc(Session& session, Reader& reader)
{
	const int32_t viewId = reader.I32();
	const std::string method = reader.String();
	const auto target = static_cast<TargetGroup>(reader.U8());
	const int32_t actor = reader.I32();
	const std::span<const uint8_t> arguments = reader.BytesView();
	if (!reader.Done() || session.Room == nullptr || method.empty() || method.size() > MaxMethodNameBytes ||
	    target > TargetGroup::Actors)
	{
		return false;
	}
	ServerRoom& room = *session.Room;
	Writer message = platform::room::BeginMessage(MessageKind::RpcCall);
	message.I32(viewId);
	message.String(method);
	message.I32(session.Actor);
	message.U32(static_cast<uint32_t>(Now()));
	message.Bytes(arguments);
	// For the two single-recipient groups: the actor sent along matters only for Actors, and
	// MasterClient replaces it with the current master.
	const int32_t single = target == TargetGroup::MasterClient ? room.MasterActor : actor;
	if (target == TargetGroup::Others || target == TargetGroup::All)
	{
		// The caller runs its own copy of an all-targets call; the server never echoes it.
		SendToRoom(room, message, true, session.Actor);
	}
	else if (Member* member = room.Find(single))
	{
		Send(*member->Owner, message, true);
	}
	return true;
}

// A view's owner is its id divided by 1000: 3007 belongs to actor 3, and 7 gives 0, meaning no
// owner. Views without an owner, or whose owner has left, are controlled by the master.
int32_t ServerCore::ControllerOf(const ServerRoom& room, int32_t viewId) const
{
	const int32_t owner = viewId / 1000;
	const bool ownerPresent =
		owner > 0 && std::any_of(room.Members.begin(), room.Members.end(),
	                             [owner](const Member& member) { return member.Info.ActorNumber == owner; });
	return ownerPresent ? owner : room.MasterActor;
}

bool ServerCore::HandleViewSync(Session& session, Reader& reader)
{
	if (session.Room == nullptr)
	{
		return false;
	}
	ServerRoom& room = *session.Room;
	const std::size_t count = reader.Count(platform::room::internal::MaxListCount);
	Writer message = platform::room::BeginMessage(MessageKind::ViewData);
	message.I32(session.Actor);
	message.U32(static_cast<uint32_t>(Now()));
	// Entries of views the sender does not control are forged and left out; the rest still go.
	std::vector<std::pair<int32_t, std::span<const uint8_t>>> accepted;
	// Entries are collected first because their number is written ahead of them. The spans point
	// into the received packet, which lives until this call has returned.
	accepted.reserve(count);
	bool forged = false;
	// Stops at the first failed read, so a count larger than the data does not run on.
	for (std::size_t index = 0; index < count && reader.Ok(); ++index)
	{
		const int32_t viewId = reader.I32();
		const auto data = reader.BytesView();
		if (viewId > 0 && ControllerOf(room, viewId) == session.Actor)
		{
			accepted.emplace_back(viewId, data);
		}
		else
		{
			forged = true;
		}
	}
	if (!reader.Done())
	{
		return false;
	}
	message.U16(static_cast<uint16_t>(accepted.size()));
	for (const auto& [viewId, data] : accepted)
	{
		message.I32(viewId);
		message.Bytes(data);
	}
	if (!accepted.empty())
	{
		SendToRoom(room, message, false, session.Actor);
	}
	// A message with some forged entries is still counted as rejected, although its valid ones
	// were sent on.
	return !forged;
}

void ServerCore::Send(Session& session, const Writer& writer, bool reliable)
{
	// A writer that failed holds an incomplete message, so nothing is sent.
	if (!writer.Ok())
	{
		return;
	}
	const auto& bytes = writer.Buffer();
	ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
	const uint8_t channel = reliable ? platform::room::ReliableChannel : platform::room::UnreliableChannel;
	// ENet takes over the packet only when the send succeeds; otherwise it has to be destroyed
	// here.
	if (enet_peer_send(session.Peer, channel, packet) != 0)
	{
		enet_packet_destroy(packet);
		return;
	}
	++stats.MessagesSent;
}

// Callers pass -1 as exceptActor to reach everyone, since no member has that number.
void ServerCore::SendToRoom(ServerRoom& room, const Writer& writer, bool reliable, int32_t exceptActor)
{
	for (Member& member : room.Members)
	{
		if (member.Info.ActorNumber != exceptActor)
		{
			Send(*member.Owner, writer, reliable);
		}
	}
}

// Names the operation along with the code, so the client can tell which of its requests failed.
void ServerCore::Fail(Session& session, MessageKind operation, FailureCode code, const std::string& message)
{
	Writer writer = platform::room::BeginMessage(MessageKind::OperationFailed);
	writer.U8(static_cast<uint8_t>(operation));
	writer.U8(static_cast<uint8_t>(code));
	writer.String(message);
	Send(session, writer, true);
}

void ServerCore::Enter(Session& session, ServerRoom& room, bool created)
{
	session.InLobby = false;
	session.Room = &room;
	session.Actor = room.NextActor++;
	Member member;
	member.Owner = &session;
	member.Info.ActorNumber = session.Actor;
	member.Info.NickName = session.NickName;
	member.Info.UserId = room.PublishUserId ? session.UserId : std::string();
	// The first to enter becomes master, which has to be settled before MasterActor is written
	// into the join message.
	if (room.Members.empty())
	{
		room.MasterActor = session.Actor;
	}

	Writer entered = platform::room::BeginMessage(MessageKind::PlayerEntered);
	platform::room::WritePlayer(entered, member.Info);
	// Sent before the newcomer is added, so only the others hear of it; the newcomer finds itself
	// in the member list of its own message.
	SendToRoom(room, entered, true, -1);
	room.Members.push_back(member);

	Writer joined = platform::room::BeginMessage(MessageKind::JoinedRoom);
	joined.Bool(created);
	joined.String(room.Name);
	joined.U8(static_cast<uint8_t>(std::min(room.MaxPlayers, 255)));
	joined.Bool(room.IsOpen);
	joined.Bool(room.IsVisible);
	joined.I32(session.Actor);
	joined.I32(room.MasterActor);
	joined.Props(room.Props);
	joined.U16(static_cast<uint16_t>(room.Members.size()));
	for (const Member& present : room.Members)
	{
		platform::room::WritePlayer(joined, present.Info);
	}
	Send(session, joined, true);
	PublishRoomToLobby(room, false);
	// Comes last, so events the plug-in raises for the newcomer are queued after its JoinedRoom
	// message.
	if (room.Plugin)
	{
		room.Plugin->OnPlayerJoined(member.Info);
	}
}

void ServerCore::Leave(Session& session)
{
	ServerRoom* room = session.Room;
	if (room == nullptr)
	{
		return;
	}
	const int32_t actor = session.Actor;
	// Cleared first, so the session no longer points at a room that may be destroyed below. A
	// second call then returns at once.
	session.Room = nullptr;
	session.Actor = 0;
	std::erase_if(room->Members, [actor](const Member& member) { return member.Info.ActorNumber == actor; });
	if (room->Members.empty())
	{
		// The lobby message reads the room and so must precede the erase, which destroys it. The
		// return keeps the code below from using it afterwards, and the plug-in gets no
		// OnPlayerLeft for the last member.
		PublishRoomToLobby(*room, true);
		std::erase_if(rooms, [room](const auto& candidate) { return candidate.get() == room; });
		return;
	}
	Writer left = platform::room::BeginMessage(MessageKind::PlayerLeft);
	left.I32(actor);
	SendToRoom(*room, left, true, -1);
	// During this call MasterActor may still name the actor who left; the successor is chosen just
	// after.
	if (room->Plugin)
	{
		room->Plugin->OnPlayerLeft(actor);
	}
	if (room->MasterActor == actor)
	{
		// Members keep arrival order and actor numbers grow per join, so the first one is the lowest.
		SetMaster(*room, room->Members.front().Info.ActorNumber);
	}
	PublishRoomToLobby(*room, false);
}

void ServerCore::SetMaster(ServerRoom& room, int32_t actor)
{
	// Set before the announcement, so later requests in this pass are already judged by the new
	// master.
	room.MasterActor = actor;
	Writer message = platform::room::BeginMessage(MessageKind::MasterSwitched);
	message.I32(actor);
	SendToRoom(room, message, true, -1);
}

void ServerCore::PublishRoomToLobby(const ServerRoom& room, bool removed)
{
	Writer message = platform::room::BeginMessage(MessageKind::RoomList);
	message.U16(1);
	message.String(room.Name);
	message.Bool(room.IsOpen);
	message.Bool(room.IsVisible);
	// A hidden room is announced as removed, so hiding a room takes it off the lists of clients
	// that already show it.
	message.Bool(removed || !room.IsVisible);
	message.U8(static_cast<uint8_t>(std::min<std::size_t>(room.Members.size(), 255)));
	message.U8(static_cast<uint8_t>(std::min(room.MaxPlayers, 255)));
	message.Props(room.LobbyProps());
	for (auto& [peer, session] : sessions)
	{
		if (session->InLobby)
		{
			Send(*session, message, true);
		}
	}
}

void ServerCore::SendRoomList(Session& session)
{
	Writer message = platform::room::BeginMessage(MessageKind::RoomList);
	const auto visibleCount =
		std::count_if(rooms.begin(), rooms.end(), [](const auto& room) { return room->IsVisible; });
	// The count must equal the entries written below, so both use the same limit. With more
	// visible rooms than that, the later ones are left out.
	message.U16(static_cast<uint16_t>(std::min<std::ptrdiff_t>(visibleCount, platform::room::internal::MaxListCount)));
	std::ptrdiff_t written = 0;
	for (const auto& room : rooms)
	{
		if (!room->IsVisible || written == static_cast<std::ptrdiff_t>(platform::room::internal::MaxListCount))
		{
			continue;
		}
		++written;
		message.String(room->Name);
		message.Bool(room->IsOpen);
		message.Bool(room->IsVisible);
		message.Bool(false);
		message.U8(static_cast<uint8_t>(std::min<std::size_t>(room->Members.size(), 255)));
		message.U8(static_cast<uint8_t>(std::min(room->MaxPlayers, 255)));
		message.Props(room->LobbyProps());
	}
	Send(session, message, true);
}

void ServerCore::SendEventFromServer(ServerRoom& room, uint8_t code, std::span<const uint8_t> payload,
                                     std::span<const int32_t> targets, bool reliable)
{
	if (payload.size() > platform::room::MaxPayloadBytes)
	{
		Logger().Error("plug-in event payload above the limit");
		return;
	}
	Writer message = platform::room::BeginMessage(MessageKind::Event);
	message.U8(code);
	message.I32(platform::room::ServerActor);
	message.U32(static_cast<uint32_t>(Now()));
	message.Bytes(payload);
	// No targets means every member, not nobody. A plug-in whose list of recipients came out empty
	// must skip the call itself.
	if (targets.empty())
	{
		SendToRoom(room, message, reliable, -1);
		return;
	}
	for (const int32_t actor : targets)
	{
		if (Member* member = room.Find(actor))
		{
			Send(*member->Owner, message, reliable);
		}
	}
}

} // namespace servers::room::internal
