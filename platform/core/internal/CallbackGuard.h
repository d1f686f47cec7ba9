#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <typeinfo>

namespace platform::core
{
class Component;
}

namespace platform::core::internal
{

/// Readable name of a type from its type_info (demangled, namespace-qualified).
std::string TypeName(const std::type_info& type);
/// "<component type> on <object path>" for log lines.
std::string DescribeComponent(const Component& component);
/// Logs the exception that escaped what (a callback name such as "Update") of component, at exception level.
void ReportComponentException(const Component& component, std::string_view what, const std::exception_ptr& exception);
/// Logs the exception that escaped source (a hook, a posted call), at exception level.
void ReportException(std::string_view source, const std::exception_ptr& exception);

/// Runs call(); an exception escaping it is logged with the component and callback name, never rethrown: the frame
/// loop goes on with the next callback.
template <typename Call>
void GuardedCall(const Component& component, std::string_view what, Call&& call)
{
	try
	{
		call();
	}
	catch (...)
	{
		ReportComponentException(component, what, std::current_exception());
	}
}

/// As GuardedCall, for callbacks that belong to no component.
template <typename Call>
void GuardedCall(std::string_view source, Call&& call)
{
	try
	{
		call();
	}
	catch (...)
	{
		ReportException(source, std::current_exception());
	}
}

} // namespace platform::core::internal
