#pragma once

#include "platform/core/Handle.h"

namespace Zarnok
{
class Unit;
class VitalityComponent;
} // namespace Zarnok

namespace Zarnok::UI
{

/// Something a hero's marker shows only while it allows.
class IMarkerVisibilityDependency
{
public:
	virtual ~IMarkerVisibilityDependency() = default;
	virtual bool ShowMarker() const = 0;
};

/// True while the vitality lives (and is alive).
class VitalityMarkerVisibility final : public IMarkerVisibilityDependency
{
public:
	explicit VitalityMarkerVisibility(VitalityComponent* vitality);
	bool ShowMarker() const override;

private:
	platform::core::Handle<VitalityComponent> vitality;
};

/// True while the unit is seen by the local player: outside a bush (or in the local player's bush) and, while the
/// fog of war hides it behind a hidden-unit controller, while an eye reaches it.
class UnitMarkerVisibility final : public IMarkerVisibilityDependency
{
public:
	explicit UnitMarkerVisibility(Unit* unit);
	bool ShowMarker() const override;

private:
	platform::core::Handle<Unit> unit;
};

} // namespace Zarnok::UI
