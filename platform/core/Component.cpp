/*
 * Connects a component to the engine through its owning object. Enabling, destruction and routines
 * are forwarded to the owner's world or its engine's scheduler, which do the actual work. Until an
 * owner is set, the enable setters only store their flag and destroy requests do nothing, while
 * transform, sibling and routine calls need the owner and must wait for attachment.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/internal/ObjectWorld.h"
#include "platform/core/internal/RoutineScheduler.h"

#include <utility>

namespace platform::core
{
namespace
{

constexpr std::uint8_t PhaseBit(internal::FrameCallback callback)
{
	// One bit per callback: the callback numbered 1 gives 0b010.
	return static_cast<std::uint8_t>(1u << static_cast<unsigned>(callback));
}

} // namespace

Component::Component() = default;

Component::~Component() = default;

Transform& Component::GetTransform() const
{
	return owner->GetTransform();
}

void Component::SetEnabled(bool value)
{
	// Without an owner there is no world to raise callbacks, so only the flag is kept.
	if (owner == nullptr)
	{
		enabled = value;
		return;
	}
	owner->world.SetEnabled(*this, value);
}

void Component::SetUpdateEnabled(bool value)
{
	if (owner == nullptr)
	{
		updateEnabled = value;
		return;
	}
	owner->world.SetUpdateEnabled(*this, value);
}

RoutineHandle Component::StartRoutine(Routine routine)
{
	return owner->world.GetEngine().Routines().Start(*this, std::move(routine));
}

bool Component::StopRoutine(RoutineHandle routine)
{
	return owner->world.GetEngine().Routines().Stop(routine, this);
}

void Component::StopAllRoutines()
{
	owner->world.GetEngine().Routines().StopAllOf(*this);
}

void Component::FixedUpdate()
{
	// Running this base body shows that the type has no override, so the phase's bit is cleared.
	// An override that called it would mark its own phase as unused.
	implementedPhases &= static_cast<std::uint8_t>(~PhaseBit(internal::FrameCallback::FixedUpdate));
}

void Component::Update()
{
	implementedPhases &= static_cast<std::uint8_t>(~PhaseBit(internal::FrameCallback::Update));
}

void Component::LateUpdate()
{
	implementedPhases &= static_cast<std::uint8_t>(~PhaseBit(internal::FrameCallback::LateUpdate));
}

void Component::RequestDestroy()
{
	if (owner != nullptr)
	{
		owner->world.RequestDestroy(*this);
	}
}

void Component::DestroyImmediately()
{
	if (owner != nullptr)
	{
		owner->world.DestroyNow(*this);
	}
}

std::span<const std::unique_ptr<Component>> Component::SiblingComponents() const
{
	return owner->Components();
}

} // namespace platform::core
