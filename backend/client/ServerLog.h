#pragma once

#include "platform/runtime/Guid.h"
#include "platform/runtime/Ticks.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::core
{
class IClock;
class Preferences;
} // namespace platform::core
namespace platform::http
{
class HttpRequest;
class IHttpTransport;
} // namespace platform::http

namespace TavrikLib::Backend
{

class IPlayerIdProvider;
class ITimeProvider;

/// Level of a remote log message; written as its integer.
enum class ServerLogLevel : int32_t
{
	Log = 0,
	Debug = 1,
	Error = 2,
	Exception = 3,
};

/// Platform code of the running build; written as its integer.
enum class ServerLogPlatform : int32_t
{
	Android = 0,
	iOS = 1,
	Editor = 2,
	Standalone = 3,
	Other = 4,
};

/// One recorded message.
struct LogMessage
{
	platform::runtime::DateTime Time;
	/// The running message number, a space, then the text.
	std::string Message;
	std::string Tag;
	ServerLogLevel Type = ServerLogLevel::Log;
	platform::runtime::Guid PlayerId;
	std::string Game;
	std::string BuildVersion;
	ServerLogPlatform Platform = ServerLogPlatform::Standalone;
};

/// What the remote log needs of the configuration and the platform.
struct ServerLogSettings
{
	bool LogServerEnabled = false;
	/// Base address ending with "/"; "WriteLog.ashx" is appended.
	std::string LogServer;
	std::string GameName = "Undefined";
	std::string BuildVersion;
	ServerLogPlatform Platform = ServerLogPlatform::Standalone;
	std::filesystem::path DataDirectory;
	/// Most messages kept while they cannot be sent; the oldest go first. [Limit: >= 1]
	std::size_t MaxQueuedMessages = 2000;
};

/// Tagged diagnostics posted in JSON batches to the log server ("WriteLog.ashx"). Unsent messages are saved to
/// "serverLog.bin" on pause, focus loss and quit and restored in the next run; the running message number lives in
/// the preference "ServerLogMessageNumber" and only grows. Only a 2xx reply confirms a batch. A failing batch is
/// retried after 1, 2, ... 15 s; after that the log waits GiveUpPause before it tries again. Main thread only.
class ServerLog
{
public:
	static constexpr const char* FileName = "serverLog.bin";
	static constexpr const char* MessageNumberKey = "ServerLogMessageNumber";
	static constexpr std::uintmax_t MaxFileBytes = 1'048'576;
	static constexpr double MaxSyncDelay = 2.0;
	static constexpr int32_t MaxResendAttemps = 15;
	/// Seconds of quiet after a batch failed MaxResendAttemps times.
	static constexpr double GiveUpPause = 60.0;

	/// Providers may be null: messages are dropped then. Everything borrowed must outlive the log.
	ServerLog(ServerLogSettings settings, platform::http::IHttpTransport& transport,
	          const platform::core::IClock& realTime, ITimeProvider* timeProvider, IPlayerIdProvider* playerIds,
	          platform::core::Preferences& preferences);
	~ServerLog();
	ServerLog(const ServerLog&) = delete;
	ServerLog& operator=(const ServerLog&) = delete;

	/// Records one message (dropped while switched off or a provider is missing).
	void LogMessage(ServerLogLevel level, std::string_view tag, std::string_view message);
	/// The JSON of every recorded message, also written to the file (a write error is ignored).
	std::vector<uint8_t> SaveLogs();
	/// Puts the previous run's saved messages in front; an oversized or unreadable file is deleted.
	void TryToRestoreMessagesFromPrevSession();
	/// One pass of the send loop; call every frame, it acts once per second.
	void Update();

	int32_t MessageNumber() const;
	std::size_t QueuedCount() const { return messages.size(); }
	const std::deque<struct LogMessage>& Messages() const { return messages; }
	std::filesystem::path ServerLogPath() const { return settings.DataDirectory / FileName; }

	/// JSON of a message group: {"Messages":[...]}.
	static std::string ToJson(const std::deque<struct LogMessage>& group);
	/// Reads the JSON of a message group; false (and `out` unchanged) when it is not one.
	static bool FromJson(std::string_view text, std::deque<struct LogMessage>& out);

private:
	void StartBatch();
	void Post();
	double Now() const;

	ServerLogSettings settings;
	platform::http::IHttpTransport& transport;
	const platform::core::IClock& realTime;
	ITimeProvider* timeProvider;
	IPlayerIdProvider* playerIds;
	platform::core::Preferences& preferences;
	int64_t startNanoseconds = 0;
	std::deque<struct LogMessage> messages;
	std::shared_ptr<platform::http::HttpRequest> request;
	std::vector<uint8_t> serializedMessagesBytes;
	std::size_t messagesToSendCount = 0;
	int32_t resendAttemp = 0;
	double nextPassAt = 0.0;
	double retryAt = -1.0;
	bool warnedGameName = false;
};

} // namespace TavrikLib::Backend
