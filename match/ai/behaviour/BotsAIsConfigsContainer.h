#pragma once

#include "libs/utils/ContainerAsset.h"

#include <string>
#include <vector>

namespace platform::core
{
class Random;
}

namespace Zarnok
{

/// The behaviour tree of one bot preset and the maps it plays on.
struct BotAIConfig
{
	/// The entry's position in the container: a preset id.
	int id = 0;
	/// Resource path of the tree template.
	std::string behaviourPref;
	float weight = 1.0f;
	std::vector<std::string> mapsIds;
};

/// The trees of the bot presets (the configuration asset "Configs/BotsAIsConfigsContainer"); defaultBehaviour
/// serves preset -1. A preset id is an entry's position.
class BotsAIsConfigsContainer final : public OlvernLib::Tools::ContainerScriptableObject<BotAIConfig>
{
public:
	static constexpr const char* Path = "Configs/BotsAIsConfigsContainer";

	/// Registers the asset and its record as document types (once; later calls do nothing).
	static void RegisterTypes();

	std::string defaultBehaviour;

	/// The tree of preset presetId; the default for -1 and, with a warning, for an id no entry has.
	const std::string& TreeOf(int presetId) const;
	/// A preset drawn by weight (one draw from random) among the entries whose mapsIds hold mapId; -1 when none
	/// does (no draw).
	int DrawPreset(const std::string& mapId, platform::core::Random& random) const;
};

} // namespace Zarnok
