/*
 * Runs HTTP requests through one libcurl multi handle. Send checks a request, queues it and starts
 * it if a slot is free; data moves only in Poll, which also completes ended transfers and refills
 * the slots. A Transfer sits in either the waiting or the running list, and libcurl keeps raw
 * pointers to it while it runs, so it must stay alive at the same address until Release has
 * detached it. Completion handlers run inside these calls and may call Send, so the lists are
 * brought up to date before a request is completed.
 */
#include "platform/http/CurlTransport.h"

#include "platform/core/Assert.h"

#include <curl/curl.h>

#include <deque>
#include <list>
#include <mutex>
#include <string>

namespace platform::http
{
namespace
{

void EnsureCurlInitialised()
{
	static std::once_flag once;
	std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer
{
	std::shared_ptr<HttpRequest> request;
	CURL* easy = nullptr;
	curl_slist* headers = nullptr;
	std::vector<uint8_t> received;
	std::string statusMessage;
	// Copy of MaxResponseBytes, because OnBody is a plain function that sees only its Transfer.
	std::size_t limit = 0;
	bool tooLarge = false;
};

// libcurl calls this for each piece of the body. With a limit of 10 and 8 bytes received, 2 more
// are accepted, while 3 more set tooLarge and end the transfer.
size_t OnBody(char* data, size_t size, size_t count, void* user)
{
	auto* transfer = static_cast<Transfer*>(user);
	const size_t bytes = size * count;
	if (transfer->received.size() + bytes > transfer->limit)
	{
		transfer->tooLarge = true;
		return 0; // makes curl fail the transfer with a write error
	}
	transfer->received.insert(transfer->received.end(), data, data + bytes);
	return bytes;
}

// Keeps the reason phrase of the last status line ("HTTP/1.1 500 Internal Server Error").
size_t OnHeader(char* data, size_t size, size_t count, void* user)
{
	auto* transfer = static_cast<Transfer*>(user);
	const size_t bytes = size * count;
	const std::string_view line(data, bytes);
	if (line.substr(0, 5) == "HTTP/")
	{
		// For "HTTP/1.1 404 Not Found", rest becomes " 404 Not Found"; the search from index 1
		// skips the leading space and finds the one after the code, which leaves "Not Found". A
		// line without a reason phrase gives an empty text.
		std::string_view rest = line.substr(line.find(' ') == std::string_view::npos ? line.size() : line.find(' '));
		const size_t reason = rest.find(' ', 1);
		std::string_view phrase = reason == std::string_view::npos ? std::string_view() : rest.substr(reason + 1);
		while (!phrase.empty() && (phrase.back() == '\r' || phrase.back() == '\n'))
		{
			phrase.remove_suffix(1);
		}
		transfer->statusMessage = std::string(phrase);
	}
	// Any other count than the one passed in would make libcurl fail the transfer.
	return bytes;
}

} // namespace

struct CurlTransport::Impl
{
	CurlTransportOptions options;
	CURLM* multi = nullptr;
	std::deque<std::unique_ptr<Transfer>> waiting;
	std::list<std::unique_ptr<Transfer>> running;

	// Takes over the transfer. On failure the request completes with an error and the transfer is
	// destroyed on return without taking a slot in running.
	void Start(std::unique_ptr<Transfer> transfer)
	{
		const HttpRequestInfo& info = transfer->request->Info();
		CURL* easy = curl_easy_init();
		if (easy == nullptr)
		{
			transfer->request->CompleteWithError("Cannot create a transfer");
			return;
		}
		transfer->easy = easy;
		transfer->limit = options.MaxResponseBytes;
		curl_easy_setopt(easy, CURLOPT_URL, info.Url.c_str());
		curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
		curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
		curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
		curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
		if (!options.CaBundlePath.empty())
		{
			curl_easy_setopt(easy, CURLOPT_CAINFO, options.CaBundlePath.c_str());
		}
		curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, options.ConnectTimeoutMs);
		// Keeps libcurl from using signals for time-outs, which is unsafe in a program with
		// several threads.
		curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
		curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
		curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
		curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
		curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
		curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
		if (info.Method == "POST")
		{
			curl_easy_setopt(easy, CURLOPT_POST, 1L);
			// libcurl does not copy these bytes. They live in the request, which the transfer
			// keeps alive through its shared pointer until after Release.
			curl_easy_setopt(easy, CURLOPT_POSTFIELDS, reinterpret_cast<const char*>(info.Body.data()));
			// The explicit size lets a binary body contain zero bytes; without it libcurl would
			// measure the body as a C string.
			curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(info.Body.size()));
		}
		// No "Expect: 100-continue" round trip for large bodies.
		transfer->headers = curl_slist_append(transfer->headers, "Expect:");
		if (!info.ContentType.empty())
		{
			// curl_slist_append copies the text, so passing a temporary string is fine.
			transfer->headers = curl_slist_append(transfer->headers, ("Content-Type: " + info.ContentType).c_str());
		}
		for (const auto& [name, value] : info.Headers)
		{
			transfer->headers = curl_slist_append(transfer->headers, (name + ": " + value).c_str());
		}
		// The list itself is not copied, so it may be freed only after the easy handle is gone.
		curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
		if (curl_multi_add_handle(multi, easy) != CURLM_OK)
		{
			transfer->request->CompleteWithError("Cannot start the transfer");
			Release(*transfer);
			return;
		}
		running.push_back(std::move(transfer));
	}

