/*
 * Forwards scheduling, cancelling and queries to the queue of the engine that Engine::Require
 * returns at that moment; nothing is stored here, so an id has meaning only for the queue that
 * issued it.
 */
#include "platform/core/DelayedCall.h"

#include "platform/core/Engine.h"
#include "platform/core/internal/DelayedCallQueue.h"

#include <utility>

namespace platform::core
{

DelayedCallId DelayedCall::After(float seconds, std::function<void()> action, DelayedCallOptions options)
{
	return Engine::Require().DelayedCalls().Add(seconds, std::move(action), options);
}

bool DelayedCall::Cancel(DelayedCallId id)
{
	return Engine::Require().DelayedCalls().Cancel(id);
}

void DelayedCall::CancelAll()
{
	Engine::Require().DelayedCalls().CancelAll();
}

bool DelayedCall::IsPending(DelayedCallId id)
{
	return Engine::Require().DelayedCalls().IsPending(id);
}

} // namespace platform::core
