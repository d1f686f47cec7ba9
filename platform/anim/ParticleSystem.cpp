/*
 * Simulates particles on the CPU and hands out their current state. AnimationSystem calls Simulate
 * while the component is enabled; it ages and moves the live particles, then emits new ones from
 * bursts and the continuous rate. Both emission paths and the public Emit calls meet in one Emit
 * overload, which applies the maxParticles limit and builds particles with MakeParticle. The
 * playing flag gates automatic emission only, so particles keep moving after Stop.
 */
#include "platform/anim/ParticleSystem.h"

#include "platform/anim/internal/AnimationSystem.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::anim
{

ParticleSystem::~ParticleSystem()
{
	// The flag is true only between OnEnable and OnDisable. Removing here covers destruction while
	// still enabled, which would otherwise leave the animation system with a dead component.
	if (registered)
	{
		internal::AnimationSystem::Remove(*this);
	}
}

// The template is defined in this source file, so it can be used only here. Visitors receive the
// system as an argument and must change that one, not the system on which the call was made.
template <class Visit>
void ParticleSystem::ForEachBelow(bool withChildren, Visit visit)
{
	if (!withChildren)
	{
		visit(*this);
		return;
	}
	for (ParticleSystem* system : Object().GetComponentsInChildren<ParticleSystem>(true))
	{
		visit(*system);
	}
}

void ParticleSystem::Play(bool withChildren)
{
	ForEachBelow(withChildren, [](ParticleSystem& system) { system.playing = true; });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior)
{
	ForEachBelow(withChildren,
	             [behavior](ParticleSystem& system)
	             {
					 system.playing = false;
					 // Clearing the cycle clock and the fractional emission makes the next Play
					 // begin a fresh cycle.
					 system.cycleTime = 0.0f;
					 system.emissionCarry = 0.0f;
					 if (behavior == ParticleStopBehavior::StopEmittingAndClear)
					 {
						 system.particles.clear();
					 }
				 });
}

void ParticleSystem::Clear(bool withChildren)
{
	ForEachBelow(withChildren, [](ParticleSystem& system) { system.particles.clear(); });
}

bool ParticleSystem::IsAlive(bool withChildren) const
{
	if (!withChildren)
	{
		return playing || !particles.empty();
	}
	const std::vector<ParticleSystem*> systems = Object().GetComponentsInChildren<ParticleSystem>(true);
	// Asks each system about itself only; passing true would search the same subtrees again.
	return std::any_of(systems.begin(), systems.end(),
	                   [](const ParticleSystem* system) { return system->IsAlive(false); });
}

void ParticleSystem::Emit(int count)
{
	Emit(EmitParams{std::nullopt, std::nullopt, std::nullopt, std::nullopt, true}, count);
}

void ParticleSystem::Emit(const EmitParams& params, int count)
{
	// Stops early at the limit: with 998 live particles, a maximum of 1000 and a count of 5, two
	// are added. A zero or negative count adds none.
	for (int i = 0; i < count && static_cast<int>(particles.size()) < maxParticles; ++i)
	{
		Particle particle = MakeParticle(params.ApplyShapeToPosition);
		if (params.Position)
		{
			// MakeParticle already added the system's position, so it is subtracted to leave the
			// shape offset. With the system at x = 10, an offset of 0.5 and a requested x of 2,
			// the result is 10.5 - 10 + 2 = 2.5.
			particle.Position = params.ApplyShapeToPosition
			                        ? particle.Position - GetTransform().Position() + *params.Position
			                        : *params.Position;
		}
		particle.StartColor = params.StartColor.value_or(particle.StartColor);
		particle.StartSize = params.StartSize.value_or(particle.StartSize);
		particle.Rotation3D = params.Rotation3D.value_or(particle.Rotation3D);
		particles.push_back(particle);
	}
}

void ParticleSystem::SetParticles(std::span<const Particle> replacement)
{
	particles.clear();
	for (const Particle& particle : replacement)
	{
		if (particle.RemainingLifetime > 0.0f && static_cast<int>(particles.size()) < maxParticles)
		{
			particles.push_back(particle);
		}
	}
}

math::Color ParticleSystem::CurrentColor(const Particle& particle) const
{
	if (!colorOverLifetime)
	{
		return particle.StartColor;
	}
	// Age runs from 0 at birth to 1 at death: 2 of 5 seconds left gives 1 - 0.4 = 0.6. A start
	// lifetime of 0 counts as fully aged, which avoids the division.
	const float age = particle.StartLifetime > 0.0f ? 1.0f - particle.RemainingLifetime / particle.StartLifetime : 1.0f;
	const math::Color over = colorOverLifetime->Evaluate(age);
	return {particle.StartColor.r * over.r, particle.StartColor.g * over.g, particle.StartColor.b * over.b,
	        particle.StartColor.a * over.a};
}

float ParticleSystem::CurrentSize(const Particle& particle) const
{
	if (!sizeOverLifetime)
	{
		return particle.StartSize;
	}
	const float age = particle.StartLifetime > 0.0f ? 1.0f - particle.RemainingLifetime / particle.StartLifetime : 1.0f;
	return particle.StartSize * sizeOverLifetime->Evaluate(age);
}

// Existing particles are advanced before emission, so new ones begin with their full lifetime at
// their spawn point. A negative delta counts as 0.
void ParticleSystem::Simulate(float deltaSeconds)
{
	const float delta = std::max(deltaSeconds, 0.0f);
	for (Particle& particle : particles)
	{
		particle.RemainingLifetime -= delta;
		particle.Position = particle.Position + particle.Velocity * delta;
	}
	std::erase_if(particles, [](const Particle& particle) { return particle.RemainingLifetime <= 0.0f; });
	if (!playing || duration <= 0.0f)
	{
		return;
	}
	const float previous = cycleTime;
	cycleTime += delta;
	for (const ParticleBurst& burst : bursts)
	{
		// The window includes its start and excludes its end, so adjoining steps within a cycle do
		// not fire a burst twice. A burst at 0.6 is skipped by the step 0.4 to 0.6 and fired by
		// the next.
		if (burst.Time >= previous && burst.Time < cycleTime)
		{
			Emit(burst.Count);
		}
	}
	// Carries the fraction between steps. At 10 per second and 0.016 s each step adds 0.16, so the
	// seventh reaches 1.12, emits one and keeps 0.12. Particles refused by the limit are not made
	// up later.
	emissionCarry += rateOverTime * delta;
	const int whole = static_cast<int>(std::floor(emissionCarry));
	emissionCarry -= static_cast<float>(whole);
	Emit(whole);
	if (cycleTime >= duration)
	{
		if (looping)
		{
			// Keeps the overshoot so that cycle length does not drift: 5.1 in a 5 second cycle
			// continues at 0.1.
			cycleTime = std::fmod(cycleTime, duration);
		}
		else
		{
			playing = false;
			cycleTime = 0.0f;
		}
	}
}

void ParticleSystem::Awake()
{
	playing = playOnAwake;
}

void ParticleSystem::OnEnable()
{
	internal::AnimationSystem::Add(
		*this, [](core::Component& self, float delta) { static_cast<ParticleSystem&>(self).Simulate(delta); },
		internal::AnimationStage::Particles);
	registered = true;
}

void ParticleSystem::OnDisable()
{
	internal::AnimationSystem::Remove(*this);
	registered = false;
}

Particle ParticleSystem::MakeParticle(bool applyShape)
{
	// Direction uniform on the sphere from two draws, distance from a third.
	const float z = random.Range(-1.0f, 1.0f);
	const float angle = random.Range(0.0f, 2.0f * std::numbers::pi_v<float>);
	// Rounding could make the difference slightly negative, which would turn the root into NaN.
	const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
	const math::Vector3 direction{ring * std::cos(angle), ring * std::sin(angle), z};
	// Volume grows with the cube of the radius, so the cube root spreads points evenly through the
	// sphere: a draw of 0.125 lands at half the radius, which encloses an eighth of the volume.
	// The draw happens even without the shape, keeping the random sequence the same either way.
	const float distance = shapeRadius * std::cbrt(random.Value());
	Particle particle;
	particle.Position = GetTransform().Position() + (applyShape ? direction * distance : math::Vector3{});
	particle.Velocity = direction * startSpeed;
	particle.Rotation3D = startRotation3D;
	particle.StartColor = startColor;
	particle.StartSize = startSize;
	particle.StartLifetime = startLifetime;
	particle.RemainingLifetime = startLifetime;
	return particle;
}

} // namespace platform::anim
