/*
 * Turns exceptions that escape callbacks into log entries naming the source, so that the guard
 * templates can swallow them and carry on.
 */
#include "platform/core/internal/CallbackGuard.h"

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace platform::core::internal
{

std::string TypeName(const std::type_info& type)
{
	int status = 0;
	// The demangler allocates with malloc, hence free as the deleter; if it fails, the raw name is
	// returned.
	std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
	                                                      &std::free);
	return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

std::string DescribeComponent(const Component& component)
{
	return TypeName(typeid(component)) + " on " + component.Object().FullPath();
}

void ReportComponentException(const Component& component, std::string_view what, const std::exception_ptr& exception)
{
	ReportException(std::string(what) + " of " + DescribeComponent(component), exception);
}

void ReportException(std::string_view source, const std::exception_ptr& exception)
{
	try
	{
		// Rethrown because an exception_ptr shows its contents only to a catch clause; it must not
		// be null.
		std::rethrow_exception(exception);
	}
	catch (const std::exception& error)
	{
		Log::Exception(error, source);
	}
	catch (...)
	{
		Log::Write(LogLevel::Exception, std::string(source) + ": non-standard exception");
	}
}

} // namespace platform::core::internal
