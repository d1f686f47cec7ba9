/*
 * Keeps providers in a hash map keyed by type and optional name, and serves both resolves and
 * field injection from it. Resolve runs the provider stored here or passes a missing key to the
 * parent. A provider receives the container and may resolve or build up through it again, so calls
 * can nest. BuildUpAs fills fields through Resolve, and ReportError decides whether a failure is
 * only logged or also thrown.
 */
#include "shell/core/Container.h"

#include "libs/utils/TypeNames.h"
#include "platform/core/Log.h"
#include "platform/runtime/TypeRegistry.h"

namespace DependencyInjectionCore
{

namespace
{

using TavrikLib::Utils::TypeNames;

std::string FailureText(const std::exception_ptr& failure)
{
	try
	{
		// An exception_ptr gives no access to its exception, so it is rethrown to read the text;
		// failure must not be null.
		std::rethrow_exception(failure);
	}
	catch (const std::exception& error)
	{
		return error.what();
	}
	catch (...)
	{
		return "unknown error";
	}
}

} // namespace

Container::Container() = default;
Container::~Container() = default;

Container& Container::RegisterCustom(platform::runtime::TypeId type,
                                     std::function<platform::runtime::ObjectValue()> factory)
{
	return RegisterTypeProvider(type, std::make_shared<CustomProviderNonGeneric>(type, std::move(factory)));
}

Container& Container::RegisterTypeProvider(platform::runtime::TypeId type, std::shared_ptr<IProviderWrapper> provider,
                                           RegistrationName name)
{
	providers.insert_or_assign(ContainerKey{type, std::move(name)}, std::move(provider));
	return *this;
}

Container& Container::RegisterTypeProviderWithInheritance(platform::runtime::TypeId type,
                                                          std::shared_ptr<IProviderWrapper> provider,
                                                          RegistrationName name)
{
	// Provider and name are copied because the loop needs them again. All keys share one provider
	// object, so a provider that keeps its instance returns the same one for the class and its
	// bases.
	RegisterTypeProvider(type, provider, name);
	if (const platform::runtime::TypeInfo* info = platform::runtime::TypeRegistry::FindById(type))
	{
		for (const platform::runtime::TypeInfo* base : info->BaseChain())
		{
			RegisterTypeProvider(base->Id(), provider, name);
		}
	}
	return *this;
}

platform::runtime::ObjectValue Container::Resolve(platform::runtime::TypeId type, const RegistrationName& name)
{
	auto found = providers.find(ContainerKey{type, name});
	if (found == providers.end())
	{
		if (ParentContainer != nullptr)
		{
			// The parent's own flags and OnErrorLog now govern a miss, and a provider found there
			// resolves its dependencies from the parent, not from this container.
			return ParentContainer->Resolve(type, name);
		}
		if (!IgnoreResolveErrors)
		{
			ReportError("Cannot resolve dependency for type " + TypeNames::Full(type));
		}
		return {};
	}
	// Held for the call: the provider may replace its own registration.
	std::shared_ptr<IProviderWrapper> provider = found->second;
	std::exception_ptr failure;
	try
	{
		return provider->GetObject(*this);
	}
	catch (...)
	{
		failure = std::current_exception();
	}
	// In strict mode this throws. If that happens in a nested resolve and the outer provider lets
	// it through, the outer Resolve reports it again under its own type.
	ReportError("Cannot resolve dependency for type " + TypeNames::Short(type) + " " + FailureText(failure) + "\n" +
	            platform::core::Log::CaptureStackTrace());
	return {};
}

bool Container::IsRegistred(platform::runtime::TypeId type, const RegistrationName& name) const
{
	return providers.contains(ContainerKey{type, name});
}

bool Container::Unregister(platform::runtime::TypeId type, const RegistrationName& name)
{
	return providers.erase(ContainerKey{type, name}) > 0;
}

bool Container::UnregisterInstance(platform::runtime::TypeId type, const void* instance)
{
	// Unregister looks only here, so a match that came from the parent gives false.
	return Resolve(type).Get() == instance && Unregister(type);
}

void Container::BuildUp(platform::runtime::TypeId type, void* object)
{
	// The void pointer carries no static type, so the registry must adjust the address to the
	// IDependent part.
	auto* dependent = static_cast<IDependent*>(
		platform::runtime::TypeRegistry::Upcast(object, type, platform::runtime::TypeId::Of<IDependent>()));
	BuildUpAs(type, object, dependent);
}

void Container::PrepareCache(std::span<const platform::runtime::TypeId> types)
{
	for (platform::runtime::TypeId type : types)
	{
		typesCache.GetFromCache(type);
	}
}

void Container::BuildUpAs(platform::runtime::TypeId type, void* object, IDependent* dependent)
{
	for (const CachedDependency& dependency : typesCache.GetFromCache(type).Dependencies)
	{
		try
		{
			if (dependency.Kind == nullptr)
			{
				throw ContainerException("the field's type is neither a std::shared_ptr nor a Handle");
			}
			dependency.Kind->Assign(dependency.Bound.Address(object),
			                        Resolve(dependency.Kind->Dependency, dependency.Name));
		}
		catch (const ContainerException&)
		{
			// Other exception types pass through unwrapped. Fields assigned before the failing one
			// keep their new values.
			throw ContainerException("Can't resolve property \"" + dependency.Field->Name() + "\" of class \"" +
			                             TypeNames::Full(type) + "\"",
			                         std::current_exception());
		}
	}
	if (dependent == nullptr)
	{
		return;
	}
	try
	{
		dependent->OnInjected();
	}
	catch (...)
	{
		const std::exception_ptr failure = std::current_exception();
		OnInjectedException.Raise(failure);
		std::rethrow_exception(failure);
	}
}

void Container::ReportError(const std::string& message)
{
	// Raised before the throw, so strict mode still logs the message.
	OnErrorLog.Raise(message);
	if (ThrowOnResolveErrors)
	{
		throw ContainerException(message);
	}
}

} // namespace DependencyInjectionCore
