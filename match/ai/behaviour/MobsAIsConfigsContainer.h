#pragma once

#include "libs/utils/ContainerAsset.h"

#include <string>

namespace Zarnok
{

/// The behaviour tree of one mob kind.
struct MobAIConfig
{
	/// A unit definition id.
	std::string unitId;
	/// Resource path of the tree template.
	std::string behaviourPref;
};

/// The trees of the mob kinds (the configuration asset "Configs/MobsAIsConfigsContainer"); defaultConfig serves a
/// kind no entry names.
class MobsAIsConfigsContainer final : public OlvernLib::Tools::ContainerScriptableObject<MobAIConfig>
{
public:
	static constexpr const char* Path = "Configs/MobsAIsConfigsContainer";

	/// Registers the asset and its record as document types (once; later calls do nothing).
	static void RegisterTypes();

	MobAIConfig defaultConfig;

	const MobAIConfig* GetDefault() const override { return &defaultConfig; }
	/// The tree of the first entry of unitId; else, with the base's warning, the default's.
	const std::string& TreeOf(const std::string& unitId) const;
};

} // namespace Zarnok
