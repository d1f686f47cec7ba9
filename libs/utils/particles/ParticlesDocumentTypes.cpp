/*
 * Registers the particle components with the document system, binding each document field name to
 * a member. The public function runs the whole registration inside the initialiser of a static
 * local, animation types first.
 */
#include "libs/utils/particles/ParticlesDocumentTypes.h"

#include "libs/utils/internal/Color32Field.h"
#include "libs/utils/particles/ParticlesCache.h"
#include "libs/utils/particles/ParticlesCacheProxy.h"
#include "libs/utils/particles/ParticlesCacheProxyAngleDependent.h"
#include "platform/anim/AnimDocumentTypes.h"
#include "platform/core/DocumentTypes.h"

namespace TavrikLib::Utils
{

using platform::core::DocumentTypes;

/// Friend of the registered types: field registration needs their private members.
struct ParticlesDocumentTypes
{
	static void Register()
	{
		DocumentTypes::RegisterComponent<ParticlesCache>("ParticlesCache", "TavrikLib.Utils.ParticlesCache");
		// The strings are the names documents use, so renaming a member leaves documents valid
		// while changing a string does not. StartColor is read through the FieldTraits
		// specialisation for Color32, which is why Color32Field.h is included.
		DocumentTypes::RegisterComponent<ParticlesCacheProxy>("ParticlesCacheProxy",
		                                                      "TavrikLib.Utils.ParticlesCacheProxy")
			.Field("particlesCache", &ParticlesCacheProxy::particlesCache)
			.Field("particleSystemName", &ParticlesCacheProxy::particleSystemName)
			.Field("applyRotation", &ParticlesCacheProxy::applyRotation)
			.Field("StartColor", &ParticlesCacheProxy::StartColor)
			.Field("StartSize", &ParticlesCacheProxy::StartSize)
			.Field("ApplyStartSize", &ParticlesCacheProxy::ApplyStartSize);
		// The class declares its own type (injection and document fields); documents may use it once declared.
		DependencyInjectionCore::EnsureDeclared<ParticlesCacheProxyAngleDependent>();
		// The type is declared just before this call, which takes only the class and no names or
		// fields.
		DocumentTypes::AddComponentType<ParticlesCacheProxyAngleDependent>();
	}
};

void RegisterParticlesComponentTypes()
{
	// A static local is initialised once, even with concurrent callers; if the lambda throws, the
	// next call runs it again.
	static const bool registered = []
	{
		platform::anim::RegisterAnimComponentTypes();
		ParticlesDocumentTypes::Register();
		return true;
	}();
	(void)registered;
}

} // namespace TavrikLib::Utils
