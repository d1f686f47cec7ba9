/*
 * Update multiplies a z turn onto the target's local rotation; at 60 degrees per second a 0.5 s
 * frame adds 30 degrees.
 */
#include "ui/framework/widgets/RectTransformRotator.h"

#include "platform/core/Time.h"
#include "platform/math/Quaternion.h"

namespace Zarnok::UI
{

void RectTransformRotator::Update()
{
	if (!target)
	{
		return;
	}
	const float degrees = (clockwise ? angularSpeed : -angularSpeed) * platform::core::Time::DeltaTime();
	target->SetLocalRotation(target->LocalRotation() * platform::math::Quaternion::Euler(0.0f, 0.0f, degrees));
}

} // namespace Zarnok::UI
