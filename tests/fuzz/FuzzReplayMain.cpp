// Replays a fuzz target over its corpus when libFuzzer is not available: every file of every folder given on the
// command line is fed to the target once, in path order. A crash or sanitizer report fails the run.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv)
{
	std::vector<std::filesystem::path> inputs;
	for (int i = 1; i < argc; ++i)
	{
		std::error_code error;
		if (!std::filesystem::is_directory(argv[i], error))
		{
			std::fprintf(stderr, "fuzz replay: corpus folder %s is missing\n", argv[i]);
			return 2;
		}
		for (const auto& entry : std::filesystem::recursive_directory_iterator(argv[i]))
		{
			if (entry.is_regular_file())
			{
				inputs.push_back(entry.path());
			}
		}
	}
	std::sort(inputs.begin(), inputs.end());
	for (const auto& path : inputs)
	{
		std::ifstream file(path, std::ios::binary);
		std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
		LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
	}
	std::printf("fuzz replay: %zu inputs\n", inputs.size());
	return inputs.empty() ? 1 : 0;
}
