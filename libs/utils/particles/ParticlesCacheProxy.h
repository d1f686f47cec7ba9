#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/math/Color32.h"

#include <memory>
#include <string>

namespace TavrikLib::Utils
{

class ParticlesCache;
struct ParticlesCacheReference;

/// Shows one particle of a shared system of a ParticlesCache at its object while enabled: takes the particle when
/// enabled, writes its pose, colour and size into the reference every frame and lets go when disabled. Without a
/// cache of its own it takes the one the root container serves (looked up when it wakes and again when enabled);
/// with none there, or with a system name the cache lacks, it logs an error and shows nothing until it is enabled
/// again. Main thread only.
class ParticlesCacheProxy : public platform::core::Component
{
public:
	/// Colour of the particle; opaque white unless set.
	platform::math::Color32 StartColor{255, 255, 255, 255};
	/// Size of the particle (world units), applied when ApplyStartSize.
	float StartSize = 1.0f;
	bool ApplyStartSize = true;

	/// The cache to use; nullptr: the root container's. Takes effect at the next enabling.
	void SetParticlesCache(ParticlesCache* value);
	/// Child name of the cache's system. Takes effect at the next enabling.
	void SetParticleSystemName(std::string value) { particleSystemName = std::move(value); }
	/// Whether the object's rotation turns the particle. Takes effect at the next enabling.
	void SetApplyRotation(bool value) { applyRotation = value; }
	/// True while the proxy holds a particle.
	bool HasParticle() const { return particlesCacheReference != nullptr; }

protected:
	void Awake() override;
	void OnEnable() override;
	/// Copies the object's pose, StartColor, StartSize and ApplyStartSize into the reference.
	void Update() override;
	void OnDisable() override;

	/// Writes the object's world position and Euler angles, color, size and ApplyStartSize into the reference
	/// (when one is held).
	void WriteReference(platform::math::Color32 color, float size);

private:
	friend struct ParticlesDocumentTypes;

	void ResolveCache();

	platform::core::Handle<ParticlesCache> particlesCache;
	std::string particleSystemName;
	bool applyRotation = false;
	std::shared_ptr<ParticlesCacheReference> particlesCacheReference;
};

} // namespace TavrikLib::Utils
