/*
 * Queues numbered log messages and sends them to a server as JSON, one batch at a time. LogMessage
 * appends to the queue; Update starts a batch from the whole queue, watches its request, and then
 * either erases the confirmed messages from the front or schedules a repeat. The two share
 * messagesToSendCount, the number of messages at the front that belong to the current batch. Saved
 * messages have to be restored before the first batch starts, because inserting them in front
 * would shift what that count covers.
 */
#include "backend/client/ServerLog.h"

#include "backend/client/IPlayerIdProvider.h"
#include "backend/client/ITimeProvider.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Preferences.h"
#include "platform/http/IHttpTransport.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <system_error>

namespace TavrikLib::Backend
{
namespace
{

using platform::core::Log;

bool IsSuccess(const platform::http::HttpRequest& request)
{
	return !request.HasError() && request.StatusCode() >= 200 && request.StatusCode() < 300;
}

} // namespace

ServerLog::ServerLog(ServerLogSettings logSettings, platform::http::IHttpTransport& httpTransport,
                     const platform::core::IClock& realTimeClock, ITimeProvider* time, IPlayerIdProvider* ids,
                     platform::core::Preferences& prefs)
	: settings(std::move(logSettings))
	, transport(httpTransport)
	, realTime(realTimeClock)
	, timeProvider(time)
	, playerIds(ids)
	, preferences(prefs)
	, startNanoseconds(realTimeClock.Nanoseconds())
{
	if (settings.MaxQueuedMessages == 0)
	{
		// With a limit of 0, LogMessage would remove each message right after adding it.
		settings.MaxQueuedMessages = 1;
	}
	if (!settings.LogServerEnabled)
	{
		return;
	}
	if (timeProvider == nullptr)
	{
		Log::Error("ITimeProvider is null! ServerLog will not work. Register SharedTime as ITimeProvider.");
	}
	if (playerIds == nullptr)
	{
		Log::Error("IPlayerIdProvider is null!  ServerLog will not work. Register RequestQueue as IPlayerIdProvider.");
	}
}

ServerLog::~ServerLog()
{
	if (request)
	{
		request->Abort();
	}
}

double ServerLog::Now() const
{
	// Subtracting while the values are still integers keeps the full nanosecond precision; only
	// the small difference becomes a double.
	return platform::core::NanosecondsToSeconds(realTime.Nanoseconds() - startNanoseconds);
}

int32_t ServerLog::MessageNumber() const
{
	return preferences.GetInt(MessageNumberKey, 0);
}

void ServerLog::LogMessage(ServerLogLevel level, std::string_view tag, std::string_view message)
{
	// This check comes before the numbering, so a message refused here uses up no number.
	if (timeProvider == nullptr || playerIds == nullptr || !settings.LogServerEnabled)
	{
		return;
	}
	if (settings.GameName == "Undefined" && !warnedGameName)
	{
		warnedGameName = true;
		Log::Warning("Please set ServerLog GameName to appropriate value");
	}
	// The number is stored before the message is queued and is not given back if the message is
	// later pushed out, so a gap in the numbers on the server shows a loss.
	const int32_t number = MessageNumber() + 1;
	preferences.SetInt(MessageNumberKey, number);
	// The word struct is needed because the member function LogMessage hides the type of the same
	// name inside this class.
	struct LogMessage entry;
	entry.Time = timeProvider->Now();
	entry.Message = std::to_string(number) + " " + std::string(message);
	entry.Tag = std::string(tag);
	entry.Type = level;
	entry.PlayerId = playerIds->PlayerId();
	entry.Game = settings.GameName;
	entry.BuildVersion = settings.BuildVersion;
	entry.Platform = settings.Platform;
	messages.push_back(std::move(entry));
	if (messages.size() > settings.MaxQueuedMessages)
	{
		// Example with a limit of 3 and a batch of 3 in flight: a fourth message pushes out the
		// first and the count drops to 2, so a success erases the two that are left and keeps the
		// new one.
		messages.pop_front();
		// A dropped message may belong to the batch in flight: it is no longer there to confirm.
		if (messagesToSendCount > 0)
		{
			--messagesToSendCount;
		}
	}
	Log::Info("ServerLog: " + std::string(tag) + " " + std::string(message));
}

std::string ServerLog::ToJson(const std::deque<struct LogMessage>& group)
{
	nlohmann::json list = nlohmann::json::array();
	for (const struct LogMessage& entry : group)
	{
		list.push_back({{"Time", entry.Time.ToIsoString()},
		                {"Message", entry.Message},
		                {"Tag", entry.Tag},
		                {"Type", static_cast<int32_t>(entry.Type)},
		                {"PlayerId", entry.PlayerId.ToString()},
		                {"PlayerIdString", entry.PlayerId.ToString()},
		                {"Game", entry.Game},
		                {"BuildVersion", entry.BuildVersion},
		                {"Platform", static_cast<int32_t>(entry.Platform)}});
	}
	// With the replace handler, invalid UTF-8 in a message becomes a replacement character; the
	// default handler would throw.
	return nlohmann::json{{"Messages", list}}.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool ServerLog::FromJson(std::string_view text, std::deque<struct LogMessage>& out)
{
	const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
	// Parsing without exceptions yields a discarded value on bad text, which is not an object. The
	// contains test must come before the const operator[], which is undefined for a missing key.
	if (!document.is_object() || !document.contains("Messages") || !document["Messages"].is_array())
	{
		return false;
	}
	std::deque<struct LogMessage> parsed;
	for (const nlohmann::json& item : document["Messages"])
	{
		if (!item.is_object())
		{
			return false;
		}
		struct LogMessage entry;
		const auto time = platform::runtime::DateTime::ParseIso(item.value("Time", ""));
		const auto playerId = platform::runtime::Guid::Parse(item.value("PlayerId", ""));
		const int32_t type = item.value("Type", -1);
		const int32_t platformCode = item.value("Platform", -1);
		// A missing Type or Platform reads as -1 and is refused here. The upper bounds 3 and 4 are
		// the last values of ServerLogLevel and ServerLogPlatform and must grow with them.
		if (!time || !playerId || type < 0 || type > 3 || platformCode < 0 || platformCode > 4)
		{
			return false;
		}
		entry.Time = *time;
		entry.PlayerId = *playerId;
		entry.Type = static_cast<ServerLogLevel>(type);
		entry.Platform = static_cast<ServerLogPlatform>(platformCode);
		entry.Message = item.value("Message", "");
		entry.Tag = item.value("Tag", "");
		entry.Game = item.value("Game", "");
		entry.BuildVersion = item.value("BuildVersion", "");
		parsed.push_back(std::move(entry));
	}
	// Assigned only after every item has passed, so one bad item rejects the whole group and
	// leaves the caller's queue as it was.
	out = std::move(parsed);
	return true;
}

std::vector<uint8_t> ServerLog::SaveLogs()
{
	const std::string json = ToJson(messages);
	std::ofstream out(ServerLogPath(), std::ios::binary | std::ios::trunc);
	out.write(json.data(), static_cast<std::streamsize>(json.size()));
	return std::vector<uint8_t>(json.begin(), json.end());
}

void ServerLog::TryToRestoreMessagesFromPrevSession()
{
	std::error_code error;
	const std::filesystem::path path = ServerLogPath();
	if (!std::filesystem::exists(path, error))
	{
		return;
	}
	const std::uintmax_t size = std::filesystem::file_size(path, error);
	// A file whose size cannot be read is treated like one that is too big. A file of exactly
	// MaxFileBytes is still accepted.
	if (error || size > MaxFileBytes)
	{
		Log::Warning("Server log is too big. Destroying server log");
		std::filesystem::remove(path, error);
		return;
	}
	std::ifstream in(path, std::ios::binary);
	const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	std::deque<struct LogMessage> restored;
	if (!FromJson(text, restored))
	{
		Log::Warning("Server log file is unreadable; dropped");
		std::filesystem::remove(path, error);
		return;
	}
	// Restored messages are older than those already recorded in this run, so they go in front and
	// are the first to be trimmed: with a limit of 2000, 1500 restored and 600 new ones lose the
	// 100 oldest restored.
	messages.insert(messages.begin(), restored.begin(), restored.end());
	while (messages.size() > settings.MaxQueuedMessages)
	{
		messages.pop_front();
	}
}

void ServerLog::Update()
{
	if (timeProvider == nullptr || playerIds == nullptr || !settings.LogServerEnabled)
	{
		return;
	}
	const double now = Now();
	// A retryAt of zero or more means a failed batch is waiting for its repeat. Returning here
	// until then keeps StartBatch from replacing the batch.
	if (retryAt >= 0.0)
	{
		if (now >= retryAt)
		{
			retryAt = -1.0;
			Post();
			nextPassAt = now + 1.0;
		}
		return;
	}
	if (now < nextPassAt)
	{
		return;
	}
	nextPassAt = now + 1.0;
	if (request)
	{
		if (!request->IsDone())
		{
			return;
		}
		if (IsSuccess(*request))
		{
			// The count is capped at the queue size so that erase cannot run past the end.
			// Messages recorded after the batch started stay queued.
			const std::size_t confirmed = std::min(messagesToSendCount, messages.size());
			messages.erase(messages.begin(), messages.begin() + static_cast<std::ptrdiff_t>(confirmed));
			messagesToSendCount = 0;
			std::error_code error;
			std::filesystem::remove(ServerLogPath(), error);
			request.reset();
			return;
		}
		request.reset();
		if (resendAttemp < MaxResendAttemps)
		{
			resendAttemp += 1;
			// The wait grows by one second per failure: 1 s after the first, 2 s after the second,
			// up to 15 s. With the first post, a batch is sent at most 16 times.
			retryAt = now + resendAttemp;
			return;
		}
		Log::Error("Unable to send log to server " + settings.LogServer);
		resendAttemp = 0;
		messagesToSendCount = 0;
		// Replaces the one-second step set above. The messages stay queued, and the next
		// StartBatch serializes them again together with newer ones.
		nextPassAt = now + GiveUpPause;
		return;
	}
	// Now() counts from construction, so no batch starts within the first MaxSyncDelay seconds.
	if (now > MaxSyncDelay && !messages.empty())
	{
		StartBatch();
	}
}

void ServerLog::StartBatch()
{
	// The count and the bytes must be taken from the same queue state, since a success erases
	// exactly the messages that were serialized.
	messagesToSendCount = messages.size();
	serializedMessagesBytes = SaveLogs();
	resendAttemp = 0;
	Post();
}

void ServerLog::Post()
{
	platform::http::HttpRequestInfo info;
	info.Url = settings.LogServer + "WriteLog.ashx";
	info.ContentType = "application/json";
	// Copied rather than moved, because a repeat posts the same bytes again.
	info.Body = serializedMessagesBytes;
	request = transport.Send(std::move(info));
}

} // namespace TavrikLib::Backend
