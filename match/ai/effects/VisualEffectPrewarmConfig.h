#pragma once

#include "libs/utils/SingletonAsset.h"

#include <string>
#include <vector>

namespace Zarnok
{

/// How many instances of one effect template to make when a raid loads.
struct EffectPrewarmInfo
{
	/// The template's name under "Prefabs/Effects/".
	std::string EffectResource;
	int Count = 0;
};

/// The effects made in advance when a raid loads, from the configuration asset "Configs/VisualEffectPrewarmConfig".
struct VisualEffectPrewarmConfig final : public SingletonAsset<VisualEffectPrewarmConfig>
{
	std::vector<EffectPrewarmInfo> _EffectsPrewarmInfo;

	const std::vector<EffectPrewarmInfo>& EffectsPrewarmInfo() const { return _EffectsPrewarmInfo; }

	/// Registers the asset and its record as document types (once; later calls do nothing).
	static void RegisterTypes();
	/// Prewarms the effects of the asset at "Configs/VisualEffectPrewarmConfig"; a missing or invalid asset logs an
	/// error (the loader says why) and makes nothing: effects are then made on first use.
	static void PrewarmFromResources();
};

} // namespace Zarnok
