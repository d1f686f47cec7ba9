/*
 * Keeps the physics scene in step with a collider: enabling adds it, disabling or destruction
 * removes it, and changes refresh it only while it is in a scene.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/internal/PhysicsScene.h"

namespace platform::physics
{

Collider::~Collider()
{
	if (scene != nullptr)
	{
		scene->Remove(*this);
	}
}

void Collider::SetIsTrigger(bool value)
{
	isTrigger = value;
	if (scene != nullptr)
	{
		scene->Refresh(*this);
	}
}

void Collider::ShapeChanged()
{
	if (scene != nullptr)
	{
		scene->Refresh(*this);
	}
}

void Collider::OnEnable()
{
	internal::PhysicsScene::Acquire().Add(*this);
}

void Collider::OnDisable()
{
	if (scene != nullptr)
	{
		scene->Remove(*this);
	}
}

} // namespace platform::physics
