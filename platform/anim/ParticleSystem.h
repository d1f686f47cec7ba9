#pragma once

#include "platform/core/AnimationCurve.h"
#include "platform/core/Component.h"
#include "platform/core/Gradient.h"
#include "platform/core/Random.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

#include <optional>
#include <span>
#include <vector>

namespace platform::anim
{

/// One live particle. Positions are in world space.
struct Particle
{
	math::Vector3 Position;
	math::Vector3 Velocity;
	/// Euler degrees.
	math::Vector3 Rotation3D;
	math::Color StartColor;
	float StartSize = 1.0f;
	/// Seconds left; the particle dies at 0.
	float RemainingLifetime = 1.0f;
	float StartLifetime = 1.0f;
};

/// Overrides of one Emit call; unset fields take the system's start values.
struct EmitParams
{
	std::optional<math::Vector3> Position;
	std::optional<math::Color> StartColor;
	std::optional<float> StartSize;
	std::optional<math::Vector3> Rotation3D;
	/// Place the particle by the shape (a random point in the sphere) around the position.
	bool ApplyShapeToPosition = false;
};

/// Burst of Count particles at Time seconds of each cycle.
struct ParticleBurst
{
	float Time = 0.0f;
	int Count = 0;
};

enum class ParticleStopBehavior
{
	StopEmitting,         // live particles play out
	StopEmittingAndClear, // live particles are removed
};

/// CPU particle system: emission over time and bursts, a sphere shape, colour over lifetime (a gradient) and size
/// over lifetime (a curve). Simulated in the animation phase with the scaled delta while enabled, with its own
/// seeded generator (never the global one). Main thread only.
class ParticleSystem : public core::Component
{
public:
	~ParticleSystem() override;

	// Settings (public fields, as designers set them).
	/// Seconds of one cycle. [Limit: > 0]
	float duration = 5.0f;
	bool looping = true;
	bool playOnAwake = true;
	float startLifetime = 5.0f;
	float startSpeed = 5.0f;
	float startSize = 1.0f;
	math::Color startColor{1.0f, 1.0f, 1.0f, 1.0f};
	/// Euler degrees.
	math::Vector3 startRotation3D;
	int maxParticles = 1000;
	/// Particles per second.
	float rateOverTime = 10.0f;
	std::vector<ParticleBurst> bursts;
	/// Sphere shape radius in metres; 0 emits from the centre. Directions are random on the unit sphere.
	float shapeRadius = 1.0f;
	/// When set, the colour is StartColor times the gradient at the particle's age fraction.
	std::optional<core::Gradient> colorOverLifetime;
	/// When set, the size is StartSize times the curve at the particle's age fraction.
	std::optional<core::AnimationCurve> sizeOverLifetime;

	/// Starts (or resumes) emitting, also on every particle system below when withChildren.
	void Play(bool withChildren);
	/// Stops emitting, also below when withChildren; StopEmittingAndClear also removes the live particles.
	void Stop(bool withChildren, ParticleStopBehavior behavior);
	/// Removes the live particles.
	void Clear(bool withChildren);
	bool IsPlaying() const { return playing; }
	/// True while playing or holding live particles (with withChildren: also any particle system below).
	bool IsAlive(bool withChildren) const;
	int ParticleCount() const { return static_cast<int>(particles.size()); }

	/// Emits count particles now with the start values (shape applied). Up to maxParticles.
	void Emit(int count);
	/// Emits count particles with the overrides of params. Up to maxParticles.
	void Emit(const EmitParams& params, int count);
	/// The live particles.
	std::span<const Particle> GetParticles() const { return particles; }
	/// Replaces the live particles (at most maxParticles are kept; ones with no lifetime left are dropped).
	void SetParticles(std::span<const Particle> replacement);
	/// Colour and size of a live particle after the over-lifetime modules.
	math::Color CurrentColor(const Particle& particle) const;
	float CurrentSize(const Particle& particle) const;

	/// Advances by deltaSeconds (>= 0): ageing and motion, then emission. The animation phase calls it.
	void Simulate(float deltaSeconds);
	/// Reseeds the system's own generator.
	void SetSeed(int seed) { random.InitState(seed); }

protected:
	void Awake() override;
	void OnEnable() override;
	void OnDisable() override;

private:
	Particle MakeParticle(bool applyShape);
	template <class Visit>
	void ForEachBelow(bool withChildren, Visit visit);

	std::vector<Particle> particles;
	core::Random random{0x9A27};
	float cycleTime = 0.0f;
	float emissionCarry = 0.0f;
	bool playing = false;
	bool registered = false;
};

} // namespace platform::anim
