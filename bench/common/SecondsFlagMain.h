#pragma once

// The main of a benchmark program whose run length is one extra flag, taken out before Google Benchmark reads the
// rest of the command line.

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace BenchSupport
{

/// Runs the registered benchmarks. `--<name>=N` sets seconds to N, a number in (0, maxSeconds]. Returns the
/// program's exit code: 2 for a bad value, 1 for a flag Google Benchmark does not know.
inline int RunWithSecondsFlag(int argc, char** argv, std::string_view name, double& seconds, double maxSeconds)
{
	const std::string flag = "--" + std::string(name) + "=";
	std::vector<char*> rest;
	for (int index = 0; index < argc; ++index)
	{
		const std::string_view argument = argv[index];
		if (index == 0 || !argument.starts_with(flag))
		{
			rest.push_back(argv[index]);
			continue;
		}
		const std::string_view value = argument.substr(flag.size());
		double parsed = 0.0;
		const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), parsed);
		if (error != std::errc() || end != value.data() + value.size() || !(parsed > 0.0 && parsed <= maxSeconds))
		{
			std::fprintf(stderr, "%s takes a number of seconds in (0, %g]\n", flag.c_str(), maxSeconds);
			return 2;
		}
		seconds = parsed;
	}
	int restCount = static_cast<int>(rest.size());
	benchmark::Initialize(&restCount, rest.data());
	if (benchmark::ReportUnrecognizedArguments(restCount, rest.data()))
	{
		return 1;
	}
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	return 0;
}

} // namespace BenchSupport
