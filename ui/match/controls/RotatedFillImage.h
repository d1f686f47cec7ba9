#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace platform::ui
{
class Image;
}

namespace Zarnok::UI
{

/// Sets the radial fill of an image and may turn the image with it, so that an emptying fill also turns back.
/// Bound in templates. Main thread only.
class RotatedFillImage final : public platform::core::Component
{
public:
	platform::core::Handle<platform::ui::Image> Image;
	bool RotateOnFillChange = true;
	/// Rotation about the screen axis at a full fill, degrees.
	float ZRotationAdd = 0.0f;

	/// amount clamped to 0..1 becomes the fill; when rotating, the image's rotation about the screen axis becomes
	/// ZRotationAdd - (1 - amount) * 180 degrees. Nothing without an image.
	void SetFillAmount(float amount);
};

} // namespace Zarnok::UI
