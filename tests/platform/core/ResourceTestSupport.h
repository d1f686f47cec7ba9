#pragma once

#include "platform/core/Application.h"
#include "platform/core/Clock.h"
#include "platform/core/ConfigAssets.h"
#include "platform/core/DocumentValidator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform::core::resource_testing
{

/// A fresh resource root under the system temporary directory, made the current root for the test; removed when
/// the test passed. The previous root comes back afterwards.
class TemporaryRoot
{
public:
	TemporaryRoot() : previous(Resources::Root())
	{
		std::string pattern = (std::filesystem::temp_directory_path() / "zarnok-resources-XXXXXX").string();
		if (mkdtemp(pattern.data()) == nullptr)
		{
			throw std::runtime_error("mkdtemp failed");
		}
		path = std::filesystem::canonical(pattern);
		Resources::SetRoot(path);
	}
	~TemporaryRoot()
	{
		Resources::SetRoot(previous);
		if (!::testing::Test::HasFailure())
		{
			std::error_code ignored;
			std::filesystem::remove_all(path, ignored);
		}
	}
	TemporaryRoot(const TemporaryRoot&) = delete;
	TemporaryRoot& operator=(const TemporaryRoot&) = delete;

	const std::filesystem::path& Path() const { return path; }

	/// Writes content to root/relative, making the folders on the way.
	void Write(const std::filesystem::path& relative, std::string_view content) const
	{
		std::filesystem::path file = path / relative;
		std::filesystem::create_directories(file.parent_path());
		std::ofstream stream(file, std::ios::binary);
		stream.write(content.data(), static_cast<std::streamsize>(content.size()));
	}

private:
	std::filesystem::path previous;
	std::filesystem::path path;
};

/// An engine on a manual clock, current while this lives.
class EngineScope
{
public:
	EngineScope() : engine(clock) { previous = Engine::SetCurrent(&engine); }
	~EngineScope() { Engine::SetCurrent(previous); }
	EngineScope(const EngineScope&) = delete;
	EngineScope& operator=(const EngineScope&) = delete;

	/// One frame, 1/60 s after the last.
	void Step()
	{
		clock.AdvanceSeconds(1.0 / 60.0);
		engine.Step();
	}

private:
	ManualClock clock;
	Engine engine;
	Engine* previous = nullptr;
};

/// The checked-in fixture folder of these tests (tests/fixtures/core).
inline std::filesystem::path FixtureRoot()
{
	const char* source = std::getenv("ZARNOK_SOURCE_DIR");
	return std::filesystem::path(source != nullptr ? source : ".") / "tests" / "fixtures" / "core";
}

/// Quiet console, strict documents and empty caches for each test; restores the console afterwards.
class ResourceTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Log::SetConsoleEnabled(false);
		DocumentValidator::SetStrictFields(true);
		Resources::ClearCache();
		ConfigAssets::ClearCache();
	}
	void TearDown() override
	{
		DocumentValidator::SetStrictFields(true);
		Resources::ClearCache();
		ConfigAssets::ClearCache();
		Log::SetConsoleEnabled(true);
	}
};

} // namespace platform::core::resource_testing
