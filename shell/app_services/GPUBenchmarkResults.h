#pragma once

#include "platform/core/ConfigAsset.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Zarnok
{

/// The design table of graphics devices whose benchmark result is known, so the benchmark never runs on them.
/// Loaded from the configuration asset "Singleton/GPUBenchmarkResults"; an absent table counts as empty.
class GPUBenchmarkResults : public platform::core::ConfigAsset
{
public:
	struct Data
	{
		/// A graphics device name as the renderer reports it.
		std::string gpu;
		/// Milliseconds for the benchmark's workload.
		float result = 0.0f;
	};

	std::vector<Data> benchmarks;

	/// The result of the first entry whose gpu equals gpu exactly (case-sensitive); none when not listed.
	std::optional<float> Get(std::string_view gpu) const;

	/// Registers the asset and its record as document types (once; later calls do nothing).
	static void RegisterTypes();
};

} // namespace Zarnok
