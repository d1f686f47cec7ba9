/*
 * Draws a two-point line whose far end tracks a transform until Detach fixes it. Awake caches the
 * line and its original gradient, Setup places both points, and LateUpdate then redraws width and
 * opacity. Two times are kept apart: Play stamps the one that drives the fade, Detach the one that
 * decides when the effect stops.
 */
#include "match/ai/effects/BulletTraceEffect.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/LineRenderer.h"

#include <algorithm>
#include <vector>

namespace Zarnok
{

using platform::core::Time;

void BulletTraceEffect::Awake()
{
	line = Object().GetComponentInChildren<platform::render::LineRenderer>(true);
	if (line != nullptr)
	{
		startGradient = line->ColorGradient();
		line->SetPositionCount(2);
	}
}

void BulletTraceEffect::Setup(platform::core::Transform* followed, platform::math::Vector3 start)
{
	target = followed;
	following = true;
	if (line != nullptr)
	{
		line->SetPosition(0, start);
		line->SetPosition(1, start);
	}
}

void BulletTraceEffect::Detach(platform::math::Vector3 finish)
{
	target = nullptr;
	following = false;
	if (line != nullptr)
	{
		line->SetPosition(1, finish);
	}
	detachTime = Time::GameTime();
}

float BulletTraceEffect::NormalizedTime() const
{
	if (following)
	{
		return 0.0f;
	}
	// Also keeps the division below from dividing by zero.
	if (lifeTime <= 0.0f)
	{
		return 1.0f;
	}
	return std::clamp((Time::GameTime() - playTime) / lifeTime, 0.0f, 1.0f);
}

void BulletTraceEffect::Play()
{
	VisualEffect::Play();
	playTime = Time::GameTime();
}

void BulletTraceEffect::LateUpdate()
{
	if (!following && Time::GameTime() - detachTime > lifeTime)
	{
		Stop();
		return;
	}
	if (line == nullptr)
	{
		return;
	}
	// An empty handle leaves the end point where it was last set.
	if (const platform::core::Transform* followed = target.Get())
	{
		line->SetPosition(1, followed->Position());
	}
	const float t = NormalizedTime();
	// With widths 1 and 1.5, a t of 0.25 gives 1.125.
	line->SetWidthMultiplier(startWidthMult + t * (endWidthMult - startWidthMult));
	const float opacity = fadeCurve.Length() > 0 ? std::clamp(fadeCurve.Evaluate(t), 0.0f, 1.0f) : 1.0f;
	// Scaling starts from the saved gradient; using the line's current one would compound the fade
	// frame after frame.
	std::vector<platform::core::GradientAlphaKey> alphas = startGradient.AlphaKeys();
	for (platform::core::GradientAlphaKey& key : alphas)
	{
		key.alpha *= opacity;
	}
	platform::core::Gradient faded = startGradient;
	faded.SetKeys(startGradient.ColorKeys(), std::move(alphas));
	line->SetColorGradient(faded);
}

} // namespace Zarnok
