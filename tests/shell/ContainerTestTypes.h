#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/runtime/TypeInfo.h"
#include "shell/core/IDependent.h"
#include "shell/core/InjectableType.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// Services and components the container tests inject.
namespace container_testing
{

using DependencyInjectionCore::InjectableType;

struct Clock
{
	int Id = 0;
};

struct Storage
{
	std::string Name;
};

class IGreeter
{
public:
	virtual ~IGreeter() = default;
	virtual std::string Greet() const = 0;
};

/// Injected with a Clock; counts its own injections.
class Greeter : public IGreeter, public DependencyInjectionCore::IDependent
{
public:
	static InjectableType<Greeter> DeclareType()
	{
		return InjectableType<Greeter>("Greeter", "Tests.Container.Greeter")
		    .Interface<IGreeter>()
		    .Dependency("clock", &Greeter::clock);
	}

	std::string Greet() const override { return "hello " + std::to_string(clock != nullptr ? clock->Id : -1); }
	void OnInjected() override { ++Injections; }
	const std::shared_ptr<Clock>& GetClock() const { return clock; }

	int Injections = 0;

private:
	std::shared_ptr<Clock> clock;
};

/// A private, a protected and (declared by hand) a public injected field.
class BaseService
{
public:
	virtual ~BaseService() = default;

	static InjectableType<BaseService> DeclareType()
	{
		InjectableType<BaseService> type("BaseService", "Tests.Container.BaseService");
		type.Dependency("hidden", &BaseService::hidden).ProtectedDependency("shared", &BaseService::shared);
		type.Builder().Field("visible", &BaseService::visible,
		                     platform::runtime::FieldMarks::Public | platform::runtime::FieldMarks::Injectable);
		return type;
	}

	/// Marked injectable but public: never filled.
	std::shared_ptr<Clock> visible;
	const std::shared_ptr<Clock>& Hidden() const { return hidden; }
	const std::shared_ptr<Storage>& Shared() const { return shared; }
	void SetHidden(std::shared_ptr<Clock> value) { hidden = std::move(value); }

protected:
	std::shared_ptr<Storage> shared;

private:
	std::shared_ptr<Clock> hidden;
};

/// Adds its own private fields (one of them named) and records what it saw when OnInjected ran.
class DerivedService : public BaseService, public DependencyInjectionCore::IDependent
{
public:
	static InjectableType<DerivedService> DeclareType()
	{
		return InjectableType<DerivedService>("DerivedService", "Tests.Container.DerivedService")
		    .Base<BaseService>()
		    .Dependency("greeter", &DerivedService::greeter)
		    .Dependency("backup", &DerivedService::backup, "Backup");
	}

	void OnInjected() override
	{
		++Injections;
		SawAllFields = greeter != nullptr && backup != nullptr && shared != nullptr;
		if (ThrowOnInjected)
		{
			throw std::runtime_error("injected badly");
		}
	}

	const std::shared_ptr<IGreeter>& GetGreeter() const { return greeter; }
	const std::shared_ptr<Storage>& Backup() const { return backup; }

	int Injections = 0;
	bool SawAllFields = false;
	bool ThrowOnInjected = false;

private:
	std::shared_ptr<IGreeter> greeter;
	std::shared_ptr<Storage> backup;
};

/// Derives from an injectable class without declaring itself.
class UndeclaredService : public BaseService
{
};

} // namespace container_testing
