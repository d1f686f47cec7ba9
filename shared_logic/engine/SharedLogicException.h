#pragma once

#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>

namespace TavrikLib::SharedLogicBase
{

/// The error of the engine's serial-number checks.
class SharedLogicException : public std::runtime_error
{
public:
	enum class SharedLogicExceptionType : int32_t
	{
		WRONG_COMMANDS_ORDER = 0,
		LOST_COMMANDS = 1,
		PROMO_CODE_ERROR = 2,
	};

	SharedLogicException(SharedLogicExceptionType exceptionType, const std::string& message)
		: std::runtime_error(message)
		, type(exceptionType)
	{
	}

	SharedLogicExceptionType ExceptionType() const { return type; }

private:
	SharedLogicExceptionType type;
};

/// Raised by the default dispatch for an envelope it cannot place (unknown id, unknown module).
class InvalidCommandError : public std::logic_error
{
public:
	using std::logic_error::logic_error;
};

/// Prefix of every critical error of command execution.
inline constexpr const char* CriticalErrorPrefix = "CRITICAL EXCEPTION IN SHARED LOGIC: ";
/// Prefix of every shared-logic line in the engine log.
inline constexpr const char* LogPrefix = "SL: ";

/// The critical-error text of a failed command: CriticalErrorPrefix + the text of the nested exception (empty when
/// there is none) + "\n" + the message + "\n" + the stack trace (empty where the toolchain has none).
std::string CriticalErrorText(const std::exception& error, const std::string& stackTrace);

} // namespace TavrikLib::SharedLogicBase
