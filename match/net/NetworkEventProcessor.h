#pragma once

#include "libs/utils/Event.h"
#include "match/net/protocol/MatchEventCodec.h"
#include "platform/core/Log.h"
#include "platform/runtime/TypeId.h"
#include "shared_logic/modules/records/WireCodec.h"

#include <cstdint>
#include <deque>
#include <exception>
#include <span>
#include <string>
#include <vector>

namespace Zarnok::Networking
{

/// What became of one received payload.
enum class ProcessOutcome
{
	Delivered,
	/// Kept until the first subscriber comes (buffered processors only).
	Buffered,
	/// Nobody subscribed: dropped.
	NoSubscriber,
	/// The payload did not decode as the record: dropped.
	DecodeFailed,
	/// The sender check refused the sender: dropped.
	SenderRejected,
};

struct ProcessResult
{
	ProcessOutcome Outcome = ProcessOutcome::Delivered;
	/// The decoder's text when Outcome is DecodeFailed.
	std::string Detail;
};

/// Receiver of one record type: decodes payloads and hands them to the subscribers.
class INetworkEventProcessor
{
public:
	virtual ~INetworkEventProcessor() = default;

	/// Decodes one payload from actor `sender` and delivers it. Never throws for bad input; a subscriber's
	/// exception is logged and the later subscribers still run.
	virtual ProcessResult Process(std::span<const uint8_t> payload, int32_t sender) = 0;
	/// Drops every subscriber.
	virtual void CleanupSubscriptions() = 0;
	virtual bool HasSubscribers() const = 0;
	/// The record type it decodes.
	virtual platform::runtime::TypeId GetType() const = 0;
};

/// How a processor treats events that arrive before anyone subscribed.
enum class EarlyEvents
{
	Drop,
	/// Kept (at most MaxBufferedEvents, the oldest dropped first) and delivered to the first subscriber.
	BufferUntilSubscribed,
};

template <class T>
class NetworkEventProcessor final : public INetworkEventProcessor
{
public:
	using Handler = typename Event<const T&>::Handler;
	/// Accepts or refuses a decoded record by its sender's actor number (ownership checks of the match world).
	using SenderCheck = platform::runtime::Delegate<bool(int32_t sender, const T& record)>;

	static constexpr size_t MaxBufferedEvents = 16;

	explicit NetworkEventProcessor(EarlyEvents earlyEvents)
		: early(earlyEvents)
		, logSubscriberError(platform::runtime::ExceptionSink::FromCallable(
			  [](std::exception_ptr error)
			  {
				  try
				  {
					  std::rethrow_exception(error);
				  }
				  catch (const std::exception& exception)
				  {
					  platform::core::Log::Exception(exception, "NetworkEventProcessor subscriber");
				  }
				  catch (...)
				  {
					  platform::core::Log::Error("NetworkEventProcessor subscriber: unknown exception");
				  }
			  }))
	{
	}

	ProcessResult Process(std::span<const uint8_t> payload, int32_t sender) override
	{
		if (onNetworkEvent.IsEmpty())
		{
			if (early == EarlyEvents::BufferUntilSubscribed)
			{
				if (pending.size() == MaxBufferedEvents)
				{
					pending.pop_front();
				}
				pending.push_back({sender, std::vector<uint8_t>(payload.begin(), payload.end())});
				return {ProcessOutcome::Buffered, {}};
			}
			return {ProcessOutcome::NoSubscriber, {}};
		}
		return DecodeAndDeliver(payload, sender);
	}

	void CleanupSubscriptions() override { onNetworkEvent.Clear(); }
	bool HasSubscribers() const override { return !onNetworkEvent.IsEmpty(); }
	platform::runtime::TypeId GetType() const override { return platform::runtime::TypeId::Of<T>(); }

	/// Appends handler (twice subscribed, twice called). The first subscriber also receives the buffered events,
	/// before this call returns.
	void Subscribe(Handler handler)
	{
		onNetworkEvent.Add(std::move(handler));
		while (!pending.empty() && !onNetworkEvent.IsEmpty())
		{
			const PendingEvent event = std::move(pending.front());
			pending.pop_front();
			const ProcessResult result = DecodeAndDeliver(event.Payload, event.Sender);
			if (result.Outcome != ProcessOutcome::Delivered)
			{
				platform::core::Log::Warning("NetworkEventProcessor: dropped a buffered event from actor " +
				                             std::to_string(event.Sender) + ": " + result.Detail);
			}
		}
	}

	/// Removes the last entry equal to handler; false when it is not subscribed.
	bool Unsubscribe(const Handler& handler) { return onNetworkEvent.Remove(handler); }

	/// Installs the sender check (an empty check accepts every sender).
	void SetSenderCheck(SenderCheck check) { senderCheck = std::move(check); }

	/// Events waiting for the first subscriber.
	size_t BufferedCount() const { return pending.size(); }

private:
	struct PendingEvent
	{
		int32_t Sender = 0;
		std::vector<uint8_t> Payload;
	};

	ProcessResult DecodeAndDeliver(std::span<const uint8_t> payload, int32_t sender)
	{
		T record{};
		const Wire::DecodeResult decoded = Wire::Decode(payload, record);
		if (!decoded.Ok())
		{
			return {ProcessOutcome::DecodeFailed, ZarnokProtocol::DecodeFailureText(decoded)};
		}
		if (senderCheck && !senderCheck(sender, record))
		{
			return {ProcessOutcome::SenderRejected, {}};
		}
		onNetworkEvent.RaiseIsolated(logSubscriberError, record);
		return {ProcessOutcome::Delivered, {}};
	}

	EarlyEvents early;
	Event<const T&> onNetworkEvent;
	SenderCheck senderCheck;
	platform::runtime::ExceptionSink logSubscriberError;
	std::deque<PendingEvent> pending;
};

} // namespace Zarnok::Networking
