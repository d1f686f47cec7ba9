#pragma once

#include "platform/anim/ParticleSystem.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/math/Color32.h"
#include "platform/math/Vector3.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace TavrikLib::Utils
{

/// What a proxy wants of its particle: the proxy writes it, the cache reads it once per frame.
struct ParticlesCacheReference
{
	/// World position of the particle.
	platform::math::Vector3 Position;
	/// Euler degrees of the particle's 3D rotation, applied when ApplyRotation.
	platform::math::Vector3 Rotation;
	/// Set when the proxy lets go; the cache drops the reference at its next pass.
	bool Killed = false;
	bool ApplyRotation = false;
	platform::math::Color32 StartColor;
	/// Applied when ApplyStartSize.
	float StartSize = 0.0f;
	bool ApplyStartSize = false;
};

/// One shared particle system of a cache.
struct PartcilesCacheMapEntry
{
	platform::core::Handle<platform::anim::ParticleSystem> System;
	/// As many slots as the system's maximum particle count when the cache woke; the per-frame pass reads into it.
	std::vector<platform::anim::Particle> Particles;
	/// One per live proxy of the system, in no particular order. Shared with the proxy that holds it until the
	/// proxy lets go; the cache keeps it until its next pass.
	std::vector<std::shared_ptr<ParticlesCacheReference>> References;
};

/// Draws many one-particle effects with a few shared particle systems: each child object of the cache holds one
/// system, keyed by the child's name. Proxies take a particle with AddParticle; once per frame, after every update,
/// the cache places, colours, sizes and turns one live particle per reference and lets the surplus die. No
/// allocation per frame. Registers itself in the root container under its type when it wakes (where proxies
/// without a cache of their own find it) and unregisters when destroyed. Main thread only.
class ParticlesCache : public platform::core::Component
{
public:
	/// Emits one particle of the system named particleSystemName at position (world) with start colour color and
	/// returns a new reference holding position, rotation (Euler degrees) and applyRotation, its other fields zero.
	/// An unknown name logs the error "Cache doesn't contain <name>" and returns nullptr.
	std::shared_ptr<ParticlesCacheReference> AddParticle(std::string_view particleSystemName,
	                                                     platform::math::Vector3 position,
	                                                     platform::math::Vector3 rotation, bool applyRotation,
	                                                     platform::math::Color32 color);

protected:
	/// Builds the entries from the children (each reset to the cache's pose) and registers the cache.
	void Awake() override;
	/// The per-frame pass over every entry.
	void LateUpdate() override;
	void OnDestroy() override;

private:
	void PlaceParticles(PartcilesCacheMapEntry& entry);

	std::map<std::string, PartcilesCacheMapEntry, std::less<>> cache;
};

} // namespace TavrikLib::Utils
