/*
 * Connects the animation components to the document reader: it binds document keys to private
 * members and teaches the reader to turn a resource path into a loaded animator controller.
 * Registration runs once, from RegisterAnimComponentTypes. Reading a controller field only stores
 * the pointer; the Animator builds its layers from it when it wakes.
 */
#include "platform/anim/AnimDocumentTypes.h"

#include "platform/anim/Animator.h"
#include "platform/anim/ControllerDocument.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/anim/RigConstraints.h"
#include "platform/anim/internal/AnimFieldTraits.h"
#include "platform/core/DocumentTypes.h"
#include "platform/core/ReferenceFieldTraits.h"

namespace platform::core
{

bool FieldTraits<std::shared_ptr<const anim::AnimatorController>>::Read(
	const DocumentValue& value, std::shared_ptr<const anim::AnimatorController>& out, const FieldReadContext& context,
	std::string& error)
{
	std::string path;
	if (value.IsNull())
	{
		// Null is a valid value and clears the field, so an Animator may be written without a
		// controller.
		out = nullptr;
		return true;
	}
	if (!ReadResourcePath(value, "res", path, error))
	{
		return false;
	}
	// A check-only read stops after validating the path: it loads nothing and leaves the output
	// untouched, so a missing controller is reported only by a real read.
	if (!context.IsCheckOnly())
	{
		out = anim::LoadAnimatorController(path);
		if (out == nullptr)
		{
			error = "the animator controller '" + path + "' did not load";
			return false;
		}
	}
	return true;
}

} // namespace platform::core

namespace platform::anim
{

using core::DocumentTypes;

/// Friend of the registered types: field registration needs their private members.
struct AnimDocumentTypes
{
	static void Register()
	{
		// The strings are what documents contain, so changing one breaks existing documents, while
		// a member can be renamed freely as long as its pointer here follows.
		DocumentTypes::RegisterComponent<Animator>("Animator", "Platform.Anim.Animator")
			.Field("controller", &Animator::controller)
			.Field("applyRootMotion", &Animator::applyRootMotion)
			.Field("cullingMode", &Animator::cullingMode);

		DocumentTypes::RegisterRecord<ParticleBurst>("ParticleBurst", "Platform.Anim.ParticleBurst")
			.Field("time", &ParticleBurst::Time)
			.Field("count", &ParticleBurst::Count);
		DocumentTypes::RegisterComponent<ParticleSystem>("ParticleSystem", "Platform.Anim.ParticleSystem")
			.Field("duration", &ParticleSystem::duration)
			.Field("looping", &ParticleSystem::looping)
			.Field("playOnAwake", &ParticleSystem::playOnAwake)
			.Field("startLifetime", &ParticleSystem::startLifetime)
			.Field("startSpeed", &ParticleSystem::startSpeed)
			.Field("startSize", &ParticleSystem::startSize)
			.Field("startColor", &ParticleSystem::startColor)
			.Field("startRotation3D", &ParticleSystem::startRotation3D)
			.Field("maxParticles", &ParticleSystem::maxParticles)
			.Field("rateOverTime", &ParticleSystem::rateOverTime)
			.Field("bursts", &ParticleSystem::bursts)
			.Field("shapeRadius", &ParticleSystem::shapeRadius)
			.Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
			.Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime);
		DocumentTypes::RegisterComponent<TwoBoneIKConstraint>("TwoBoneIKConstraint", "Platform.Anim.TwoBoneIKConstraint")
			.Field("root", &TwoBoneIKConstraint::root)
			.Field("mid", &TwoBoneIKConstraint::mid)
			.Field("tip", &TwoBoneIKConstraint::tip)
			.Field("target", &TwoBoneIKConstraint::target)
			.Field("weight", &TwoBoneIKConstraint::weight);
	}
};

void RegisterAnimComponentTypes()
{
	// The initialiser of a function-local static runs on the first call only, which is what makes
	// later calls do nothing. The cast to void below keeps the otherwise unread variable from
	// raising a warning.
	static const bool registered = []
	{
		AnimDocumentTypes::Register();
		return true;
	}();
	(void)registered;
}

} // namespace platform::anim
