#pragma once

#include "platform/core/Component.h"
#include "ui/framework/toolkit/MarkerEntry.h"

namespace platform::ui
{
class RectTransform;
}

namespace OlvernLib::UI
{

/// Base of the widgets a markers display puts on the canvas for its entries. Subclasses restyle themselves per
/// mode and read their entry in Bind.
class MarkerWidget : public platform::core::Component
{
public:
	/// Lower orders are drawn first; 0 in the base.
	virtual int SortingOrder() const { return 0; }
	/// Called by the display when the mode changes; stores it.
	virtual void SwitchMode(MarkerModes mode) { lastMode = mode; }
	/// Called when the display attaches the widget to entry.
	virtual void Bind(MarkerEntry& /*entry*/) {}
	/// Called when the display detaches the widget from entry.
	virtual void Unbind(MarkerEntry& /*entry*/) {}

	/// The mode last switched to; Uninitialized when new.
	MarkerModes LastMode() const { return lastMode; }
	platform::ui::RectTransform& Transform() const;

private:
	MarkerModes lastMode = MarkerModesUninitialized;
};

/// A widget that shows the entry's bearing (degrees, -180..180, 0 along world +Z, positive towards +X).
class IAngleDisplayerWidget
{
public:
	virtual ~IAngleDisplayerWidget() = default;
	virtual void DisplayAngle(float angle) = 0;
};

/// A widget that shows the distance from the compass pivot to the entry (world units).
class IDistanceDisplayerWidget
{
public:
	virtual ~IDistanceDisplayerWidget() = default;
	virtual void DisplayDistance(float distance) = 0;
};

/// A widget that shows the entry's own heading (degrees, as the bearing).
class IFacingDisplayerWidget
{
public:
	virtual ~IFacingDisplayerWidget() = default;
	virtual void DisplayFacing(float angle) = 0;
};

} // namespace OlvernLib::UI
