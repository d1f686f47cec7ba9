/*
 * Carries typed records both ways between the match code and the room client. The Send templates
 * encode into the shared scratch buffer and RaiseScratch checks its size and hands it on; since
 * each send overwrites the buffer, its bytes belong to one send only. Incoming events pass code,
 * processor and authority checks before the processor decodes them, and refusals go through Drop.
 */
#include "match/net/MatchEventChannel.h"

#include "platform/core/Log.h"

namespace Zarnok::Networking
{
namespace
{
// A code without an entry still gets a label, such as "42-?", so it can be logged.
std::string EventLabel(uint8_t code)
{
	const ZarnokProtocol::EventTypeEntry* entry = ZarnokProtocol::NetworkEvents::TypesToCodes().FindByCode(code);
	return std::to_string(code) + "-" + (entry != nullptr ? entry->ShortName : std::string("?"));
}
} // namespace

MatchEventChannel::MatchEventChannel(IRoomClient& roomClient) : client(roomClient)
{
	scratch.reserve(ScratchCapacity);
}

bool MatchEventChannel::RaiseScratch(uint8_t code, const SendOptions& options)
{
	// The size is known only after encoding. Exactly 65536 bytes still go out; 65537 do not.
	if (scratch.size() > ScratchCapacity)
	{
		platform::core::Log::Error("NetworkManager: event '" + EventLabel(code) + "' takes " +
		                           std::to_string(scratch.size()) + " bytes, more than the " +
		                           std::to_string(ScratchCapacity) + "-byte send buffer; not sent");
		// Give back what the oversized record grew, so the buffer keeps its fixed size.
		scratch.clear();
		scratch.shrink_to_fit();
		scratch.reserve(ScratchCapacity);
		return false;
	}
	const bool raised = client.RaiseEvent(code, scratch, options);
	platform::core::Log::Info("NetworkManager:EventSent - '" + EventLabel(code) + "'");
	if (!raised)
	{
		platform::core::Log::Warning("NetworkManager: the room client did not raise '" + EventLabel(code) + "'");
	}
	return raised;
}

void MatchEventChannel::OnRoomEventReceived(uint8_t code, int32_t senderActor, std::span<const uint8_t> payload)
{
	// Returns without logging or raising droppedEvents.
	if (code == 0 || code > ZarnokProtocol::NetworkEvents::MaxEventCode)
	{
		return;
	}
	const ZarnokProtocol::EventTypeEntry* entry = ZarnokProtocol::NetworkEvents::TypesToCodes().FindByCode(code);
	if (entry == nullptr)
	{
		Drop(code, senderActor, "no event type has this code");
		return;
	}
	INetworkEventProcessor* processor = processors[code].get();
	if (processor == nullptr)
	{
		Drop(code, senderActor,
		     "Received event with code: <b>" + std::to_string(code) +
		         "</b> but no event processor was registered for it. Add <b>RegisterEventProcessor<" +
		         entry->ShortName + ">()</b> call in NetworkManager");
		return;
	}
	// Checked before Process because a buffering processor stores early events without running its
	// sender check; a player's forged copy would otherwise take up a place in that buffer.
	if (ZarnokProtocol::NetworkEvents::IsAuthorityOnly(code) && senderActor != AuthorityActorNumber)
	{
		Drop(code, senderActor, "only the room's authority sends this event");
		return;
	}
	// Install asserts that this is zero, since replacing the processor would destroy it while
	// Process is running. A count, unlike a flag, also stays right when a subscriber causes a
	// nested delivery of the same code.
	++deliveryDepth[code];
	const ProcessResult result = processor->Process(payload, senderActor);
	--deliveryDepth[code];
	switch (result.Outcome)
	{
		case ProcessOutcome::Delivered:
		// A buffered event that fails later, on Subscribe, is logged by the processor and does not
		// reach droppedEvents.
		case ProcessOutcome::Buffered:
			return;
		case ProcessOutcome::NoSubscriber:
			Drop(code, senderActor,
			     "Received event of type: <b>" + entry->FullName +
			         "</b> but nobody subscribed to it at this point. Was associated manager initialized?");
			return;
		case ProcessOutcome::DecodeFailed:
			Drop(code, senderActor, result.Detail);
			return;
		case ProcessOutcome::SenderRejected:
			Drop(code, senderActor, "the sender may not send it");
			return;
	}
}

void MatchEventChannel::Drop(uint8_t code, int32_t senderActor, const std::string& why)
{
	++droppedEvents;
	platform::core::Log::Warning("NetworkManager: dropped event '" + EventLabel(code) + "' from actor " +
	                             std::to_string(senderActor) + ": " + why);
}

} // namespace Zarnok::Networking
