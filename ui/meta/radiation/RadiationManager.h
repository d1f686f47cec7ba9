#pragma once

#include "platform/core/Component.h"

#include <memory>

namespace TavrikLib::Backend
{
class ITimeProvider;
}

namespace TavrikLib::SharedLogic::Modules
{
class RadiationModule;
}

namespace Zarnok::UI
{

/// Watches the server clock in the meta scene: once a whole recovery period has passed since the radiation
/// module's time stamp (and there is radiation left) it sends the radiation check, which applies every whole period
/// at once. At most one check per frame; none while the clock is missing. Main thread.
class RadiationManager final : public platform::core::Component
{
public:
	/// The clock checks are stamped with; the server-synchronised time unless a test sets another.
	void SetClock(std::shared_ptr<TavrikLib::Backend::ITimeProvider> value) { clock = std::move(value); }

	/// The per-frame check (also what Update runs).
	void CheckRadiation();

protected:
	void Awake() override;
	void Update() override { CheckRadiation(); }

private:
	std::shared_ptr<TavrikLib::SharedLogic::Modules::RadiationModule> radiation;
	std::shared_ptr<TavrikLib::Backend::ITimeProvider> clock;
};

} // namespace Zarnok::UI