	// The handle leaves the multi handle before it is cleaned up, and the header list it refers to
	// is freed last. Clearing both pointers makes a second call harmless.
	void Release(Transfer& transfer)
	{
		if (transfer.easy != nullptr)
		{
			curl_multi_remove_handle(multi, transfer.easy);
			curl_easy_cleanup(transfer.easy);
			transfer.easy = nullptr;
		}
		curl_slist_free_all(transfer.headers);
		transfer.headers = nullptr;
	}

	// Any HTTP status counts as a reply, so a 404 goes to CompleteWithReply. tooLarge is tested
	// before the general case because libcurl itself would report only a write error.
	void Finish(Transfer& transfer, CURLcode result)
	{
		if (result == CURLE_OK)
		{
			long status = 0;
			curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
			transfer.request->CompleteWithReply(static_cast<int>(status), std::move(transfer.statusMessage),
			                                    std::move(transfer.received));
		}
		else if (transfer.tooLarge)
		{
			transfer.request->CompleteWithError("Response body larger than the limit");
		}
		else
		{
			transfer.request->CompleteWithError(curl_easy_strerror(result));
		}
	}

	// A request in these lists that is already done was ended from outside, by Abort for instance.
	// Removing it frees its slot and stops libcurl from working on it.
	void DropAborted()
	{
		for (auto it = running.begin(); it != running.end();)
		{
			if ((*it)->request->IsDone())
			{
				Release(**it);
				it = running.erase(it);
			}
			else
			{
				++it;
			}
		}
		std::erase_if(waiting, [](const std::unique_ptr<Transfer>& transfer) { return transfer->request->IsDone(); });
	}

	void StartWaiting()
	{
		// With MaxConcurrent 8, 6 running and 5 waiting, two start and three stay queued. A failed
		// start does not fill a slot, so the loop moves on to the next one.
		while (running.size() < options.MaxConcurrent && !waiting.empty())
		{
			// Taken off the queue before Start, whose failure path can run a handler that calls
			// Send and changes waiting.
			std::unique_ptr<Transfer> next = std::move(waiting.front());
			waiting.pop_front();
			Start(std::move(next));
		}
	}
};

CurlTransport::CurlTransport(CurlTransportOptions options) : impl(std::make_unique<Impl>())
{
	core::Assert(options.ConnectTimeoutMs > 0, "CurlTransport: ConnectTimeoutMs must be positive");
	core::Assert(options.MaxConcurrent >= 1, "CurlTransport: MaxConcurrent must be at least 1");
	EnsureCurlInitialised();
	impl->options = std::move(options);
	impl->multi = curl_multi_init();
	core::Assert(impl->multi != nullptr, "CurlTransport: curl_multi_init failed");
}

CurlTransport::~CurlTransport()
{
	// Each easy handle is detached before curl_multi_cleanup, and open requests end as aborted so
	// that callers still holding them do not wait forever.
	for (auto& transfer : impl->running)
	{
		impl->Release(*transfer);
		transfer->request->Abort();
	}
	for (auto& transfer : impl->waiting)
	{
		transfer->request->Abort();
	}
	curl_multi_cleanup(impl->multi);
}

std::shared_ptr<HttpRequest> CurlTransport::Send(HttpRequestInfo info)
{
	auto request = std::make_shared<HttpRequest>(std::move(info));
	const std::string refusal = ValidateRequest(request->Info(), impl->options.Policy);
	if (!refusal.empty())
	{
		// The request is done before the caller gets it, so a handler set afterwards is not
		// called; IsDone shows the refusal.
		request->CompleteWithError(refusal);
		return request;
	}
	auto transfer = std::make_unique<Transfer>();
	transfer->request = request;
	impl->waiting.push_back(std::move(transfer));
	impl->StartWaiting();
	return request;
}

void CurlTransport::Poll()
{
	impl->DropAborted();
	impl->StartWaiting();
	int stillRunning = 0;
	curl_multi_perform(impl->multi, &stillRunning);
	int queued = 0;
	while (CURLMsg* message = curl_multi_info_read(impl->multi, &queued))
	{
		if (message->msg != CURLMSG_DONE)
		{
			continue;
		}
		Transfer* finished = nullptr;
		curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&finished));
		// Copied now because the message is no longer valid once Release removes the handle.
		const CURLcode result = message->data.result;
		for (auto it = impl->running.begin(); it != impl->running.end(); ++it)
		{
			if (it->get() == finished)
			{
				// Moved out of running first, so a handler that calls Send finds the slot free and
				// the list consistent.
				std::unique_ptr<Transfer> owned = std::move(*it);
				impl->running.erase(it);
				// Must come before Release, since the status code is read from the easy handle.
				impl->Finish(*owned, result);
				impl->Release(*owned);
				break;
			}
		}
	}
	// Fills the slots freed above; these transfers first move data in the next Poll.
	impl->StartWaiting();
}

std::size_t CurlTransport::ActiveCount() const
{
	std::size_t count = 0;
	for (const auto& transfer : impl->running)
	{
		// Aborted requests stay listed until the next Poll, so they are left out here.
		count += transfer->request->IsDone() ? 0 : 1;
	}
	for (const auto& transfer : impl->waiting)
	{
		count += transfer->request->IsDone() ? 0 : 1;
	}
	return count;
}

} // namespace platform::http
