#pragma once

#include "platform/core/ConfigAsset.h"
#include "platform/math/Vector3.h"

#include <vector>

namespace Zarnok
{

/// One preset of the match camera.
struct CameraTuningData
{
	/// Pitch in degrees (rotation about the world x axis).
	float Angle = 0.0f;
	/// From the camera to the tracked point along the view.
	float Distance = 10.0f;
	platform::math::Vector3 TrackedObjectOffset;
	float XDamping = 1.0f;
	float YDamping = 1.0f;
	float ZDamping = 1.0f;
	/// Screen height of the tracked point, as a fraction from the bottom.
	float ScreenPosY = 0.5f;
	float LookAheadTime = 0.0f;
	float LookAheadSmoothing = 0.0f;
	/// Vertical field of view in degrees.
	float FOV = 60.0f;

	bool operator==(const CameraTuningData&) const = default;
};

/// The match camera's presets, from the configuration asset "Configs/CameraTuningConfig".
class CameraTuningConfig : public platform::core::ConfigAsset
{
public:
	static constexpr const char* AssetPath = "Configs/CameraTuningConfig";

	std::vector<CameraTuningData> _CameraPositions;

	/// The preset at index; throws std::out_of_range outside the list.
	const CameraTuningData& GetCameraPosition(int index) const;
	int Count() const { return static_cast<int>(_CameraPositions.size()); }

	/// Registers CameraTuningConfig and CameraTuningData as document types (once; later calls do nothing).
	static void RegisterTypes();
};

} // namespace Zarnok
