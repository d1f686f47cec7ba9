/*
 * Sends backend calls over HTTP and turns the replies into callbacks and events. Calls wait in two
 * lists: the ordered one works its front item alone, while Update walks the whole async one.
 * Process takes an item through starting an attempt, waiting for it and judging the reply.
 * Transport errors and unusable replies go to Fail, which schedules another attempt; a readable
 * reply goes to HandleReply, which settles the item whatever its code, apart from a bad signature.
 * The session id and player id from OK replies go into later requests.
 */
#include "backend/client/RequestQueue.h"

#include "backend/client/ResponseCodeName.h"
#include "backend/protocol/BackendEnvelope.h"
#include "backend/storage/IStorage.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/http/IHttpTransport.h"
#include "shared_logic/engine/definitions/DefinitionsUpdater.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>

namespace TavrikLib::Backend
{
namespace
{

using platform::core::Log;

// Longest server text (stack trace) copied into a log line; the rest is cut.
constexpr std::size_t MaxServerTextInLog = 256;

std::string Clip(const std::string& text)
{
	// A cut text comes out 259 bytes long: 256 of the original and three dots.
	return text.size() <= MaxServerTextInLog ? text : text.substr(0, MaxServerTextInLog) + "...";
}

void StampVersions(S::Request& header, uint32_t crc, const SharedLogic::DefinitionsUpdater* definitions)
{
	header.SharedLogicVersion = S::WireInt32(crc);
	header.DefsVersion = definitions != nullptr ? definitions->DefinitionsVersion() : 0;
}

} // namespace

RequestQueue::RequestQueue(RequestQueueSettings queueSettings, platform::http::IHttpTransport& httpTransport,
                           const platform::core::IClock& realTimeClock, SaveSystem::IStorage* identityStorage,
                           SharedLogic::DefinitionsUpdater* definitionsUpdater, Utils::IUpdateProvider* updateProvider)
	: settings(std::move(queueSettings))
	, transport(httpTransport)
	, clock(realTimeClock)
	, storage(identityStorage)
	, definitions(definitionsUpdater)
	, updates(updateProvider)
	, startNanoseconds(realTimeClock.Nanoseconds())
{
	if (settings.DebugWriteRequestsOnDisk)
	{
		capture.emplace(settings.DataDirectory, settings.MaxCaptureBytes);
		Log::Warning("RequestQueue: request capture is on; bodies are written to " + capture->Path().string());
	}
	if (updates != nullptr)
	{
		updateHandler = platform::runtime::BindMethod<&RequestQueue::Update>(this);
		updates->SubscribeOnUpdate(updateHandler);
		subscribed = true;
	}
}

RequestQueue::~RequestQueue()
{
	// The update provider must still exist at this point if the queue is subscribed, because
	// Unsubscribe calls it.
	Unsubscribe();
	for (auto* list : {&requests, &asyncRequests})
	{
		for (const auto& item : *list)
		{
			if (item->Loader)
			{
				item->Loader->Abort();
			}
		}
	}
}

double RequestQueue::Now() const
{
	// Counting from construction keeps the doubles small, whatever the clock's own zero point is.
	return platform::core::NanosecondsToSeconds(clock.Nanoseconds() - startNanoseconds);
}

std::shared_ptr<RequestQueueItem> RequestQueue::SendRequest(std::string method, S::Request header,
                                                            RequestCallback onComplete, S::NullableBytes data,
                                                            S::NullableBytes state, bool async)
{
	if (settings.UseLocalState)
	{
		Log::Warning("Send request is not allowed in offline mode");
		// The callback is dropped with the request and never runs, so callers must handle a null
		// result, as ConnectionChecker does.
		return nullptr;
	}
	const auto bytes = PlayerId().ToByteArray();
	header.UserId = std::vector<uint8_t>(bytes.begin(), bytes.end());
	header.DeviceUniqueId = settings.DeviceId;
	header.NetworkId = settings.NetworkId;
	// The versions are fixed when the call is queued; RunAttempt later refreshes the user and
	// session ids but not these.
	StampVersions(header, settings.SharedLogicCrc, definitions);
	auto item = std::make_shared<RequestQueueItem>();
	item->Method = std::move(method);
	item->Header = std::move(header);
	item->OnComplete = std::move(onComplete);
	item->Data = std::move(data);
	item->State = std::move(state);
	(async ? asyncRequests : requests).push_back(item);
	return item;
}

std::shared_ptr<RequestQueueItem> RequestQueue::SendRequestSerialized(std::string method, std::vector<uint8_t> postData,
                                                                      RequestCallback onComplete)
{
	auto item = std::make_shared<RequestQueueItem>();
	item->Method = std::move(method);
	item->PostData = std::move(postData);
	item->OnComplete = std::move(onComplete);
	// Makes RunAttempt post these bytes unchanged on each attempt, without stamping ids or
	// building a body.
	item->PreSerialized = true;
	requests.push_back(item);
	return item;
}

void RequestQueue::CancelRequest(const std::shared_ptr<RequestQueueItem>& item)
{
	if (!item)
	{
		return;
	}
	if (item->Loader)
	{
		item->Loader->Abort();
		item->Loader.reset();
	}
	// Remove ignores an item it does not find, so trying both lists is fine and cancelling twice
	// changes nothing. No callback or event is raised.
	Remove(requests, item.get());
	Remove(asyncRequests, item.get());
}

void RequestQueue::Freeze()
{
	if (frozen)
	{
		return;
	}
	// The flag is needed besides the unsubscribe: Freeze may be called from a handler in the
	// middle of Update, which tests it before going on to another item.
	frozen = true;
	Unsubscribe();
}

void RequestQueue::TryToConnectImmediately()
{
	if (!requests.empty())
	{
		requests.front()->NextAttemptTimestamp = Now() + RetryDelay;
	}
}

int32_t RequestQueue::CurrentRequestFailureCount() const
{
	return requests.empty() ? 0 : requests.front()->FailureCount;
}

void RequestQueue::ClearAllRequests()
{
	Log::Error("That method is obsolete");
}

void RequestQueue::Dispose()
{
	Unsubscribe();
}

void RequestQueue::Update()
{
	if (requests.empty() && asyncRequests.empty())
	{
		return;
	}
	if (frozen)
	{
		Log::Warning("Request queue was frozen");
		return;
	}
	// Handlers may add, cancel or freeze while an item is worked: walk a snapshot and remove by identity.
	const std::vector<std::shared_ptr<RequestQueueItem>> asyncSnapshot(asyncRequests.begin(), asyncRequests.end());
	for (const auto& item : asyncSnapshot)
	{
		if (frozen)
		{
			return;
		}
		Process(item);
		if (item->Finished)
		{
			Remove(asyncRequests, item.get());
		}
	}
	if (!requests.empty() && !frozen)
	{
		// The ordered list moves on once its head is finished or cancelled, so a failing head
		// holds back those behind it. The shared pointer keeps the head alive if a handler cancels
		// it.
		const std::shared_ptr<RequestQueueItem> head = requests.front();
		Process(head);
		if (head->Finished)
		{
			Remove(requests, head.get());
		}
	}
}

void RequestQueue::Process(const std::shared_ptr<RequestQueueItem>& item)
{
	// Sampled before RunAttempt sets the begin time, so an attempt started in this pass cannot
	// time out in the same pass.
	const double now = Now();
	if (item->NextAttemptTimestamp > now)
	{
		return;
	}
	if (!item->Loader)
	{
		RunAttempt(*item);
	}
	const std::string attempt = " Attemp: " + std::to_string(item->FailureCount);
	// The time test comes first: a reply that lands after the limit still counts as a time-out.
	if (now - item->LoadingBeginTimestamp > ConnectionTimeout)
	{
		Fail(*item, "Can't process request: Connection timeout." + attempt, false, RetryDelay);
		return;
	}
	const platform::http::HttpRequest& loader = *item->Loader;
	if (loader.HasError())
	{
		Fail(*item, "Can't process request: " + loader.Error() + attempt, false, RetryDelay);
		return;
	}
	if (!loader.IsDone())
	{
		return;
	}
	const int status = loader.StatusCode();
	if (status != 200)
	{
		// 408 (request timeout) and 429 (too many requests) are left out because the same request
		// may succeed later; they get the fixed delay like server errors.
		const bool clientError = status >= 400 && status < 500 && status != 408 && status != 429;
		// The wait doubles with the failures before this one: the first failure waits RetryDelay,
		// the second twice that, the fourth eight times. The exponent stops at 8, a factor of 256,
		// and MaxClientErrorDelay caps the result.
		const double delay =
			clientError ? std::min(MaxClientErrorDelay, std::ldexp(RetryDelay, std::min(item->FailureCount, 8)))
						: RetryDelay;
		Fail(*item,
		     "Server return wrong response code: " + std::to_string(status) +
		         " with message: " + loader.StatusMessage(),
		     true, delay);
		return;
	}
	const S::EnvelopeResult<S::DecodedReply> reply = S::ReadReplyBody(loader.ResponseBody());
	if (!reply.Ok())
	{
		Fail(*item, "Can't process request - broken data: " + reply.Message + attempt, true, RetryDelay);
		return;
	}
	// This code is retried here; any other code that is not OK reaches HandleReply and ends the
	// item.
	if (reply.Value.Response.ResponseCode == S::ResponseCode::BAD_SIGNATURE)
	{
		Fail(*item, "Can't process request - bad signature." + attempt, true, RetryDelay);
		return;
	}
	// Update removes the item after Process returns, so it is still in its list while the handlers
	// run.
	item->Finished = true;
	item->Loader.reset();
	S::DataCollection envelope;
	envelope.Data = reply.Value.Data;
	// This must run before isFirstRequest is cleared, since it reads that flag, and it precedes
	// HandleReply so that definitions pushed with the first reply are handled before the callbacks
	// run.
	HandlePushedDefinitions(reply.Value.Response);
	isFirstRequest = false;
	HandleReply(*item, reply.Value.Response, envelope);
}

void RequestQueue::RunAttempt(RequestQueueItem& item)
{
	if (item.Loader)
	{
		item.Loader->Abort();
		item.Loader.reset();
	}
	if (!item.PreSerialized)
	{
		// The ids are read again for each attempt, so a call queued before the first OK reply
		// still goes out with the player and session that reply brought.
		const auto bytes = PlayerId().ToByteArray();
		item.Header.UserId = std::vector<uint8_t>(bytes.begin(), bytes.end());
		item.Header.SessionId = sessionId;
		item.PostData = S::BuildRequestBody(item.Header, item.Data, item.State);
	}
	// A retry is captured again, as a frame of its own. A refused capture does not hold back the
	// request.
	if (capture && !capture->Append(item.PostData))
	{
		Log::Warning("RequestQueue: request capture is full or not writable; body not captured");
	}
	platform::http::HttpRequestInfo info;
	info.Url = settings.BaseUrl + "/" + item.Method;
	info.Body = item.PostData;
	item.Loader = transport.Send(std::move(info));
	item.LoadingBeginTimestamp = Now();
}

void RequestQueue::Fail(RequestQueueItem& item, const std::string& message, bool critical, double delay)
{
	if (critical)
	{
		Log::Error(message);
	}
	else
	{
		Log::Info(message);
	}
	// Process works out the delay before this increment, so the count it uses excludes the current
	// failure.
	item.FailureCount += 1;
	item.NextAttemptTimestamp = Now() + delay;
	if (item.Loader)
	{
		// Dropping the loader is what makes Process start a new attempt once the delay has passed.
		item.Loader->Abort();
		item.Loader.reset();
	}
	// From this count on, each further failure raises an event again, so subscribers must cope
	// with repeats.
	if (item.FailureCount >= MaxAttempsToWarning)
	{
		// With offline shared logic on, a time-out or transport error is just a warning, while a
		// bad status, broken data or a bad signature is still a problem.
		const bool problem = !settings.EnableOfflineSharedLogic || critical;
		RaiseGuarded(problem ? OnConnectionProblem : OnConnectionWarning, nullptr, message);
	}
}

void RequestQueue::HandlePushedDefinitions(const S::Response& response)
{
	if (definitions == nullptr || !definitions->IsDefsNewer(response.DefsData))
	{
		return;
	}
	// The dereference relies on IsDefsNewer being false when the reply carries no definitions.
	if (!definitions->SaveDefinitions(*response.DefsData))
	{
		return;
	}
	if (isFirstRequest)
	{
		// On the first reply the saved definitions are applied directly; later ones are announced
		// through OnDefUpdate, leaving the reaction to its subscribers.
		definitions->TryUpdateDefinitions();
		return;
	}
	try
	{
		OnDefUpdate.Raise(*response.DefsData);
	}
	catch (const std::exception& error)
	{
		Log::Exception(error, "RequestQueue: OnDefUpdate subscriber");
	}
}

void RequestQueue::HandleReply(RequestQueueItem& item, const S::Response& response, const S::DataCollection& envelope)
{
	if (response.ResponseCode == S::ResponseCode::OK)
	{
		sessionId = response.SessionId;
		if (response.PlayerId && !DisableWritePlayerIdFromResponse)
		{
			const std::optional<platform::runtime::Guid> playerId =
				platform::runtime::Guid::FromBytes(*response.PlayerId);
			// Bytes that form no GUID, or the empty GUID, leave the stored player id as it is.
			if (playerId && !playerId->IsEmpty())
			{
				SetPlayerId(*playerId);
			}
		}
		// A reply without a token keeps the earlier one.
		if (response.Token && !response.Token->empty())
		{
			roomToken.assign(response.Token->begin(), response.Token->end());
		}
		if (response.ShortId > 0)
		{
			SetShortId(response.ShortId);
			Log::Info("SHORT ID: " + std::to_string(response.ShortId));
		}
		// Each handler is guarded on its own: a throwing subscriber must not swallow the caller's callback.
		const auto report = [&](const std::exception& error)
		{
			Log::Error("Error in processing request '" + item.Method +
			           "' - exception in OnComplete(...) event, check subscribers code " + error.what());
		};
		try
		{
			// The shared event comes before the caller's own callback, so a subscriber such as
			// NetworkState is already back online when that callback runs.
			OnComplete.Raise(response, envelope);
		}
		catch (const std::exception& error)
		{
			report(error);
		}
		if (item.OnComplete)
		{
			try
			{
				item.OnComplete(response, envelope);
			}
			catch (const std::exception& error)
			{
				report(error);
			}
		}
		return;
	}
	// The item's own callback does not run for a failed reply; the caller can learn of it through
	// OnFailed.
	std::string message;
	if (response.ResponseCode == S::ResponseCode::WRONG_REQUEST_SERIAL_NUMBER)
	{
		message = "Can't process request: wrong request serial number";
		Log::Error(message);
	}
	else
	{
		// Subscribers get the full stack trace in this message, while the log line below gets a
		// clipped one.
		message = "Can't process request - bad server response code: " + ResponseCodeName(response.ResponseCode) + " " +
		          response.ServerStackTrace.value_or("");
		// The debug text can hold full states: only its size goes to the log.
		const std::size_t debugSize = response.DebugInfo ? response.DebugInfo->size() : 0;
		Log::Error("Can't process request - bad server response code: " + ResponseCodeName(response.ResponseCode) +
		           " " + Clip(response.ServerStackTrace.value_or("")) +
		           (debugSize > 0 ? " (debug info: " + std::to_string(debugSize) + " bytes)" : std::string()) + " " +
		           S::DescribeForLog(response));
	}
	RaiseGuarded(OnFailed, &response, message);
}

void RequestQueue::RaiseGuarded(Event<const S::Response*, const std::exception&>& event, const S::Response* response,
                                const std::string& message)
{
	// The error lives until this call returns, so a subscriber that wants to keep it must copy
	// what it needs. The response is null when the failure comes from Fail.
	const RequestError error(message);
	try
	{
		event.Raise(response, error);
	}
	catch (const std::exception& handlerError)
	{
		Log::Exception(handlerError, "RequestQueue: event subscriber");
	}
}

void RequestQueue::Remove(std::deque<std::shared_ptr<RequestQueueItem>>& list, const RequestQueueItem* item)
{
	const auto it = std::find_if(list.begin(), list.end(), [item](const auto& entry) { return entry.get() == item; });
	if (it != list.end())
	{
		list.erase(it);
	}
}

void RequestQueue::Unsubscribe()
{
	// The flag makes repeated calls harmless: Freeze, Dispose and the destructor may all come
	// through here.
	if (subscribed)
	{
		updates->UnsubscribeOnUpdate(updateHandler);
		subscribed = false;
	}
}

platform::runtime::Guid RequestQueue::PlayerId() const
{
	if (storage == nullptr)
	{
		return platform::runtime::Guid::Empty();
	}
	const std::string text = storage->GetString(PlayerIdKey, "");
	// A missing entry reads as empty text; text that does not parse gives the empty GUID instead
	// of an error.
	return platform::runtime::Guid::Parse(text).value_or(platform::runtime::Guid::Empty());
}

bool RequestQueue::SetPlayerId(const platform::runtime::Guid& playerId)
{
	return storage != nullptr && storage->SetString(PlayerIdKey, playerId.ToString());
}

int32_t RequestQueue::ShortId() const
{
	if (storage == nullptr)
	{
		return 0;
	}
	const std::string text = storage->GetString(ShortIdKey, "");
	int32_t value = 0;
	const char* end = text.data() + text.size();
	const auto [ptr, error] = std::from_chars(text.data(), end, value);
	// The whole text must be a number: "12x" stops before the end and gives 0, as does a value too
	// large for 32 bits.
	return error == std::errc() && ptr == end && !text.empty() ? value : 0;
}

bool RequestQueue::SetShortId(int32_t shortId)
{
	return storage != nullptr && storage->SetString(ShortIdKey, std::to_string(shortId));
}

} // namespace TavrikLib::Backend
