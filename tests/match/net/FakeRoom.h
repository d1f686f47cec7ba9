/*
 * An in-memory room that lets several players exchange events without a network. A client's
 * RaiseEvent records the event and hands it to the room, which calls the channels of the receiving
 * players before RaiseEvent returns. Handlers therefore run inside the sender's call, and no
 * pumping is needed.
 */
#pragma once

#include "match/net/IRoomClient.h"
#include "match/net/MatchEventChannel.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace MatchTest
{

/// One raised event as a room client saw it.
struct RaisedEvent
{
	uint8_t Code = 0;
	std::vector<uint8_t> Payload;
	Zarnok::Networking::SendOptions Options;
};

class FakeRoom;

/// A room client of one player in a FakeRoom.
class FakeRoomClient final : public Zarnok::Networking::IRoomClient
{
public:
	FakeRoomClient(FakeRoom& fakeRoom, int32_t actor) : room(fakeRoom), actorNumber(actor) {}

	bool RaiseEvent(uint8_t code, std::span<const uint8_t> payload,
	                const Zarnok::Networking::SendOptions& options) override;

	int32_t ActorNumber() const { return actorNumber; }
	std::vector<RaisedEvent> Raised;
	// While set, RaiseEvent returns false, and the event is neither recorded nor delivered.
	bool Refuse = false;

private:
	FakeRoom& room;
	int32_t actorNumber;
};

/// Players of one room, each with a client and a channel; delivery follows the room service's target rules, the
/// authority (actor 0) only records what it gets.
class FakeRoom
{
public:
	struct Player
	{
		// Channel is built from Client, so Client has to stay declared first. Members are
		// initialised in order of declaration.
		Player(FakeRoom& room, int32_t actor) : Client(room, actor), Channel(Client) {}
		FakeRoomClient Client;
		Zarnok::Networking::MatchEventChannel Channel;
	};

	// Players sit behind unique_ptr, so the returned reference stays valid when later joins make
	// the vector grow.
	Player& Join(int32_t actor)
	{
		players.push_back(std::make_unique<Player>(*this, actor));
		return *players.back();
	}

	int32_t MasterActor = 1;
	std::vector<RaisedEvent> ToAuthority;

	void Deliver(int32_t sender, const RaisedEvent& event)
	{
		using Zarnok::Networking::ReceiverGroup;
		// Explicit targets take precedence: once there is one, the receiver group is ignored, and
		// the sender gets the event only if it is listed.
		if (!event.Options.TargetActors.empty())
		{
			for (const int32_t target : event.Options.TargetActors)
			{
				if (target == Zarnok::Networking::AuthorityActorNumber)
				{
					ToAuthority.push_back(event);
				}
				DeliverTo(target, sender, event);
			}
			return;
		}
		for (const std::unique_ptr<Player>& player : players)
		{
			const int32_t actor = player->Client.ActorNumber();
			const bool receives = event.Options.Receivers == ReceiverGroup::All ||
			                      (event.Options.Receivers == ReceiverGroup::Others && actor != sender) ||
			                      (event.Options.Receivers == ReceiverGroup::MasterClient && actor == MasterActor);
			if (receives)
			{
				player->Channel.OnRoomEventReceived(event.Code, sender, event.Payload);
			}
		}
	}

private:
	void DeliverTo(int32_t target, int32_t sender, const RaisedEvent& event)
	{
		for (const std::unique_ptr<Player>& player : players)
		{
			if (player->Client.ActorNumber() == target)
			{
				player->Channel.OnRoomEventReceived(event.Code, sender, event.Payload);
			}
		}
	}

	std::vector<std::unique_ptr<Player>> players;
};

inline bool FakeRoomClient::RaiseEvent(uint8_t code, std::span<const uint8_t> payload,
                                       const Zarnok::Networking::SendOptions& options)
{
	if (Refuse)
	{
		return false;
	}
	// The payload is copied out of the caller's span. Delivery uses this local event, not the
	// entry in Raised, because a handler that raises again could reallocate that vector.
	RaisedEvent event{code, {payload.begin(), payload.end()}, options};
	Raised.push_back(event);
	room.Deliver(actorNumber, event);
	return true;
}

} // namespace MatchTest
