/*
 * Makes the three primitive collider types known to the document system by tying each serialized
 * field name to a member pointer.
 */
#include "platform/physics/PhysicsComponentTypes.h"

#include "platform/core/DocumentTypes.h"
#include "platform/physics/Collider.h"

namespace platform::physics
{

void RegisterPhysicsComponentTypes()
{
	// A plain flag without locking, which is enough because registration stays on one thread. It
	// is set before the registrations, so they run at most once per process.
	static bool isRegistered = false;
	if (isRegistered)
	{
		return;
	}
	isRegistered = true;
	using core::DocumentTypes;
	// The quoted names are what documents refer to, so renaming a C++ member must leave its string
	// alone.
	DocumentTypes::RegisterComponent<SphereCollider>("SphereCollider", "Platform.Physics.SphereCollider")
		.Field("isTrigger", &SphereCollider::isTrigger)
		.Field("center", &SphereCollider::center)
		.Field("radius", &SphereCollider::radius);
	DocumentTypes::RegisterComponent<BoxCollider>("BoxCollider", "Platform.Physics.BoxCollider")
		.Field("isTrigger", &BoxCollider::isTrigger)
		.Field("center", &BoxCollider::center)
		.Field("size", &BoxCollider::size);
	DocumentTypes::RegisterComponent<CapsuleCollider>("CapsuleCollider", "Platform.Physics.CapsuleCollider")
		.Field("isTrigger", &CapsuleCollider::isTrigger)
		.Field("center", &CapsuleCollider::center)
		.Field("radius", &CapsuleCollider::radius)
		.Field("height", &CapsuleCollider::height);
}

} // namespace platform::physics
