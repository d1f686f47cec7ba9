#pragma once

#include "platform/runtime/ObjectValue.h"

#include <memory>
#include <utility>

namespace DependencyInjectionCore
{

class Container;

/// What a container stores per key: makes or finds the object of a resolve. A provider may throw; the container
/// then reports the error and yields none.
class IProviderWrapper
{
public:
	virtual ~IProviderWrapper() = default;
	/// The object, typed as the registration's type; empty for none. container is the one resolving.
	virtual platform::runtime::ObjectValue GetObject(Container& container) = 0;
};

/// A typed provider. Services come with shared ownership; scene objects and components, which their objects own,
/// come as Borrowed pointers that own nothing.
template <class T>
class IObjectProvider
{
public:
	virtual ~IObjectProvider() = default;
	/// The object; nullptr for none.
	virtual std::shared_ptr<T> GetObject(Container& container) = 0;
};

/// A pointer to an engine object that shares no ownership (its use count is 0): valid while the object lives.
template <class T>
std::shared_ptr<T> Borrowed(T* object)
{
	return std::shared_ptr<T>(std::shared_ptr<T>(), object);
}

/// Stores a typed provider of TMade under a key of type T: the object is handed out typed as T.
template <class T, class TMade = T>
class ProviderWrapper final : public IProviderWrapper
{
public:
	explicit ProviderWrapper(std::unique_ptr<IObjectProvider<TMade>> typedProvider) : provider(std::move(typedProvider))
	{
	}

	platform::runtime::ObjectValue GetObject(Container& container) override
	{
		return platform::runtime::ObjectValue::From<T>(std::shared_ptr<T>(provider->GetObject(container)));
	}

private:
	std::unique_ptr<IObjectProvider<TMade>> provider;
};

} // namespace DependencyInjectionCore
