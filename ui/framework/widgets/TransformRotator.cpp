/*
 * Update multiplies the frame's Euler turn onto the right of the local rotation, so the axes turn
 * along with the object.
 */
#include "ui/framework/widgets/TransformRotator.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"

namespace Zarnok::UI
{

void TransformRotator::Update()
{
	platform::core::Transform& transform = GetTransform();
	transform.SetLocalRotation(transform.LocalRotation() *
	                           platform::math::Quaternion::Euler(angularSpeed * platform::core::Time::DeltaTime()));
}

} // namespace Zarnok::UI
