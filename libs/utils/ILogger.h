#pragma once

#include <string_view>

namespace Kuv::Utils::Logger
{

/// A log sink that optional collaborators write to; see LoggerStub and ILoggerExtensions.
class ILogger
{
public:
	virtual ~ILogger() = default;
	virtual void Log(std::string_view message) = 0;
	virtual void LogError(std::string_view message) = 0;
	virtual void LogWarning(std::string_view message) = 0;
};

/// A logger that drops every message.
class LoggerStub final : public ILogger
{
public:
	void Log(std::string_view) override {}
	void LogError(std::string_view) override {}
	void LogWarning(std::string_view) override {}
};

} // namespace Kuv::Utils::Logger

namespace Kuv::Utils::Extensions
{

/// Writes to a logger that may be missing.
struct ILoggerExtensions
{
	/// logger->Log(message) when logger is set; nothing otherwise.
	static void ConditionalLog(Logger::ILogger* logger, std::string_view message)
	{
		if (logger != nullptr)
		{
			logger->Log(message);
		}
	}
	/// logger->LogError(message) when logger is set; nothing otherwise.
	static void ConditionalLogError(Logger::ILogger* logger, std::string_view message)
	{
		if (logger != nullptr)
		{
			logger->LogError(message);
		}
	}
	/// logger->LogWarning(message) when logger is set; nothing otherwise.
	static void ConditionalLogWarning(Logger::ILogger* logger, std::string_view message)
	{
		if (logger != nullptr)
		{
			logger->LogWarning(message);
		}
	}
};

} // namespace Kuv::Utils::Extensions
