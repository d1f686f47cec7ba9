#pragma once

#include "ContainerTestTypes.h"
#include "platform/core/Component.h"
#include "platform/core/ConfigAsset.h"
#include "platform/core/DocumentTypes.h"
#include "platform/core/Handle.h"
#include "shell/core/IDependent.h"
#include "shell/core/InjectableType.h"

#include <memory>

// Components and configuration assets the scene-side provider tests find, make and inject.
namespace container_testing
{

class IVolume
{
public:
	virtual ~IVolume() = default;
	virtual int Volume() const = 0;
};

class Radio : public platform::core::Component, public IVolume
{
public:
	int Volume() const override { return 11; }
};

/// Injected with a Clock (shared) and a Radio (by handle); counts its injections.
class Speaker : public platform::core::Component, public DependencyInjectionCore::IDependent
{
public:
	static InjectableType<Speaker> DeclareType()
	{
		InjectableType<Speaker> type("Speaker", "Tests.Providers.Speaker");
		type.Dependency("clock", &Speaker::clock).Dependency("radio", &Speaker::radio);
		platform::core::DocumentTypes::AddComponentType<Speaker>();
		return type;
	}

	void OnInjected() override { ++Injections; }
	const std::shared_ptr<Clock>& GetClock() const { return clock; }
	Radio* GetRadio() const { return radio.Get(); }

	int Injections = 0;

private:
	std::shared_ptr<Clock> clock;
	platform::core::Handle<Radio> radio;
};

/// A configuration asset with a document field and an injected one.
class Tuning : public platform::core::ConfigAsset, public DependencyInjectionCore::IDependent
{
public:
	static InjectableType<Tuning> DeclareType()
	{
		InjectableType<Tuning> type("Tuning", "Tests.Providers.Tuning");
		type.Dependency("clock", &Tuning::clock);
		platform::core::DocumentTypeBuilder<Tuning>(type.Builder()).Field("speed", &Tuning::speed);
		platform::core::DocumentTypes::AddConfigAssetType<Tuning>();
		return type;
	}

	void OnInjected() override { ++Injections; }
	const std::shared_ptr<Clock>& GetClock() const { return clock; }

	float speed = 1.0f;
	int Injections = 0;

private:
	std::shared_ptr<Clock> clock;
};

/// Holds a component in a shared_ptr, which injection refuses.
class WrongHolder
{
public:
	static InjectableType<WrongHolder> DeclareType()
	{
		return InjectableType<WrongHolder>("WrongHolder", "Tests.Providers.WrongHolder")
		    .Dependency("radio", &WrongHolder::radio);
	}

private:
	std::shared_ptr<Radio> radio;
};

/// Registers the component and asset types documents name (once per process).
inline void RegisterProviderTestTypes()
{
	static const bool registered = []
	{
		platform::core::DocumentTypes::RegisterComponent<Radio>("Radio", "Tests.Providers.Radio").Interface<IVolume>();
		DependencyInjectionCore::EnsureDeclared<Speaker>();
		DependencyInjectionCore::EnsureDeclared<Tuning>();
		return true;
	}();
	(void)registered;
}

} // namespace container_testing
