/*
 * Builds input files for the audio tests without shipping any: silent WAV bytes in memory, and a
 * temporary directory to write them to. A test makes the directory, writes its files by relative
 * path, points the resource root there and drops the object at the end.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform::audio::testing
{

/// A silent mono 16-bit PCM WAV file of seconds at 8000 Hz.
inline std::vector<std::uint8_t> MakeWav(double seconds)
{
	const std::uint32_t rate = 8000;
	// The cast comes before the doubling, so the size is a whole number of two-byte samples: 0.5 s
	// gives 4000 samples and 8000 bytes.
	const std::uint32_t dataBytes = static_cast<std::uint32_t>(seconds * rate) * 2;
	std::vector<std::uint8_t> bytes;
	const auto text = [&](const char* tag) { bytes.insert(bytes.end(), tag, tag + 4); };
	const auto u32 = [&](std::uint32_t v)
	{
		for (int i = 0; i < 4; ++i)
		{
			bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
		}
	};
	const auto u16 = [&](std::uint16_t v)
	{
		bytes.push_back(static_cast<std::uint8_t>(v));
		bytes.push_back(static_cast<std::uint8_t>(v >> 8));
	};
	text("RIFF");
	// The RIFF size leaves out its own tag and size field, so the 44-byte header counts as 36.
	u32(36 + dataBytes);
	text("WAVE");
	text("fmt ");
	u32(16);
	u16(1); // PCM
	u16(1); // mono
	u32(rate);
	u32(rate * 2); // bytes per second
	u16(2);        // block align
	u16(16);       // bits
	text("data");
	u32(dataBytes);
	bytes.resize(bytes.size() + dataBytes, 0);
	return bytes;
}

/// A fresh directory under the temporary directory, removed when the test passed.
class ScratchDirectory
{
public:
	ScratchDirectory()
	{
		std::string pattern = (std::filesystem::temp_directory_path() / "zarnok-audio-XXXXXX").string();
		// mkdtemp replaces the X characters in place, so the buffer must be writable and holds the
		// real name afterwards.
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
			// The error_code overload keeps a failed removal from throwing out of a destructor.
			std::error_code ignored;
			std::filesystem::remove_all(path, ignored);
		}
	}
	ScratchDirectory(const ScratchDirectory&) = delete;
	ScratchDirectory& operator=(const ScratchDirectory&) = delete;

	const std::filesystem::path& Path() const { return path; }

	void Write(const std::string& relative, const std::vector<std::uint8_t>& bytes) const
	{
		const std::filesystem::path file = path / relative;
		std::filesystem::create_directories(file.parent_path());
		std::ofstream stream(file, std::ios::binary | std::ios::trunc);
		stream.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
	}

	void Write(const std::string& relative, const std::string& text) const
	{
		Write(relative, std::vector<std::uint8_t>(text.begin(), text.end()));
	}

private:
	std::filesystem::path path;
};

} // namespace platform::audio::testing
