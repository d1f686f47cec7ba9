/*
 * Turns the distance a unit walks into footstep noises and, for hidden or fading models,
 * footprints. LateUpdate adds up the path frame by frame; once a step is complete it computes the
 * range from speed and ground, raises the noise through the manager and hands the same range to
 * LeaveFootprint. Setup must run first, as nothing happens without a unit and a manager.
 */
#include "match/ai/noise/UnitNoiseController.h"

#include "match/ai/noise/NoiseManager.h"
#include "match/ai/noise/NoiseSettings.h"
#include "match/ai/noise/NoiseSurface.h"
#include "match/world/Unit.h"
#include "match/world/UnitMeshController.h"
#include "match/world/UnitMovementController.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace Zarnok
{

using platform::math::Vector3;

namespace
{

constexpr std::size_t SurfaceBufferSize = 4;
constexpr int StepsHearingWeight = 1;
/// Scales the stance width to the footprints' sideways offset from the path.
constexpr float FootOffsetScale = 0.1f;

} // namespace

void UnitNoiseController::Setup(Unit& walker, NoiseManager& manager)
{
	unit = walker;
	noiseManager = manager;
	// Both positions start at the unit's current place, so the way from the origin to it does not
	// count as walked.
	positionLastFrame = walker.GetTransform().Position();
	positionLastStep = positionLastFrame;
	positionDelta = 0.0f;
}

float UnitNoiseController::GetNoiseRange() const
{
	const Unit* walker = unit.Get();
	const NoiseManager* manager = noiseManager.Get();
	if (manager == nullptr || walker == nullptr)
	{
		return 0.0f;
	}
	const NoiseSettingsContainer& settings = manager->Settings();
	if (walker->factionTag == ZarnokProtocol::FactionTags::Mutants)
	{
		return settings.FootstepsRange();
	}
	const UnitMovementController* movement = walker->MovementController();
	const float speed = movement != nullptr ? movement->CurrentSpeedNormalized() : 0.0f;
	// With a curve value of 0.8, a full range of 30 and a surface factor of 0.5 the steps carry
	// 12.
	return settings.FootstepsSpeedCurve().Evaluate(speed) * settings.FootstepsRange() * GetSurfaceFactor();
}

float UnitNoiseController::GetSurfaceFactor() const
{
	const NoiseManager* manager = noiseManager.Get();
	if (manager == nullptr)
	{
		return NoiseSurface::DefaultFactor;
	}
	const NoiseSettingsContainer& settings = manager->Settings();
	// A fixed buffer avoids an allocation per query; no more than SurfaceBufferSize colliders are
	// considered.
	std::array<platform::physics::Collider*, SurfaceBufferSize> found{};
	const int count = platform::physics::Physics::OverlapSphereNonAlloc(
		GetTransform().Position(), settings.FootstepsCollisionRadius(), settings.FootstepsCollisionMask(),
		platform::physics::QueryTriggerInteraction::UseGlobal, found);
	bool any = false;
	float factor = 0.0f;
	for (int i = 0; i < count; ++i)
	{
		if (const NoiseSurface* surface = found[static_cast<std::size_t>(i)]->GetComponent<NoiseSurface>())
		{
			// The first surface replaces the initial 0 and later ones can only raise it. Ground
			// with factors 0.3 and 0.5 gives 0.5, not the default of 1, which applies only when no
			// surface was found.
			factor = any ? std::max(factor, surface->factor) : surface->factor;
			any = true;
		}
	}
	return any ? factor : NoiseSurface::DefaultFactor;
}

void UnitNoiseController::LateUpdate()
{
	Unit* walker = unit.Get();
	NoiseManager* manager = noiseManager.Get();
	// The stepDistance check also keeps the fmod below from dividing by zero.
	if (walker == nullptr || manager == nullptr || stepDistance <= 0.0f)
	{
		return;
	}
	const platform::math::Vector3 position = walker->GetTransform().Position();
	positionDelta += platform::math::Vector3::Distance(position, positionLastFrame);
	positionLastFrame = position;
	if (positionDelta < stepDistance)
	{
		return;
	}
	// The remainder carries over: a long jump makes one step.
	positionDelta = std::fmod(positionDelta, stepDistance);
	// Saved before positionLastStep is overwritten; LeaveFootprint needs the old value for the
	// direction of the step.
	const platform::math::Vector3 previousStep = positionLastStep;
	positionLastStep = position;
	NoiseSourceData noise;
	noise.type = NoiseType::Steps;
	noise.position = position;
	noise.sourceFaction = walker->factionTag;
	noise.unit = walker;
	noise.range = GetNoiseRange();
	noise.hearingWeight = StepsHearingWeight;
	// Footsteps ask for neither marker nor wave, only for the sound at full volume.
	manager->NewNoise(noise, false, false, true, 1.0f);
	LeaveFootprint(*walker, *manager, previousStep, noise.range);
}

void UnitNoiseController::LeaveFootprint(const Unit& walker, const NoiseManager& manager, Vector3 previousStep,
                                         float range)
{
	const std::optional<Vector3> listener = manager.PivotPosition();
	const UnitMeshController* mesh =
		walker.Visuals != nullptr ? walker.Visuals->GetComponent<UnitMeshController>() : nullptr;
	if (!listener || mesh == nullptr || !mesh->IsHiddenOrFading())
	{
		return;
	}
	const Vector3 position = walker.GetTransform().Position();
	// A fading model skips the range test; a fully hidden one leaves prints only where the
	// listener is within the step's range.
	if (!mesh->IsFading() && Vector3::Distance(*listener, position) > range)
	{
		return;
	}
	platform::anim::ParticleSystem* foot = manager.FootprintsOf(walker.factionTag)[static_cast<std::size_t>(footId)];
	if (foot == nullptr)
	{
		return;
	}
	const Vector3 step = position - previousStep;
	// The foot index 0 or 1 becomes a sign of -1 or +1. A stance of 0.5 gives -0.05 or +0.05,
	// which is then scaled by the step's length, because the cross product below is not
	// normalised.
	const float side = stanceWidth * (static_cast<float>(footId) - 0.5f) * 2.0f * FootOffsetScale;
	// Measured from +z towards +x: a step along +x gives 90, one along -x gives -90 and is wrapped
	// to 270.
	float heading = std::atan2(step.x, step.z) * platform::math::Mathf::Rad2Deg;
	if (heading < 0.0f)
	{
		heading += 360.0f;
	}
	platform::anim::EmitParams print;
	// Lifted by half its size: the view-facing quad rests on the ground instead of half sinking into it.
	print.Position = position + Vector3::Cross(step, Vector3::Up()) * side + Vector3::Up() * (foot->startSize * 0.5f);
	print.Rotation3D = Vector3{0.0f, 0.0f, heading};
	foot->Emit(print, 1);
	// The foot changes only after a print was emitted, so skipped steps do not disturb the left
	// and right order.
	footId = 1 - footId;
}

} // namespace Zarnok
