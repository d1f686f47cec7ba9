/*
 * Looks up camera presets by index and describes their fields to the document system, so that the
 * list can be filled from a configuration asset. Registration has to come before such an asset is
 * read.
 */
#include "match/combat/control/CameraTuningConfig.h"

#include "platform/core/DocumentTypes.h"
#include "platform/runtime/TypeRegistry.h"

#include <stdexcept>
#include <string>

namespace Zarnok
{

const CameraTuningData& CameraTuningConfig::GetCameraPosition(int index) const
{
	// The negative case is tested before the cast below, where -1 would turn into a huge unsigned
	// index. With 3 presets, 0 to 2 pass and 3 throws.
	if (index < 0 || index >= Count())
	{
		throw std::out_of_range("CameraTuningConfig has no preset " + std::to_string(index));
	}
	return _CameraPositions[static_cast<std::size_t>(index)];
}

void CameraTuningConfig::RegisterTypes()
{
	using platform::core::DocumentTypes;
	// The configuration type stands for both registrations, as they are made together.
	if (platform::runtime::TypeRegistry::Of<CameraTuningConfig>() != nullptr)
	{
		return;
	}
	DocumentTypes::RegisterRecord<CameraTuningData>("CameraTuningData", "Zarnok.CameraTuningData")
		.Field("Angle", &CameraTuningData::Angle)
		.Field("Distance", &CameraTuningData::Distance)
		.Field("TrackedObjectOffset", &CameraTuningData::TrackedObjectOffset)
		.Field("XDamping", &CameraTuningData::XDamping)
		.Field("YDamping", &CameraTuningData::YDamping)
		.Field("ZDamping", &CameraTuningData::ZDamping)
		.Field("ScreenPosY", &CameraTuningData::ScreenPosY)
		.Field("LookAheadTime", &CameraTuningData::LookAheadTime)
		.Field("LookAheadSmoothing", &CameraTuningData::LookAheadSmoothing)
		.Field("FOV", &CameraTuningData::FOV);
	DocumentTypes::RegisterConfigAsset<CameraTuningConfig>("CameraTuningConfig", "Zarnok.CameraTuningConfig")
		.Field("_CameraPositions", &CameraTuningConfig::_CameraPositions);
}

} // namespace Zarnok
