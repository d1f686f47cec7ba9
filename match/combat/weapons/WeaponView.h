#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <string>
#include <vector>

namespace platform::render
{
class Renderer;
}

namespace Zarnok
{

class AttachedParticleEffect;

/// The root of a weapon model held by a unit: its muzzle, where each hand grips it, and the muzzle flash it shows
/// for every shot (its own instance of the pooled effect, made on the first shot). Main thread only.
class WeaponView final : public platform::core::Component
{
public:
	platform::core::Handle<platform::core::Transform> firePoint;
	/// The pooled muzzle-flash effect; empty for none.
	std::string fireEffectName;
	platform::core::Handle<platform::core::Transform> rightHandHoldingPoint;
	/// May be missing: the left hand then keeps its pose.
	platform::core::Handle<platform::core::Transform> leftHandHoldingPoint;

	/// The muzzle (the model's root when no fire point is set).
	platform::core::Transform& MuzzlePoint() const;
	/// Every renderer of the model, taken when it wakes.
	const std::vector<platform::render::Renderer*>& Renderers() const { return renderers; }
	/// The flash once made; nullptr before the first shot or without a flash.
	AttachedParticleEffect* MuzzleFlash() const { return muzzleFlash.Get(); }

	/// Plays the flash at the muzzle, riding on it.
	void PlayFireEffect();
	/// Shows or hides the model; hiding stops a running flash.
	void SetEnabled(bool enabled);

protected:
	void Awake() override;

private:
	std::vector<platform::render::Renderer*> renderers;
	platform::core::Handle<AttachedParticleEffect> muzzleFlash;
};

} // namespace Zarnok
