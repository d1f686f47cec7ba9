/*
 * Links references to particles by index alone: on each pass the n-th surviving reference drives
 * the n-th particle the system reports, so neither side stores an identity for the other.
 * AddParticle only emits and appends a reference; LateUpdate drops the killed references, tops the
 * system up, edits a copy of its particles and hands that copy back. Names resolve only after
 * Awake has filled the map from the children.
 */
#include "libs/utils/particles/ParticlesCache.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "shell/core/ContainerHolder.h"

#include <algorithm>
#include <span>
#include <string>

namespace TavrikLib::Utils
{

using platform::anim::Particle;
using platform::anim::ParticleSystem;

std::shared_ptr<ParticlesCacheReference> ParticlesCache::AddParticle(std::string_view particleSystemName,
                                                                     platform::math::Vector3 position,
                                                                     platform::math::Vector3 rotation,
                                                                     bool applyRotation, platform::math::Color32 color)
{
	// The map compares with std::less<>, so the string_view is looked up without building a
	// temporary string.
	const auto found = cache.find(particleSystemName);
	if (found == cache.end())
	{
		platform::core::Log::Error("Cache doesn't contain " + std::string(particleSystemName));
		return nullptr;
	}
	PartcilesCacheMapEntry& entry = found->second;
	// A destroyed system only skips the emission; the caller still gets a reference, which then
	// moves nothing.
	if (ParticleSystem* system = entry.System.Get())
	{
		platform::anim::EmitParams params;
		params.Position = position;
		params.StartColor = platform::math::Color(color);
		system->Emit(params, 1);
	}
	auto reference = std::make_shared<ParticlesCacheReference>();
	reference->Position = position;
	reference->Rotation = rotation;
	reference->ApplyRotation = applyRotation;
	entry.References.push_back(reference);
	return reference;
}

void ParticlesCache::Awake()
{
	const platform::core::Transform& transform = GetTransform();
	for (int index = 0; index < transform.ChildCount(); ++index)
	{
		platform::core::Transform& child = transform.GetChild(index);
		child.SetLocalPosition({});
		child.SetLocalRotation(platform::math::Quaternion::Identity());
		ParticleSystem* system = child.Object().GetComponent<ParticleSystem>();
		if (system == nullptr)
		{
			platform::core::Log::Error("ParticlesCache: child \"" + child.Object().Name() +
			                           "\" has no particle system");
			continue;
		}
		PartcilesCacheMapEntry entry;
		entry.System = system;
		// A negative maximum is raised to 0, because converted to std::size_t it would become a
		// huge slot count.
		entry.Particles.resize(static_cast<std::size_t>(std::max(system->maxParticles, 0)));
		// Children that share a name share one key, so the later child's system replaces the
		// earlier one.
		cache.insert_or_assign(child.Object().Name(), std::move(entry));
	}
	DependencyInjectionCore::ContainerHolder::Container().RegisterInstance<ParticlesCache>(
		platform::core::Handle<ParticlesCache>(this));
}

void ParticlesCache::LateUpdate()
{
	for (auto& [name, entry] : cache)
	{
		PlaceParticles(entry);
	}
}

void ParticlesCache::OnDestroy()
{
	DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
	if (container.IsRegistred<ParticlesCache>())
	{
		container.UnregisterInstance(this);
	}
}

void ParticlesCache::PlaceParticles(PartcilesCacheMapEntry& entry)
{
	ParticleSystem* system = entry.System.Get();
	if (system == nullptr)
	{
		return;
	}
	std::vector<std::shared_ptr<ParticlesCacheReference>>& references = entry.References;
	// The index stands still after a removal because the former last reference now sits in that
	// slot and has to be checked too. With A, B, C and both B and C killed, C moves into slot 1,
	// is tested there and is popped next, leaving A.
	for (std::size_t index = 0; index < references.size();)
	{
		if (references[index]->Killed)
		{
			references[index] = std::move(references.back());
			references.pop_back();
		}
		else
		{
			++index;
		}
	}
	const int referenceCount = static_cast<int>(references.size());
	// The shortfall is computed once, before the first emission: 5 references and 3 particles give
	// two calls, and the loop ends after them whatever the system does.
	for (int missing = referenceCount - system->ParticleCount(); missing > 0; --missing)
	{
		system->Emit(1);
	}

	const std::span<const Particle> live = system->GetParticles();
	// The slots were sized in Awake, so the smaller count keeps the copy inside the buffer if the
	// system reports more particles than that.
	const std::size_t count = std::min(live.size(), entry.Particles.size());
	std::copy_n(live.begin(), count, entry.Particles.begin());
	for (std::size_t index = 0; index < count; ++index)
	{
		Particle& particle = entry.Particles[index];
		if (index >= references.size())
		{
			// With 3 references and 5 particles, indices 3 and 4 get a negative lifetime, which
			// marks them as expired.
			particle.RemainingLifetime = -1.0f;
			continue;
		}
		const ParticlesCacheReference& reference = *references[index];
		particle.Position = reference.Position;
		particle.StartColor = platform::math::Color(reference.StartColor);
		if (reference.ApplyStartSize)
		{
			particle.StartSize = reference.StartSize;
		}
		if (reference.ApplyRotation)
		{
			particle.Rotation3D = reference.Rotation;
		}
	}
	// Only the first count slots are passed, since later ones may still hold particles from an
	// earlier frame.
	system->SetParticles(std::span<const Particle>(entry.Particles.data(), count));
}

} // namespace TavrikLib::Utils
