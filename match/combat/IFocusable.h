#pragma once

#include "platform/math/Vector3.h"

namespace Zarnok
{

/// Anything the aim focus can target.
class IFocusable
{
public:
	virtual ~IFocusable() = default;

	/// The point used for distance, angle and the aim snap.
	virtual platform::math::Vector3 FocusPosition() const = 0;
	/// Radius and centre of the focus circle drawn around it.
	virtual float CircleWidgetRadius() const = 0;
	virtual platform::math::Vector3 CircleWidgetPosition() const = 0;
	virtual bool CanBeFocused() const = 0;
};

} // namespace Zarnok
