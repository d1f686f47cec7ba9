#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace platform::core
{

/// Thrown by a failed Assert or AssertNotNull; what() is the assertion's message as given (tags included).
class AssertionException : public std::logic_error
{
public:
	explicit AssertionException(const std::string& message) : std::logic_error(message) {}
};

/// Checks a programming or configuration precondition. When condition is false: logs message at assert level
/// (Log::Assertion) and throws AssertionException carrying it. Stays on in every build.
void Assert(bool condition, std::string_view message);

/// Assert that pointer (raw or smart) is not null, with the same log-and-throw on failure.
template <typename Pointer>
void AssertNotNull(const Pointer& pointer, std::string_view message)
{
	Assert(pointer != nullptr, message);
}

} // namespace platform::core
