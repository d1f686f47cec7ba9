/*
 * Shows or hides a weapon model and plays its muzzle flash, which PlayFireEffect requests when its
 * handle is empty and otherwise reuses from shot to shot.
 */
#include "match/combat/weapons/WeaponView.h"

#include "match/ai/effects/AttachedParticleEffect.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Renderer.h"

namespace Zarnok
{

void WeaponView::Awake()
{
	renderers = Object().GetComponentsInChildren<platform::render::Renderer>(true);
}

platform::core::Transform& WeaponView::MuzzlePoint() const
{
	platform::core::Transform* muzzle = firePoint.Get();
	return muzzle != nullptr ? *muzzle : GetTransform();
}

void WeaponView::PlayFireEffect()
{
	if (fireEffectName.empty())
	{
		return;
	}
	if (muzzleFlash.Get() == nullptr)
	{
		muzzleFlash = &VisualEffect::GetEffect<AttachedParticleEffect>(fireEffectName, true);
	}
	AttachedParticleEffect& flash = *muzzleFlash.Get();
	platform::core::Transform& muzzle = MuzzlePoint();
	// Placed again on every shot before Play, so a reused flash starts at the muzzle's current
	// pose rather than where the last shot left it.
	flash.GetTransform().SetPositionAndRotation(muzzle.Position(), muzzle.Rotation());
	flash.SetTarget(muzzle, true);
	flash.Play();
}

void WeaponView::SetEnabled(bool enabled)
{
	if (!enabled)
	{
		// A model hidden before its first shot has no flash yet, hence the test.
		if (AttachedParticleEffect* flash = muzzleFlash.Get())
		{
			flash->Stop();
		}
	}
	Object().SetActive(enabled);
}

} // namespace Zarnok
