/*
 * Drives an image's fill amount and, optionally, its z rotation from one number.
 */
#include "ui/match/controls/RotatedFillImage.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"

#include <algorithm>

namespace Zarnok::UI
{

void RotatedFillImage::SetFillAmount(float amount)
{
	platform::ui::Image* image = Image.Get();
	if (image == nullptr)
	{
		return;
	}
	const float fill = std::clamp(amount, 0.0f, 1.0f);
	image->SetFillAmount(fill);
	if (RotateOnFillChange)
	{
		// Uses the clamped fill: 0.25 turns the image by -135 degrees from ZRotationAdd, 1 by
		// none.
		image->Object().GetTransform().SetLocalEulerAngles({0.0f, 0.0f, ZRotationAdd + (1.0f - fill) * -180.0f});
	}
}

} // namespace Zarnok::UI
