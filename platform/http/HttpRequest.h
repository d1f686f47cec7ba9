#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform::http
{

/// What to send: a POST of raw bytes (or a GET for tools) to one URL.
struct HttpRequestInfo
{
	/// "POST" or "GET"; anything else is refused by the transports.
	std::string Method = "POST";
	std::string Url;
	/// Content-Type header of the body; empty sends none.
	std::string ContentType = "application/octet-stream";
	/// Extra headers in sending order (name, value); names and values must not hold CR or LF.
	std::vector<std::pair<std::string, std::string>> Headers;
	std::vector<uint8_t> Body;
};

/// The state of one transfer as game code polls it on the main thread. A transport fills it in its Poll; nothing
/// changes between two polls. Once IsDone() it never changes again.
class HttpRequest
{
public:
	/// Error text when the body was aborted by the caller.
	static constexpr const char* AbortedError = "Request aborted";

	using CompletionHandler = std::function<void(const HttpRequest&)>;

	explicit HttpRequest(HttpRequestInfo requestInfo) : info(std::move(requestInfo)) {}

	const HttpRequestInfo& Info() const { return info; }
	/// True once the transfer ended: a reply, a transport failure or an abort.
	bool IsDone() const { return done; }
	/// Transport failure text ("" when a reply came, whatever its status).
	const std::string& Error() const { return error; }
	bool HasError() const { return !error.empty(); }
	bool IsAborted() const { return aborted; }
	/// HTTP status code of the reply; 0 without a reply.
	int StatusCode() const { return statusCode; }
	/// The reason phrase of the status line ("OK"); empty without one (HTTP/2 has none).
	const std::string& StatusMessage() const { return statusMessage; }
	const std::vector<uint8_t>& ResponseBody() const { return responseBody; }

	/// Called once on the main thread when the transfer ends (also right away on Abort). Replaces an earlier one.
	void SetOnComplete(CompletionHandler handler) { onComplete = std::move(handler); }
	/// Ends the transfer now: done, with AbortedError as error. Nothing once done already.
	void Abort();

	/// Transport side: records a reply and runs the completion handler. Nothing once done.
	void CompleteWithReply(int status, std::string message, std::vector<uint8_t> body);
	/// Transport side: records a transport failure and runs the completion handler. Nothing once done.
	void CompleteWithError(std::string errorText);

private:
	void Finish();

	HttpRequestInfo info;
	bool done = false;
	bool aborted = false;
	std::string error;
	int statusCode = 0;
	std::string statusMessage;
	std::vector<uint8_t> responseBody;
	CompletionHandler onComplete;
};

} // namespace platform::http
