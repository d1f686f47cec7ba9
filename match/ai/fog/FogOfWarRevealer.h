#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <span>
#include <vector>

namespace FOW
{

void RegisterFogOfWarComponentTypes();

class FogOfWarHideable;

/// An eye of the fog of war: its settings, the hideables it reached at its last completed computation and its
/// slot in the world's registry. The work is done by a derived eye. Main thread only.
class FogOfWarRevealer : public platform::core::Component
{
public:
	float ViewRadius() const { return viewRadius; }
	void SetViewRadius(float value) { viewRadius = value; }
	/// Degrees.
	float ViewAngle() const { return viewAngle; }
	void SetViewAngle(float value) { viewAngle = value; }
	float UnobscuredRadius() const { return unobscuredRadius; }
	void SetUnobscuredRadius(float value) { unobscuredRadius = value; }
	bool RevealHidersInFadeOutZone() const { return revealHidersInFadeOutZone; }
	void SetRevealHidersInFadeOutZone(bool value) { revealHidersInFadeOutZone = value; }
	/// Height of the eye above the revealer's position.
	float EyeOffset() const { return eyeOffset; }
	void SetEyeOffset(float value) { eyeOffset = value; }
	std::uint32_t ObstacleMask() const { return obstacleMask; }
	void SetObstacleMask(std::uint32_t value) { obstacleMask = value; }
	/// Rays per degree of the view angle. [Limit: at least two rays in all]
	float RaycastResolution() const { return raycastResolution; }
	void SetRaycastResolution(float value) { raycastResolution = value; }

	int IndexID() const { return indexID; }
	void SetIndexID(int value) { indexID = value; }
	std::span<FogOfWarHideable* const> HidersSeen() const { return hidersSeen; }

	void registerRevealer() { RegisterSlot(); }
	void CalculateLineOfSight() { CalculateLineOfSightSlot(); }
	bool TestPoint(platform::math::Vector3 point) const { return TestPointSlot(point); }
	/// Drops every reference to hideable (it is leaving the world). Called by hideables only.
	virtual void ForgetHideable(FogOfWarHideable& hideable) = 0;
	/// The world is going away: let go of it and of every hideable. Called by the world only.
	virtual void DetachFromWorld() = 0;

protected:
	virtual void RegisterSlot() = 0;
	virtual void CalculateLineOfSightSlot() = 0;
	virtual bool TestPointSlot(platform::math::Vector3 point) const = 0;

	std::vector<FogOfWarHideable*> hidersSeen;

private:
	friend void RegisterFogOfWarComponentTypes();

	float viewRadius = 15.0f;
	float viewAngle = 360.0f;
	float unobscuredRadius = 1.0f;
	bool revealHidersInFadeOutZone = true;
	float eyeOffset = 0.0f;
	std::uint32_t obstacleMask = 0xFFFFFFFFu;
	float raycastResolution = 0.5f;
	int indexID = -1;
};

} // namespace FOW
