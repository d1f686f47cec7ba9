#pragma once

#include "libs/utils/GenericComponentPool.h"
#include "libs/utils/IPoolable.h"
#include "platform/core/Component.h"
#include "platform/math/Quaternion.h"

namespace platform::render
{
class Disc;
}

namespace Zarnok
{

/// A short-lived marker on the ground around the local hero, pointing toward who hit it: a red arc in front of
/// its object's forward, drawn by code. It keeps its world direction while the hero turns. Pooled; its owner
/// advances its lifetime and sets its opacity. Main thread only.
class DamageTrail final : public platform::core::Component, public OlvernLib::Pools::IPoolable
{
public:
	/// Metres from the hero to the arc's middle and the arc's width; degrees the arc spans.
	static constexpr float Radius = 1.1f;
	static constexpr float Thickness = 0.2f;
	static constexpr float ArcDegrees = 40.0f;

	/// Seconds since the pool handed it out; advanced by the owner.
	float lifetime = 0.0f;
	/// The world rotation it keeps: forward toward the hit's source.
	platform::math::Quaternion orientation = platform::math::Quaternion::Identity();

	/// The arc's opacity, 0..1.
	void UpdateDisplay(float alpha);
	/// Turns it to point along direction (flattened to the ground) and keeps that.
	void PointAlong(platform::math::Vector3 direction);
	const platform::render::Disc* Renderer() const { return renderer; }

	void OnAllocated() override { Reset(); }
	void OnDeallocated() override { Reset(); }

protected:
	void Awake() override;
	void FixedUpdate() override;

private:
	void Reset();

	platform::render::Disc* renderer = nullptr;
};

/// The pool of damage trails, copies of "Prefabs/DamageTrail".
class DamageTrailsPool final : public OlvernLib::Pools::GenericComponentPool<DamageTrail>
{
};

} // namespace Zarnok
