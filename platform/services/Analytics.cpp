/*
 * Turns analytics calls into records that are logged, appended to a file as JSON lines and kept in
 * memory, and writes a last report when the process dies. A recording call builds one record and
 * hands it to Add, which does all three steps. The crash side is process-wide state shared by all
 * instances: InstallCrashHandlers opens the descriptor the handlers write to, and a handler writes
 * the prepared metadata line first and its own line after it.
 */
#include "platform/services/Analytics.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/runtime/Files.h"

#include <cxxabi.h>
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <typeinfo>

namespace platform::services
{
namespace
{

using Json = nlohmann::ordered_json;

std::string_view KindName(AnalyticsRecordKind kind)
{
	switch (kind)
	{
		case AnalyticsRecordKind::Event:
			return "event";
		case AnalyticsRecordKind::CustomKey:
			return "key";
		case AnalyticsRecordKind::UserId:
			return "user";
		case AnalyticsRecordKind::Exception:
			return "exception";
	}
	return "event";
}

Json ValueJson(const AnalyticsValue& value)
{
	return std::visit([](const auto& inner) { return Json(inner); }, value);
}

std::string TypeName(const std::exception& exception)
{
	// typeid on a reference to a polymorphic class gives the thrown type, not std::exception. The
	// demangler allocates its result with malloc, so it is copied into name and then freed; if
	// demangling fails, the raw type name is used.
	int status = 0;
	char* demangled = abi::__cxa_demangle(typeid(exception).name(), nullptr, nullptr, &status);
	std::string name = status == 0 && demangled != nullptr ? demangled : typeid(exception).name();
	std::free(demangled);
	return name;
}

// Crash handlers: the descriptor is opened once so that the signal handler only calls write().
int crashDescriptor = -1;
std::terminate_handler previousTerminate = nullptr;
constexpr std::array<int, 5> FatalSignals{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

void WriteAll(int descriptor, const char* text, std::size_t length)
{
	while (length > 0)
	{
		// write may take only part of the text, so the loop moves on by what was written. An error
		// or a zero result ends it, and with the descriptor still at -1 nothing is written.
		const ssize_t written = ::write(descriptor, text, length);
		if (written <= 0)
		{
			return;
		}
		text += written;
		length -= static_cast<std::size_t>(written);
	}
}

// The user metadata of crash reports, in the order first set, and its line as a crash report writes it, rendered on
// the main thread so that the signal handler only copies it out. The length is 0 while the line is rewritten.
Json crashMetadata = Json::object();
std::array<char, 2048> crashMetadataLine{};
std::atomic<std::size_t> crashMetadataLength = 0;

void WriteCrashMetadata()
{
	const std::size_t length = crashMetadataLength.load(std::memory_order_acquire);
	if (length > 0)
	{
		WriteAll(crashDescriptor, crashMetadataLine.data(), length);
	}
}

void OnFatalSignal(int signalNumber)
{
	// Async-signal-safe: fixed buffer, no allocation, write() only.
	char line[64] = "{\"kind\":\"fatal-signal\",\"signal\":";
	std::size_t length = std::strlen(line);
	// Digits come out lowest first and are copied back in reverse: 12 is stored as '2', '1' and
	// written as 12. The count == 0 test gives the value 0 one digit.
	char digits[12];
	int count = 0;
	for (unsigned value = static_cast<unsigned>(signalNumber); count == 0 || value > 0; value /= 10)
	{
		digits[count++] = static_cast<char>('0' + value % 10);
	}
	while (count > 0)
	{
		line[length++] = digits[--count];
	}
	line[length++] = '}';
	line[length++] = '\n';
	WriteCrashMetadata();
	WriteAll(crashDescriptor, line, length);
	::signal(signalNumber, SIG_DFL);
	::raise(signalNumber);
}

void OnTerminate()
{
	std::string line;
	if (std::exception_ptr current = std::current_exception())
	{
		try
		{
			std::rethrow_exception(current);
		}
		catch (const std::exception& exception)
		{
			line = Analytics::ToJsonLine({AnalyticsRecordKind::Exception,
			                              TypeName(exception),
			                              {{"message", std::string(exception.what())}, {"context", "uncaught"}}});
		}
		catch (...)
		{
			line = Analytics::ToJsonLine(
				{AnalyticsRecordKind::Exception, "unknown", {{"message", ""}, {"context", "uncaught"}}});
		}
	}
	else
	{
		line = R"({"kind":"terminate"})";
	}
	line += '\n';
	WriteCrashMetadata();
	WriteAll(crashDescriptor, line.data(), line.size());
	::signal(SIGABRT, SIG_DFL); // the abort below is the end of this report, not a second crash
	// The handler that was in place before gets its turn; the abort after it covers a missing
	// handler or one that returns.
	if (previousTerminate != nullptr && previousTerminate != &OnTerminate)
	{
		previousTerminate();
	}
	std::abort();
}

} // namespace

Analytics::Analytics(std::filesystem::path recordFile) : file(std::move(recordFile)) {}

void Analytics::CheckAvailability(std::function<void(AnalyticsStatus)> done)
{
	AnalyticsStatus result = AnalyticsStatus::Available;
	if (!file.empty())
	{
		std::error_code error;
		std::filesystem::create_directories(file.parent_path(), error);
		result = runtime::AppendAllText(file, "") ? AnalyticsStatus::Available : AnalyticsStatus::Unavailable;
	}
	// The queued call may outlive this object, so it holds a weak pointer to lifetime and drops
	// out, without calling back, once the object is gone. status is set before the callback, which
	// can therefore read it through Status().
	auto deliver = [this, alive = std::weak_ptr<int>(lifetime), result, callback = std::move(done)]
	{
		if (alive.expired())
		{
			return;
		}
		status = result;
		core::Log::Info(result == AnalyticsStatus::Available
		                    ? "Analytics: local stand-in available (records are kept on this device only)"
		                    : "Analytics: the record file cannot be written; records stay in memory");
		if (callback)
		{
			callback(result);
		}
	};
	// deliver is passed as a named object, so it can still be called here when there is no engine
	// or the post is refused.
	if (core::Engine::Current() == nullptr || !core::MainThreadQueue::Post(deliver))
	{
		deliver();
	}
}

void Analytics::LogEvent(std::string_view name, std::vector<AnalyticsParameter> parameters)
{
	if (name.empty())
	{
		core::Log::Warning("Analytics: an event without a name was dropped");
		return;
	}
	Add({AnalyticsRecordKind::Event, std::string(name), std::move(parameters)});
}

void Analytics::SetCustomKey(std::string_view key, AnalyticsValue value)
{
	Add({AnalyticsRecordKind::CustomKey, std::string(key), {{"value", std::move(value)}}});
}

void Analytics::SetUserId(std::string_view userId)
{
	Add({AnalyticsRecordKind::UserId, HashUserId(userId), {}});
}

bool Analytics::SetCrashReportUserMetadata(std::string_view key, std::string_view value)
{
	// Works on a copy, so a refused entry leaves the current metadata and its rendered line as
	// they were.
	Json metadata = crashMetadata;
	metadata[std::string(key)] = std::string(value);
	// The newline counts towards the limit: 2047 bytes of JSON plus the newline just fit. Invalid
	// UTF-8 is replaced, as dump would otherwise throw.
	const std::string line =
		Json{{"kind", "user-metadata"}, {"metadata", metadata}}.dump(-1, ' ', false, Json::error_handler_t::replace) +
		"\n";
	if (key.empty() || line.size() > crashMetadataLine.size())
	{
		core::Log::Warning("Analytics: crash report metadata refused (an empty key or more than " +
		                   std::to_string(crashMetadataLine.size()) + " bytes in all)");
		return false;
	}
	crashMetadata = std::move(metadata);
	crashMetadataLength.store(0, std::memory_order_release);
	std::memcpy(crashMetadataLine.data(), line.data(), line.size());
	// Storing the length last, with release, pairs with the acquire load in WriteCrashMetadata: a
	// reader that sees this length also sees the bytes copied before it.
	crashMetadataLength.store(line.size(), std::memory_order_release);
	core::Log::Info("Analytics: crash report metadata " + std::string(key) + " set");
	return true;
}

std::optional<std::string> Analytics::CrashReportUserMetadata(std::string_view key)
{
	const auto found = crashMetadata.find(std::string(key));
	return found != crashMetadata.end() ? std::optional<std::string>(found->get<std::string>()) : std::nullopt;
}

void Analytics::RecordException(const std::exception& exception, std::string_view context)
{
	Add({AnalyticsRecordKind::Exception,
	     TypeName(exception),
	     {{"message", std::string(exception.what())}, {"context", std::string(context)}}});
}

std::vector<AnalyticsRecord> Analytics::Events() const
{
	std::vector<AnalyticsRecord> events;
	for (const AnalyticsRecord& record : records)
	{
		if (record.Kind == AnalyticsRecordKind::Event)
		{
			events.push_back(record);
		}
	}
	return events;
}

std::string Analytics::HashUserId(std::string_view userId)
{
	std::uint64_t hash = 14695981039346656037ull;
	for (const char byte : userId)
	{
		// The cast keeps a byte such as 0xC3 from being sign-extended where char is signed, which
		// would flip the upper bits of the hash as well.
		hash ^= static_cast<unsigned char>(byte);
		hash *= 1099511628211ull;
	}
	char text[17];
	std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(hash));
	return text;
}

std::string Analytics::ToJsonLine(const AnalyticsRecord& record)
{
	Json line;
	line["kind"] = KindName(record.Kind);
	line["name"] = record.Name;
	Json parameters = Json::array();
	for (const AnalyticsParameter& parameter : record.Parameters)
	{
		// Pairs in an array, not members of an object, keep the order and repeated names: a
		// parameter stage with the integer 3 becomes ["stage",3].
		parameters.push_back(Json::array({parameter.Name, ValueJson(parameter.Value)}));
	}
	line["parameters"] = std::move(parameters);
	return line.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool Analytics::InstallCrashHandlers(const std::filesystem::path& crashFile)
{
	// Opened before the old descriptor is closed, so a failure leaves an earlier installation in
	// place. O_APPEND keeps the reports of earlier runs.
	const int descriptor = ::open(crashFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
	if (descriptor < 0)
	{
		core::Log::Error("Analytics: cannot open the crash report " + crashFile.string());
		return false;
	}
	if (crashDescriptor >= 0)
	{
		::close(crashDescriptor);
	}
	crashDescriptor = descriptor;
	std::terminate_handler previous = std::set_terminate(&OnTerminate);
	// On a repeated call the previous handler is OnTerminate itself; keeping it would lose the
	// real one and break the chain.
	if (previous != &OnTerminate)
	{
		previousTerminate = previous;
	}
	for (const int signalNumber : FatalSignals)
	{
		struct sigaction action = {};
		action.sa_handler = &OnFatalSignal;
		sigemptyset(&action.sa_mask);
		action.sa_flags = SA_RESETHAND;
		::sigaction(signalNumber, &action, nullptr);
	}
	return true;
}

void Analytics::Add(AnalyticsRecord record)
{
	std::string line = ToJsonLine(record);
	core::Log::Named("Analytics").Info(line);
	// A failed append is warned about once, but later records still try the file, and the record
	// goes into memory either way.
	if (!file.empty() && !runtime::AppendAllText(file, line + "\n") && !writeFailureLogged)
	{
		writeFailureLogged = true;
		core::Log::Warning("Analytics: cannot append to " + file.string() + "; records stay in memory");
	}
	records.push_back(std::move(record));
}

} // namespace platform::services
