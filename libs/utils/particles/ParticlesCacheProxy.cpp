/*
 * Connects a scene object to one cache particle through a shared reference. OnEnable resolves a
 * cache and obtains the reference, Update writes the object's state into it, and OnDisable marks
 * it killed and releases it. A null reference is the idle state, which the write and release paths
 * both accept.
 */
#include "libs/utils/particles/ParticlesCacheProxy.h"

#include "libs/utils/particles/ParticlesCache.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "shell/core/ContainerHolder.h"

namespace TavrikLib::Utils
{

void ParticlesCacheProxy::SetParticlesCache(ParticlesCache* value)
{
	particlesCache = value;
}

void ParticlesCacheProxy::Awake()
{
	ResolveCache();
}

void ParticlesCacheProxy::OnEnable()
{
	ResolveCache();
	ParticlesCache* cache = particlesCache.Get();
	if (cache == nullptr)
	{
		platform::core::Log::Error("ParticlesCacheProxy on \"" + Object().Name() +
		                           "\": no ParticlesCache set or registered; it shows nothing");
		return;
	}
	const platform::core::Transform& transform = GetTransform();
	// AddParticle takes no size, so StartSize and ApplyStartSize first reach the reference with
	// the next WriteReference.
	particlesCacheReference = cache->AddParticle(particleSystemName, transform.Position(), transform.EulerAngles(),
	                                             applyRotation, StartColor);
}

void ParticlesCacheProxy::Update()
{
	WriteReference(StartColor, StartSize);
}

void ParticlesCacheProxy::OnDisable()
{
	if (particlesCacheReference != nullptr)
	{
		// The flag has to be set before the reset: the cache shares this object and learns of the
		// release only through it.
		particlesCacheReference->Killed = true;
		particlesCacheReference.reset();
	}
}

void ParticlesCacheProxy::WriteReference(platform::math::Color32 color, float size)
{
	if (particlesCacheReference == nullptr)
	{
		return;
	}
	const platform::core::Transform& transform = GetTransform();
	particlesCacheReference->Position = transform.Position();
	particlesCacheReference->Rotation = transform.EulerAngles();
	particlesCacheReference->StartColor = color;
	particlesCacheReference->StartSize = size;
	particlesCacheReference->ApplyStartSize = ApplyStartSize;
}

void ParticlesCacheProxy::ResolveCache()
{
	// A live cache, set or found earlier, is kept; a destroyed one counts as absent and is looked
	// up again.
	if (particlesCache.IsAlive())
	{
		return;
	}
	const std::shared_ptr<ParticlesCache> served =
		DependencyInjectionCore::ContainerHolder::Container().Resolve<ParticlesCache>();
	particlesCache = served.get();
}

} // namespace TavrikLib::Utils
