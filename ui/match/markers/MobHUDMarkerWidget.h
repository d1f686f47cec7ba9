#pragma once

#include "libs/utils/Event.h"
#include "libs/utils/IPoolable.h"
#include "platform/core/Handle.h"
#include "ui/match/markers/HUDMarkerWidget.h"

#include <cstdint>
#include <memory>

namespace OlvernLib::UI
{
class Bar;
}
namespace platform::ui
{
class CanvasGroup;
}
namespace Zarnok
{
class VitalityComponent;
}

namespace Zarnok::UI
{

class HUDMarkersDesignContainer;
class MobHUDMarkerEntry;

/// A damaged mob's health bar: fades in over the first fade time of its lifespan and out over the last. Main
/// thread only.
class MobHUDMarkerWidget final : public HUDMarkerWidget, public OlvernLib::Pools::IPoolable
{
public:
	/// Set in the template.
	platform::core::Handle<platform::ui::CanvasGroup> graphicsGroup;
	platform::core::Handle<OlvernLib::UI::Bar> healthBar;

	/// The alpha of a mob's marker with t seconds left.
	static float Alpha(const HUDMarkersDesignContainer& design, float t);

	int SortingOrder() const override { return 2; }
	void Bind(OlvernLib::UI::MarkerEntry& entry) override;
	void Unbind(OlvernLib::UI::MarkerEntry& entry) override;
	/// Resolves the design.
	void OnAllocated() override;
	void OnDeallocated() override {}

protected:
	void LateUpdate() override { ApplyLifetime(); }
	void OnDestroy() override { Unsubscribe(); }

private:
	void ApplyLifetime();
	void RefreshHealth(int32_t health);
	void Unsubscribe();

	std::shared_ptr<const HUDMarkersDesignContainer> design;
	platform::core::Handle<MobHUDMarkerEntry> entry;
	platform::core::Handle<VitalityComponent> vitality;
	float healthPctLast = 0.0f;
	Event<int32_t>::Handler healthHandler;
};

} // namespace Zarnok::UI
