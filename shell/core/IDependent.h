#pragma once

namespace DependencyInjectionCore
{

/// An object that wants to know when the container has filled its injected fields.
class IDependent
{
public:
	virtual ~IDependent() = default;
	/// Called by Container::BuildUp after every injected field of the object was set (also to null).
	virtual void OnInjected() = 0;
};

} // namespace DependencyInjectionCore
