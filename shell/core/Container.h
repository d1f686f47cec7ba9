#pragma once

#include "libs/utils/D.h"
#include "libs/utils/Event.h"
#include "platform/core/ComponentTypes.h"
#include "platform/core/Handle.h"
#include "platform/runtime/ObjectValue.h"
#include "platform/runtime/RuntimeErrors.h"
#include "platform/runtime/TypeId.h"
#include "shell/core/ContainerException.h"
#include "shell/core/ContainerKey.h"
#include "shell/core/IDependent.h"
#include "shell/core/IObjectProvider.h"
#include "shell/core/InjectableType.h"
#include "shell/core/TypesCache.h"

#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

namespace DependencyInjectionCore
{

template <class T>
class ActivatorObjectProvider;
template <class T>
class SingletonProvider;
template <class T>
class InstanceProvider;
template <class T>
class SceneInstanceProvider;
template <class T>
class CustomProvider;
template <class T>
class CustomProviderSingleton;

/// The dependency-injection container: registrations keyed by (type, optional name), each served by a provider,
/// and injection of the declared fields of objects (see InjectableType). A key it lacks is asked of its parent;
/// a miss without a parent, or a provider that throws, yields none and is reported on OnErrorLog (once per error).
/// Every registration replaces whatever was stored under its key and returns the container. The two-type forms
/// <T, TDerived> store under T a provider over TDerived. The container owns its providers; providers of services
/// share ownership of what they hand out. Main thread only.
///
/// Services come as std::shared_ptr. Scene objects and components (owned by their objects) come as pointers that
/// own nothing: use them at once or keep them in a Handle.
class Container
{
public:
	Container();
	~Container();
	Container(const Container&) = delete;
	Container& operator=(const Container&) = delete;

	/// Asked for the keys this container does not hold; nullptr unless set. Borrowed: it must outlive its use here.
	Container* ParentContainer = nullptr;
	/// Raised with the text of each resolve error this container reports.
	Event<const std::string&> OnErrorLog;
	/// Raised with what an object's OnInjected threw, before BuildUp rethrows it.
	Event<std::exception_ptr> OnInjectedException;
	/// A key missing here and without a parent yields none without a message.
	bool IgnoreResolveErrors = false;
	/// Strict mode, for tests: each error this container reports on OnErrorLog is then thrown as a
	/// ContainerException with the same text (BuildUp wraps it naming the field), so no miss passes as a null.
	bool ThrowOnResolveErrors = false;

	/// A new TDerived (default-constructed, then built up as TDerived) on every resolve.
	template <class T, class TDerived = T>
	Container& RegisterType(RegistrationName name = {})
	{
		return RegisterProvider<T, TDerived>(std::make_unique<ActivatorObjectProvider<TDerived>>(), std::move(name));
	}
	/// One TDerived, made and built up on the first resolve, then always the same.
	template <class T, class TDerived = T>
	Container& RegisterSingleton(RegistrationName name = {})
	{
		return RegisterProvider<T, TDerived>(std::make_unique<SingletonProvider<TDerived>>(), std::move(name));
	}
	/// A fixed object (shared; never built up by the container).
	template <class T, class TDerived = T>
	Container& RegisterInstance(std::shared_ptr<TDerived> instance, RegistrationName name = {})
	{
		return RegisterProvider<T, TDerived>(std::make_unique<InstanceProvider<TDerived>>(std::move(instance)),
		                                     std::move(name));
	}
	/// A fixed scene object or component (or an interface a component implements), held weakly: none once destroyed.
	template <class T, class TDerived = T>
	Container& RegisterInstance(platform::core::Handle<std::type_identity_t<TDerived>> instance,
	                            RegistrationName name = {})
	{
		return RegisterProvider<T, TDerived>(std::make_unique<SceneInstanceProvider<TDerived>>(instance),
		                                     std::move(name));
	}
	/// The factory's result on every resolve (never built up by the container).
	template <class T, class TDerived = T>
	Container& RegisterCustom(std::type_identity_t<std::function<std::shared_ptr<TDerived>()>> factory,
	                          RegistrationName name = {})
	{
		return RegisterProvider<T, TDerived>(std::make_unique<CustomProvider<TDerived>>(std::move(factory)),
		                                     std::move(name));
	}
	/// The factory's result for a type known at run time, under (type, no name); factory's objects are typed by it.
	Container& RegisterCustom(platform::runtime::TypeId type, std::function<platform::runtime::ObjectValue()> factory);
	/// The factory's first result that is not none, kept; a none result is asked for again on the next resolve.
	template <class T>
	Container& RegisterCustomSingleton(std::function<std::shared_ptr<T>()> factory, RegistrationName name = {})
	{
		return RegisterProvider<T, T>(std::make_unique<CustomProviderSingleton<T>>(std::move(factory)),
		                              std::move(name));
	}
	/// A provider of TDerived under T.
	template <class T, class TDerived = T>
	Container& RegisterProvider(std::type_identity_t<std::unique_ptr<IObjectProvider<TDerived>>> provider,
	                            RegistrationName name = {})
	{
		static_assert(std::is_convertible_v<TDerived*, T*>, "TDerived derives from or implements T");
		return RegisterTypeProvider(platform::runtime::TypeId::Of<T>(),
		                            std::make_shared<ProviderWrapper<T, TDerived>>(std::move(provider)),
		                            std::move(name));
	}
	/// An untyped provider under (type, name).
	Container& RegisterTypeProvider(platform::runtime::TypeId type, std::shared_ptr<IProviderWrapper> provider,
	                                RegistrationName name = {});
	/// The same provider under (type, name) and under each registered base class of type, nearest first (the type
	/// registry's class chain; interfaces are not registered).
	Container& RegisterTypeProviderWithInheritance(platform::runtime::TypeId type,
	                                               std::shared_ptr<IProviderWrapper> provider,
	                                               RegistrationName name = {});

