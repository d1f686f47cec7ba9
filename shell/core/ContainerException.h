#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

namespace DependencyInjectionCore
{

/// The container's error: a provider or finder that cannot produce its object, a field that cannot be filled, or a
/// resolve error in strict mode. May wrap the exception that caused it.
class ContainerException : public std::runtime_error
{
public:
	explicit ContainerException(const std::string& message) : std::runtime_error(message) {}
	ContainerException(const std::string& message, std::exception_ptr inner)
		: std::runtime_error(message)
		, innerException(std::move(inner))
	{
	}

	/// The wrapped exception; null when there is none.
	const std::exception_ptr& InnerException() const { return innerException; }

private:
	std::exception_ptr innerException;
};

} // namespace DependencyInjectionCore
