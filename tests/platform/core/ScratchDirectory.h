#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>

namespace platform::core
{

/// A fresh directory under the system temporary directory, removed when the test passed (kept for a look when it
/// failed).
class ScratchDirectory
{
public:
	ScratchDirectory()
	{
		std::string pattern = (std::filesystem::temp_directory_path() / "zarnok-core-XXXXXX").string();
		if (mkdtemp(pattern.data()) == nullptr)
		{
			throw std::runtime_error("mkdtemp failed");
		}
		path = pattern;
	}
	~ScratchDirectory()
	{
		if (!::testing::Test::HasFailure())
		{
			std::error_code ignored;
			std::filesystem::remove_all(path, ignored);
		}
	}
	ScratchDirectory(const ScratchDirectory&) = delete;
	ScratchDirectory& operator=(const ScratchDirectory&) = delete;

	const std::filesystem::path& Path() const { return path; }

	/// Names of the entries directly inside the directory.
	std::set<std::string> Entries() const
	{
		std::set<std::string> names;
		for (const auto& entry : std::filesystem::directory_iterator(path))
		{
			names.insert(entry.path().filename().string());
		}
		return names;
	}

	static void WriteFile(const std::filesystem::path& file, const std::string& text)
	{
		std::ofstream stream(file, std::ios::binary | std::ios::trunc);
		stream << text;
	}

	static std::string ReadFile(const std::filesystem::path& file)
	{
		std::ifstream stream(file, std::ios::binary);
		return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
	}

private:
	std::filesystem::path path;
};

} // namespace platform::core
