#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <span>
#include <vector>

namespace OlvernLib::UI
{

/// Flags of the modes a marker may be shown in.
using MarkerModes = std::uint8_t;
inline constexpr MarkerModes MarkerModesUninitialized = 0;
/// On the entry's projected screen point.
inline constexpr MarkerModes MarkerModesWorld = 1;
/// On the border of the compass rectangle, towards the entry's bearing (the entry is off screen).
inline constexpr MarkerModes MarkerModesCompass = 2;

/// Base of every marker source: a scene object carrying one is tracked by every markers display while the entry
/// is enabled. Main thread only.
class MarkerEntry : public platform::core::Component
{
public:
	/// Every enabled entry, in enabling order.
	static std::span<MarkerEntry* const> Instances();
	/// Raised after an entry was enabled and appended to Instances.
	static Event<MarkerEntry&>& OnInstanceRegistred();
	/// Raised after an entry was disabled and removed from Instances.
	static Event<MarkerEntry&>& OnInstanceUnregistred();

	/// False hides the marker everywhere; true in the base.
	virtual bool Show() const { return true; }
	/// The modes the marker may be shown in.
	virtual MarkerModes Modes() const = 0;
	/// The world point tested for visibility and from which bearing and distance are measured.
	virtual platform::math::Vector3 PivotPosition() const = 0;
	/// The world point the widget is drawn at in World mode.
	virtual platform::math::Vector3 WidgetPosition() const = 0;

protected:
	void OnEnable() override;
	void OnDisable() override;
};

/// An entry that walls can hide: obscured when line casts from the camera hit colliders of CollisionMask.
class IPhysicallyObscuredMarkerEntry
{
public:
	virtual ~IPhysicallyObscuredMarkerEntry() = default;
	virtual std::uint32_t CollisionMask() const = 0;
	/// True: test pivot + each of SamplePoints instead of the pivot alone.
	virtual bool MultipleSamples() const = 0;
	/// World offsets from the pivot.
	virtual std::span<const platform::math::Vector3> SamplePoints() const = 0;
};

} // namespace OlvernLib::UI