	/// The object under (type, name): from this container's provider, else from the parent, else none (reported
	/// unless IgnoreResolveErrors). A provider that throws gives none, reported here with the short type name, the
	/// error and a stack trace. In strict mode every report also throws ContainerException.
	platform::runtime::ObjectValue Resolve(platform::runtime::TypeId type, const RegistrationName& name = {});
	/// Resolve as T; none stays nullptr. Throws InvalidCastError when the object is not a T.
	template <class T>
	std::shared_ptr<T> Resolve(const RegistrationName& name = {})
	{
		platform::runtime::ObjectValue value = Resolve(platform::runtime::TypeId::Of<T>(), name);
		std::shared_ptr<T> typed = value.Share<T>();
		if (value.HasValue() && typed == nullptr)
		{
			throw platform::runtime::InvalidCastError();
		}
		return typed;
	}

	/// Resolve as T when this container holds a provider under (T, name); nullptr, unreported, otherwise.
	template <class T>
	std::shared_ptr<T> TryResolve(const RegistrationName& name = {})
	{
		return IsRegistred<T>(name) ? Resolve<T>(name) : nullptr;
	}

	/// True when this container (not its parent) holds a provider under (type, name).
	bool IsRegistred(platform::runtime::TypeId type, const RegistrationName& name = {}) const;
	template <class T>
	bool IsRegistred(const RegistrationName& name = {}) const
	{
		return IsRegistred(platform::runtime::TypeId::Of<T>(), name);
	}
	/// Removes (type, name) from this container (not its parent); true when something was removed.
	bool Unregister(platform::runtime::TypeId type, const RegistrationName& name = {});
	template <class T>
	bool Unregister(const RegistrationName& name = {})
	{
		return Unregister(platform::runtime::TypeId::Of<T>(), name);
	}
	/// Unregisters (type, no name) only when it resolves to the very object instance (given as a pointer to a
	/// type), so a newer registration by another object stays. The resolve is a full one: a miss asks the parent
	/// and may report, and a provider that makes objects makes one. True when something was removed.
	bool UnregisterInstance(platform::runtime::TypeId type, const void* instance);
	template <class T>
	bool UnregisterInstance(const T* instance)
	{
		return Resolve<T>().get() == instance && Unregister<T>();
	}

	/// Fills the injected fields of object as T sees them (T's own fields that are not public, the protected ones
	/// of its bases), each with Resolve(field's type, field's name): a field that resolves to none is set to none.
	/// Then calls OnInjected when the object is an IDependent; what that throws is raised on OnInjectedException
	/// and rethrown. A ContainerException while a field resolves (strict mode, a holder that does not suit) is
	/// thrown as ContainerException "Can't resolve property "<field>" of class "<T>"" wrapping it; the other
	/// fields are then left and OnInjected is not called. Declares T first when it declares itself.
	template <class T>
	void BuildUp(T& object)
	{
		EnsureDeclared<T>();
		BuildUpAs(platform::runtime::TypeId::Of<T>(), &object, DependentOf(object));
	}
	/// BuildUp for a type known at run time: object points to a type. OnInjected is called when the type
	/// registry says type implements IDependent.
	void BuildUp(platform::runtime::TypeId type, void* object);
	/// BuildUp as the object's run-time class: a class declared with InjectableType, else the registered
	/// component type of a component, else B itself when that is the run-time class. Asserts otherwise.
	template <class B>
	void BuildUpAsRuntimeType(B& object)
	{
		static_assert(std::is_polymorphic_v<B>, "the run-time class is found through a virtual table");
		const platform::runtime::TypeId declared = InjectionRegistry::FindDeclared(typeid(object));
		if (declared.IsValid())
		{
			BuildUpAs(declared, dynamic_cast<void*>(&object), dynamic_cast<IDependent*>(&object));
			return;
		}
		if constexpr (std::is_base_of_v<platform::core::Component, B>)
		{
			if (const platform::core::ComponentType* type = platform::core::ComponentTypes::Of(object))
			{
				BuildUpAs(type->Info->Id(), type->FieldOwner(object), dynamic_cast<IDependent*>(&object));
				return;
			}
		}
		D::Assert(typeid(object) == typeid(B), std::string("the run-time class '") + typeid(object).name() +
		                                           "' of an object built up as its own class is not declared");
		BuildUp<B>(object);
	}
	/// Works out and caches the injected fields of each type, in order, injecting nothing.
	void PrepareCache(std::span<const platform::runtime::TypeId> types);

private:
	template <class T>
	static IDependent* DependentOf(T& object)
	{
		if constexpr (std::is_base_of_v<IDependent, T>)
		{
			return &object;
		}
		else if constexpr (std::is_polymorphic_v<T>)
		{
			return dynamic_cast<IDependent*>(&object);
		}
		else
		{
			return nullptr;
		}
	}

	void BuildUpAs(platform::runtime::TypeId type, void* object, IDependent* dependent);
	/// Raises OnErrorLog with message; in strict mode then throws it as a ContainerException.
	void ReportError(const std::string& message);

	TypesCache typesCache;
	std::unordered_map<ContainerKey, std::shared_ptr<IProviderWrapper>> providers;
};

} // namespace DependencyInjectionCore

#include "shell/core/ObjectProviders.h"
