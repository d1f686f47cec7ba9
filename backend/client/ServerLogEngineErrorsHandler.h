#pragma once

#include "platform/core/Log.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::core
{
class IClock;
}
namespace platform::http
{
class IHttpTransport;
}

namespace TavrikLib::Backend
{

/// Collects the message text of the engine log's error and exception lines and posts them once a second of real
/// time to the log server's "CountLogError.ashx" as {"Game": name, "Errors": [text, ...]}. The pack is cleared on
/// each post and the post's result is not looked at, so an unreachable server loses those lines (they are in the
/// local engine log). Lines reach it through the main-thread log queue, drained once per frame. Main thread only.
class ServerLogEngineErrorsHandler
{
public:
	static constexpr const char* EndpointName = "CountLogError.ashx";
	/// Seconds between two posts.
	static constexpr double PostInterval = 1.0;

	/// `logServer` is the base address ending with "/". `transport` and `realTime` are borrowed and must outlive
	/// the handler. Subscribes to the engine log at once.
	ServerLogEngineErrorsHandler(std::string logServer, std::string gameName, platform::http::IHttpTransport& transport,
	                             const platform::core::IClock& realTime);
	/// Unsubscribes from the engine log; a post in flight is left to finish.
	~ServerLogEngineErrorsHandler();
	ServerLogEngineErrorsHandler(const ServerLogEngineErrorsHandler&) = delete;
	ServerLogEngineErrorsHandler& operator=(const ServerLogEngineErrorsHandler&) = delete;

	/// Keeps the text of an error or exception line; other levels are ignored.
	void HandleLog(const platform::core::LogMessage& line);
	/// Posts the collected lines when a second passed since the last post and there are any; call once per frame.
	void Update();

	/// Lines collected since the last post.
	const std::vector<std::string>& Errors() const { return errors; }

	/// The JSON of one pack: {"Game": game, "Errors": [...]}.
	static std::string ToJson(std::string_view game, const std::vector<std::string>& errors);

private:
	double Now() const;

	std::string url;
	std::string gameName;
	platform::http::IHttpTransport& transport;
	const platform::core::IClock& realTime;
	int64_t startNanoseconds = 0;
	double nextPostAt = PostInterval;
	std::vector<std::string> errors;
	platform::core::LogListenerId listener = 0;
};

} // namespace TavrikLib::Backend
