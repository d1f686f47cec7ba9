#pragma once

#include "libs/utils/SingletonAsset.h"

#include <cstdint>

namespace Zarnok
{

/// Radii of the observed unit's two eyes.
struct VisionRangeConfig
{
	/// Radius of the cone eye.
	float cone = 15.0f;
	/// Radius of the circle eye.
	float circle = 4.0f;

	float Cone() const { return cone; }
	float Circle() const { return circle; }
};

/// The fog-of-war design values, from the configuration asset "Configs/FogOfWarConfig": the eyes' radii while the
/// observed unit lives and after it died, the cone's width, and the settings both eyes share.
class FogOfWarConfig final : public SingletonAsset<FogOfWarConfig>
{
public:
	VisionRangeConfig visionRangeAlive;
	VisionRangeConfig visionRangeDead;
	/// Degrees.
	float visionCone = 120.0f;
	/// What blocks sight.
	std::uint32_t obstacleMask = 1;
	/// Rays per degree.
	float raycastResolution = 0.5f;
	/// Height of the eyes above the unit's feet.
	float eyeOffset = 1.0f;
	/// Within this distance a point counts as seen whatever the cone's direction.
	float unobscuredRadius = 1.0f;

	const VisionRangeConfig& VisionRangeAlive() const { return visionRangeAlive; }
	const VisionRangeConfig& VisionRangeDead() const { return visionRangeDead; }
	float VisionCone() const { return visionCone; }

	/// Registers the asset and its record as document types (once; later calls do nothing).
	static void RegisterTypes();
};

} // namespace Zarnok
