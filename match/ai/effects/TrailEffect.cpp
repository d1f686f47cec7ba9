/*
 * Moves a set of trails along with a target and retires them after release. Awake records each
 * trail's width and the longest trail time, which the other methods then rely on. Attach and
 * Detach only switch the mode and the stored pose; the object itself moves in FollowTarget, called
 * from Play and from each Update. After a detach, Update also measures game time until the effect
 * can deactivate itself.
 */
#include "match/ai/effects/TrailEffect.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/TrailRenderer.h"

#include <algorithm>

namespace Zarnok
{

using platform::core::Time;

void TrailEffect::Awake()
{
	trails = Object().GetComponentsInChildren<platform::render::TrailRenderer>(true);
	startWidths.clear();
	lifetime = 0.0f;
	for (const platform::render::TrailRenderer* trail : trails)
	{
		startWidths.push_back(trail->WidthMultiplier());
		lifetime = std::max(lifetime, trail->Time());
	}
	// Must follow the loop, because it reads startWidths by the index of each trail.
	DisableTrails();
}

void TrailEffect::Play()
{
	VisualEffect::Play();
	// Moving before Clear keeps the jump from the old place out of the new trail.
	FollowTarget();
	for (platform::render::TrailRenderer* trail : trails)
	{
		trail->Clear();
		trail->SetEmitting(true);
	}
}

void TrailEffect::Attach(platform::core::Transform* followed)
{
	for (platform::render::TrailRenderer* trail : trails)
	{
		trail->Clear();
	}
	target = followed;
	lastTargetPosition = platform::math::Vector3::Zero();
	lastTargetRotation = platform::math::Quaternion::Identity();
	attached = true;
}

void TrailEffect::Detach()
{
	if (const platform::core::Transform* followed = target.Get())
	{
		lastTargetPosition = followed->Position();
		lastTargetRotation = followed->Rotation();
	}
	target = nullptr;
	attached = false;
	detachTime = Time::GameTime();
}

void TrailEffect::ScaleWidthMult(float mult)
{
	for (platform::render::TrailRenderer* trail : trails)
	{
		// Calls compound: two calls with 0.5 leave a quarter of the width until it is reset.
		trail->SetWidthMultiplier(trail->WidthMultiplier() * mult);
	}
}

void TrailEffect::ResetWidthMult()
{
	for (std::size_t i = 0; i < trails.size(); ++i)
	{
		trails[i]->SetWidthMultiplier(startWidths[i]);
	}
}

void TrailEffect::Update()
{
	FollowTarget();
	// Copied after following, so the first Update after Detach still sees the old value and
	// applies the stored pose once.
	lastAttached = attached;
	// With a lifetime of 0.5 and a detach at 10.0, the first Update later than 10.5 ends the
	// effect.
	if (!attached && Time::GameTime() - detachTime > lifetime)
	{
		// Also restores the widths, so scaling from this use does not carry over to the next.
		DisableTrails();
		for (platform::render::TrailRenderer* trail : trails)
		{
			trail->Clear();
		}
		Object().SetActive(false);
	}
}

void TrailEffect::FollowTarget()
{
	if (const platform::core::Transform* followed = target.Get(); attached && followed != nullptr)
	{
		GetTransform().SetPositionAndRotation(followed->Position(), followed->Rotation());
	}
	else if (DetachedRecently())
	{
		GetTransform().SetPositionAndRotation(lastTargetPosition, lastTargetRotation);
	}
}

void TrailEffect::DisableTrails()
{
	for (std::size_t i = 0; i < trails.size(); ++i)
	{
		trails[i]->SetEmitting(false);
		trails[i]->SetWidthMultiplier(startWidths[i]);
	}
}

} // namespace Zarnok
