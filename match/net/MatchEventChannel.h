#pragma once

#include "libs/utils/D.h"
#include "match/net/IRoomClient.h"
#include "match/net/NetworkEventProcessor.h"
#include "match/net/protocol/MatchEventTypes.h"
#include "match/net/protocol/NetworkEvents.h"
#include "shared_logic/modules/records/WireCodec.h"

#include <array>
#include <concepts>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Zarnok::Networking
{

/// Typed match events over the room client: a record goes out as an event whose code is its type's code and whose
/// payload is its MessagePack form; a received event is decoded by code and handed to the subscribers of its type.
///
/// Received bytes are outside input. An ignored code (0, 200..255) is left alone; an unknown code, a code without
/// processor or subscriber, an undecodable payload, an authority-only event from a player, or a sender the type's
/// sender check refuses is dropped with a warning, never an assertion. Subscribers are isolated: one that throws is
/// logged and the others still run. Programming errors (registering or subscribing wrongly) stay assertions.
/// Main thread only; owned by the room client's manager.
class MatchEventChannel
{
public:
	/// Size of the one reusable send buffer; a record whose encoding is larger is not sent.
	static constexpr size_t ScratchCapacity = 65536;

	/// `client` must outlive the channel.
	explicit MatchEventChannel(IRoomClient& client);

	/// Installs a fresh processor for T, replacing any (its subscribers then receive nothing more). Events of T
	/// that arrive without a subscriber are dropped. Records that name their sender's actor number
	/// (PlayerRespawnRequest, UnitEquipmentEvent) get a sender check that refuses any other sender.
	template <ZarnokProtocol::NetworkEventData T>
	void RegisterEventProcessor()
	{
		Install<T>(EarlyEvents::Drop);
	}

	/// As RegisterEventProcessor, but events of T that arrive before the first subscriber are kept (at most 16) and
	/// delivered to it when it subscribes: for events the authority may send before the scene has subscribed
	/// (StartMatchEvent).
	template <ZarnokProtocol::NetworkEventData T>
	void RegisterBufferedEventProcessor()
	{
		Install<T>(EarlyEvents::BufferUntilSubscribed);
	}

	/// Encodes and raises the record with T's code. Logs "NetworkManager:EventSent - '<code>-<Type>'". False (with
	/// an error line) when the encoding exceeds ScratchCapacity or the client refused it.
	template <ZarnokProtocol::NetworkEventData T>
	bool Send(const T& record, const SendOptions& options)
	{
		const uint8_t code = CodeOf<T>();
		scratch.clear();
		Wire::EncodeTo(scratch, record);
		return RaiseScratch(code, options);
	}

	/// To every player, the sender included.
	template <ZarnokProtocol::NetworkEventData T>
	bool SendToAll(const T& record)
	{
		return Send(record, DefaultEventOptions);
	}
	/// To the master client (the sender itself when it is master).
	template <ZarnokProtocol::NetworkEventData T>
	bool SendToMaster(const T& record)
	{
		return Send(record, MasterEventOptions);
	}
	/// To every player but the sender.
	template <ZarnokProtocol::NetworkEventData T>
	bool SendToOthers(const T& record)
	{
		return Send(record, OtherPlayersEventOptions);
	}
	/// To the room's authority only (target actor 0).
	template <ZarnokProtocol::NetworkEventData T>
	bool SendToServer(const T& record)
	{
		return Send(record, ServerEventOptions);
	}

	/// Appends a subscriber of T (subscribed twice, called twice). Changes made during a delivery count from the
	/// next event. D::Assert "No event processor for event of type <b>T</b>. Add <b>RegisterEventProcessor<T>()</b>
	/// call in NetworkManager" when T has no processor.
	template <ZarnokProtocol::NetworkEventData T>
	void Subscribe(typename NetworkEventProcessor<T>::Handler handler)
	{
		NetworkEventProcessor<T>* processor = ProcessorOf<T>();
		if (processor == nullptr)
		{
			const std::string name = EntryOf<T>().ShortName;
			D::Assert(false, "No event processor for event of type <b>" + name +
			                     "</b>. Add <b>RegisterEventProcessor<" + name + ">()</b> call in NetworkManager");
		}
		processor->Subscribe(std::move(handler));
	}

	/// Removes the last equal subscriber of T; false when it is not subscribed or T has no processor.
	template <ZarnokProtocol::NetworkEventData T>
	bool Unsubscribe(const typename NetworkEventProcessor<T>::Handler& handler)
	{
		NetworkEventProcessor<T>* processor = ProcessorOf<T>();
		return processor != nullptr && processor->Unsubscribe(handler);
	}

	/// Installs the check that decides whether a sender may send T (for example that it owns the unit the record
	/// names). D::Assert when T has no processor.
	template <ZarnokProtocol::NetworkEventData T>
	void SetSenderCheck(typename NetworkEventProcessor<T>::SenderCheck check)
	{
		NetworkEventProcessor<T>* processor = ProcessorOf<T>();
		D::Assert(processor != nullptr, "SetSenderCheck: no event processor for " + EntryOf<T>().ShortName);
		processor->SetSenderCheck(std::move(check));
	}

	/// The room client's event handler: one received event with its code, its sender's actor number and its
	/// payload (valid for the call only). Never throws for bad input.
	void OnRoomEventReceived(uint8_t code, int32_t senderActor, std::span<const uint8_t> payload);

	/// Received events dropped since construction (diagnostics).
	size_t DroppedEventCount() const { return droppedEvents; }

	const SendOptions DefaultEventOptions{ReceiverGroup::All, {}};
	const SendOptions MasterEventOptions{ReceiverGroup::MasterClient, {}};
	const SendOptions OtherPlayersEventOptions{ReceiverGroup::Others, {}};
	const SendOptions ServerEventOptions{ReceiverGroup::Others, {AuthorityActorNumber}};

private:
	template <class T>
	static const ZarnokProtocol::EventTypeEntry& EntryOf()
	{
		const ZarnokProtocol::EventTypeEntry* entry =
			ZarnokProtocol::NetworkEvents::TypesToCodes().FindByType(platform::runtime::TypeId::Of<T>());
		D::Assert(entry != nullptr);
		return *entry;
	}

	template <class T>
	static uint8_t CodeOf()
	{
		return EntryOf<T>().Code;
	}

	template <class T>
	NetworkEventProcessor<T>* ProcessorOf() const
	{
		return static_cast<NetworkEventProcessor<T>*>(processors[CodeOf<T>()].get());
	}

	template <class T>
	void Install(EarlyEvents early)
	{
		const uint8_t code = CodeOf<T>();
		D::Assert(deliveryDepth[code] == 0, "RegisterEventProcessor<" + EntryOf<T>().ShortName +
		                                        ">() called while one of its events is being delivered");
		auto processor = std::make_unique<NetworkEventProcessor<T>>(early);
		if constexpr (std::same_as<T, ZarnokProtocol::PlayerRespawnRequest>)
		{
			processor->SetSenderCheck(NetworkEventProcessor<T>::SenderCheck::FromFunction(
				[](int32_t sender, const T& record) { return record.playerActorNumber == sender; }));
		}
		else if constexpr (std::same_as<T, ZarnokProtocol::UnitEquipmentEvent>)
		{
			processor->SetSenderCheck(NetworkEventProcessor<T>::SenderCheck::FromFunction(
				[](int32_t sender, const T& record) { return record.unitId == sender; }));
		}
		processors[code] = std::move(processor);
	}

	bool RaiseScratch(uint8_t code, const SendOptions& options);
	void Drop(uint8_t code, int32_t senderActor, const std::string& why);

	IRoomClient& client;
	std::array<std::unique_ptr<INetworkEventProcessor>, 256> processors;
	std::vector<uint8_t> scratch;
	/// Deliveries in progress per code (a processor is never replaced while it runs).
	std::array<uint16_t, 256> deliveryDepth{};
	size_t droppedEvents = 0;
};

} // namespace Zarnok::Networking
