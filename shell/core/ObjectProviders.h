#pragma once

#include "platform/core/Handle.h"
#include "platform/runtime/ObjectValue.h"
#include "shell/core/Container.h"
#include "shell/core/IObjectProvider.h"

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace DependencyInjectionCore
{

/// A new T on every call, built up as T.
template <class T>
class ActivatorObjectProvider final : public IObjectProvider<T>
{
public:
	std::shared_ptr<T> GetObject(Container& container) override
	{
		static_assert(std::is_default_constructible_v<T>, "the container makes T with its default constructor");
		auto object = std::make_shared<T>();
		container.BuildUp<T>(*object);
		return object;
	}
};

/// One T, made and built up as T on the first call; the same object afterwards.
template <class T>
class SingletonProvider final : public IObjectProvider<T>
{
public:
	std::shared_ptr<T> GetObject(Container& container) override
	{
		static_assert(std::is_default_constructible_v<T>, "the container makes T with its default constructor");
		if (!inited)
		{
			instance = std::make_shared<T>();
			inited = true;
			container.BuildUp<T>(*instance);
		}
		return instance;
	}

private:
	bool inited = false;
	std::shared_ptr<T> instance;
};

/// The object given to the constructor (may be none); never built up.
template <class T>
class InstanceProvider final : public IObjectProvider<T>
{
public:
	explicit InstanceProvider(std::shared_ptr<T> object) : instance(std::move(object)) {}
	std::shared_ptr<T> GetObject(Container& /*container*/) override { return instance; }

private:
	std::shared_ptr<T> instance;
};

/// A scene object or component given to the constructor, held weakly: none once it is destroyed.
template <class T>
class SceneInstanceProvider final : public IObjectProvider<T>
{
public:
	explicit SceneInstanceProvider(platform::core::Handle<T> object) : instance(object) {}
	std::shared_ptr<T> GetObject(Container& /*container*/) override { return Borrowed(instance.Get()); }

private:
	platform::core::Handle<T> instance;
};

/// An object of a type known at run time, given to the constructor.
class InstanceProviderNonGeneric final : public IProviderWrapper
{
public:
	explicit InstanceProviderNonGeneric(platform::runtime::ObjectValue object) : instance(std::move(object)) {}
	platform::runtime::ObjectValue GetObject(Container& /*container*/) override { return instance; }

private:
	platform::runtime::ObjectValue instance;
};

/// The factory's result on every call; never built up.
template <class T>
class CustomProvider final : public IObjectProvider<T>
{
public:
	explicit CustomProvider(std::function<std::shared_ptr<T>()> factory) : getter(std::move(factory)) {}
	std::shared_ptr<T> GetObject(Container& /*container*/) override { return getter(); }

private:
	std::function<std::shared_ptr<T>()> getter;
};

/// The factory's result, for a type known at run time, on every call.
class CustomProviderNonGeneric final : public IProviderWrapper
{
public:
	/// type names what the factory makes; only the factory is kept.
	CustomProviderNonGeneric(platform::runtime::TypeId /*type*/,
	                         std::function<platform::runtime::ObjectValue()> factory)
		: getter(std::move(factory))
	{
	}
	platform::runtime::ObjectValue GetObject(Container& /*container*/) override { return getter(); }

private:
	std::function<platform::runtime::ObjectValue()> getter;
};

/// The factory's first result that is not none, kept for later calls; never built up.
template <class T>
class CustomProviderSingleton final : public IObjectProvider<T>
{
public:
	explicit CustomProviderSingleton(std::function<std::shared_ptr<T>()> factory) : getter(std::move(factory)) {}
	std::shared_ptr<T> GetObject(Container& /*container*/) override
	{
		if (instance == nullptr)
		{
			instance = getter();
		}
		return instance;
	}

private:
	std::function<std::shared_ptr<T>()> getter;
	std::shared_ptr<T> instance;
};

} // namespace DependencyInjectionCore
