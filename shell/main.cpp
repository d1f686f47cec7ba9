// The game client: sets up the platform from the command line, loads the initial scene and runs the frame loop
// until quit or until --frames frames have run.
#include "platform/core/Application.h"
#include "platform/core/Clock.h"
#include "platform/core/DocumentValidator.h"
#include "platform/core/Engine.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/JsonSceneSource.h"
#include "platform/core/Log.h"
#include "platform/core/Preferences.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>
#include <string>

namespace
{
using namespace platform::core;

struct Options
{
	bool headless = false;
	std::int64_t frames = 0;
	std::string dataDir;
	std::string resourceDir = ZARNOK_DEFAULT_DATA_DIR;
};

// The engine settings the game relies on from its first frame.
void ConfigurePlatform(const Options& options)
{
	Application& application = Application::Current();
	if (!options.dataDir.empty())
	{
		application.SetPersistentDataPath(options.dataDir);
	}
	Resources::SetRoot(options.resourceDir);
	// Shipped documents may carry fields a newer build dropped: warn instead of refusing them.
	DocumentValidator::SetStrictFields(false);
	Preferences::SetCurrent(std::make_unique<Preferences>(application.PersistentDataPath() / "prefs.json"));
	SceneManager::SetSceneSource(std::make_unique<JsonSceneSource>());
	SceneManager::SetBuildScenes({"Initial", "Meta", "Gameplay"});
	Time::SetFixedDeltaTime(1.0f / 30.0f);
}

int RunGame(const Options& options)
{
	SteadyClock clock;
	Engine engine(clock);
	Engine::SetCurrent(&engine);
	ConfigurePlatform(options);
	SceneManager::LoadSceneAsync(0, LoadSceneMode::Single);
	const int exitCode = FrameLoop::Run({options.frames});
	if (!Preferences::Current().Save())
	{
		Log::Error("zarnok: the preferences could not be saved");
	}
	Log::Info("zarnok: stopped after " + std::to_string(Time::FrameCount()) + " frames");
	Engine::SetCurrent(nullptr);
	return exitCode;
}
} // namespace

int main(int argc, char** argv)
{
	CLI::App app{"zarnok: the game client"};
	Options options;
	app.add_flag("--headless", options.headless, "run without a window, with the null renderer and no audio");
	app.add_option("--frames", options.frames, "stop after this many frames (0: run until quit)")
		->check(CLI::NonNegativeNumber);
	app.add_option("--data-dir", options.dataDir, "persistent data directory (default: $XDG_DATA_HOME/zarnok)");
	app.add_option("--resources", options.resourceDir, "design data folder")->check(CLI::ExistingDirectory);
	CLI11_PARSE(app, argc, argv);

	if (!options.headless)
	{
		std::fprintf(stderr, "zarnok: the window and renderer are not built yet; run with --headless\n");
		return 2;
	}
	Log::Info("zarnok: running headless (null renderer, no audio)");
	try
	{
		return RunGame(options);
	}
	catch (const std::exception& error)
	{
		std::fprintf(stderr, "zarnok: %s\n", error.what());
		return 1;
	}
}
