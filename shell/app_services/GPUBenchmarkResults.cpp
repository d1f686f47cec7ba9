/*
 * Looks up a device's known benchmark time in a list filled from a configuration asset, and
 * registers the types needed to load that list.
 */
#include "shell/app_services/GPUBenchmarkResults.h"

#include "platform/core/DocumentTypes.h"
#include "platform/runtime/TypeRegistry.h"

#include <algorithm>

namespace Zarnok
{

std::optional<float> GPUBenchmarkResults::Get(std::string_view gpu) const
{
	// A linear search, so the earlier of two duplicate entries wins. The optional keeps a stored 0
	// distinct from a missing device.
	const auto found =
		std::find_if(benchmarks.begin(), benchmarks.end(), [gpu](const Data& entry) { return entry.gpu == gpu; });
	if (found == benchmarks.end())
	{
		return std::nullopt;
	}
	return found->result;
}

void GPUBenchmarkResults::RegisterTypes()
{
	using platform::core::DocumentTypes;
	if (platform::runtime::TypeRegistry::Of<GPUBenchmarkResults>() != nullptr)
	{
		return;
	}
	// The record is registered before the asset, whose list consists of such records.
	DocumentTypes::RegisterRecord<Data>("GPUBenchmarkResultsData", "Zarnok.GPUBenchmarkResults.Data")
		.Field("gpu", &Data::gpu)
		.Field("result", &Data::result);
	DocumentTypes::RegisterConfigAsset<GPUBenchmarkResults>("GPUBenchmarkResults", "Zarnok.GPUBenchmarkResults")
		.Field("benchmarks", &GPUBenchmarkResults::benchmarks);
}

} // namespace Zarnok
