// The game client: sets up the platform from the command line, loads the initial scene and runs the frame loop
// until quit or until --frames frames have run.
#include "platform/core/Application.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/audio/SdlMixerBackend.h"
#include "platform/core/AsyncOperation.h"
#include "platform/core/Clock.h"
#include "platform/core/DocumentValidator.h"
#include "platform/core/Engine.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/JsonSceneSource.h"
#include "platform/core/Log.h"
#include "platform/core/Preferences.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/services/DebugConsole.h"
#include "platform/services/DebugConsoleWindowOverlay.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Selectable.h"
#include "shell/core/InputScript.h"
#include "shell/startup/AppInitializer.h"
#include "shell/startup/StartupFailure.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>
#include <optional>
#include <random>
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
	std::string inputScriptFile;
	float timeScale = 1.0f;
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
	SceneManager::SetBuildScenes({"Initial", "Meta", std::string(Zarnok::InputScript::RaidScene)});
	Zarnok::AppInitializer::RegisterTypes();
}

// The platform systems of one run: a window with GL rendering, input and sound, or the headless set (null
// renderer, sound recorded instead of played). Declared in this order so the window outlives what draws into it.
struct PlatformSystems
{
	std::unique_ptr<platform::render::Window> window;
	std::unique_ptr<platform::input::InputSystem> input;
	std::unique_ptr<platform::render::RenderSystem> render;
	std::unique_ptr<platform::audio::AudioSystem> audio;
	/// Development builds only: the debug console, drawn over the window when there is one.
	std::unique_ptr<platform::services::DebugConsole> console;
	std::unique_ptr<platform::services::DebugConsoleWindowOverlay> consoleOverlay;
};

// In development builds, the debug console (opened with the ` key over the window).
void StartDebugConsole(PlatformSystems& systems)
{
	if (!Application::Current().IsDevelopmentBuild())
	{
		return;
	}
	systems.console = std::make_unique<platform::services::DebugConsole>();
	if (systems.window)
	{
		systems.consoleOverlay =
		    std::make_unique<platform::services::DebugConsoleWindowOverlay>(*systems.window, *systems.console);
	}
}

// Returns false with the reason logged when the window cannot be opened.
bool StartPlatformSystems(bool headless, PlatformSystems& systems)
{
	using namespace platform;
	systems.input = std::make_unique<input::InputSystem>();
	std::unique_ptr<audio::IAudioBackend> sound;
	if (headless)
	{
		systems.render = std::make_unique<render::RenderSystem>(std::make_unique<render::NullRenderBackend>());
	}
	else
	{
		std::string error;
		systems.window = render::Window::Open(render::WindowOptions{}, error);
		if (!systems.window)
		{
			Log::Error("zarnok: cannot open the window (" + error + "); run with --headless where there is no display");
			return false;
		}
		Application::Current().SetScreenSize(systems.window->DrawableWidth(), systems.window->DrawableHeight());
		systems.input->SetEventPump([&systems] { systems.window->PollEvents(*systems.input); });
		systems.render = std::make_unique<render::RenderSystem>(systems.window->CreateRenderBackend());
		sound = audio::SdlMixerBackend::Open(32);
	}
	if (!sound)
	{
		sound = std::make_unique<audio::RecordingAudioBackend>();
	}
	systems.audio = std::make_unique<audio::AudioSystem>(std::move(sound), static_cast<int>(std::random_device{}()));
	// Nothing reads the cue record outside tests; a long run must not grow it.
	systems.audio->SetRecording(false);
	StartDebugConsole(systems);
	return true;
}

// The screen point at the centre of the active UI object named `object`; nullopt while there is none or it is a
// control that takes no clicks.
std::optional<platform::math::Vector2> ClickPointOf(std::string_view object)
{
	const SceneObject* found = SceneObject::Find(object);
	const auto* rect = found != nullptr ? found->GetComponent<platform::ui::RectTransform>() : nullptr;
	if (rect == nullptr)
	{
		return std::nullopt;
	}
	if (const auto* control = found->GetComponent<platform::ui::Selectable>();
	    control != nullptr && !control->IsInteractable())
	{
		return std::nullopt;
	}
	return platform::ui::RectTransformUtility::PixelRect(*rect).Center();
}

// Replays script into the input system in every frame, each section's clock started by its scene's load.
void Replay(Zarnok::InputScript& script, platform::input::InputSystem& input)
{
	FrameLoop::AddPhaseHook(FramePhase::PlatformEvents,
	                        [&script, &input]
	                        {
		                        script.Play(
									Time::GameTimeAsDouble(),
									[](std::string_view scene)
									{ return SceneManager::GetSceneByName(scene) != nullptr; },
									input, ClickPointOf);
	                        });
}

int RunGame(const Options& options, std::optional<Zarnok::InputScript> script)
{
	SteadyClock clock;
	Engine engine(clock);
	Engine::SetCurrent(&engine);
	ConfigurePlatform(options);
	Time::SetTimeScale(options.timeScale);
	int exitCode = 1;
	{
		PlatformSystems systems;
		if (StartPlatformSystems(options.headless, systems))
		{
			if (script)
			{
				Replay(*script, *systems.input);
			}
			SceneManager::LoadSceneAsync(0, LoadSceneMode::Single)
				->OnCompleted(
					[](AsyncOperation& load)
					{
						if (!load.Succeeded())
						{
							Zarnok::StartupFailure::Stop("the initial scene could not be loaded: " +
							                             load.Error());
						}
					});
			exitCode = FrameLoop::Run({options.frames});
			if (!Preferences::Current().Save())
			{
				Log::Error("zarnok: the preferences could not be saved");
			}
			Log::Info("zarnok: stopped after " + std::to_string(Time::FrameCount()) + " frames");
		}
	}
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
	app.add_option("--input-script", options.inputScriptFile,
	               "key presses and clicks to replay, one \"<seconds> <key> down|up\" or \"<seconds> click <object>\" "
	               "a line, the game seconds counted from the moment the raid scene was first loaded, or from the "
	               "load of the scene a \"scene <name>\" line names")
		->check(CLI::ExistingFile);
	app.add_option("--time-scale", options.timeScale, "game seconds per real second")
		->check(CLI::Range(0.1f, 10.0f))
		->capture_default_str();
	CLI11_PARSE(app, argc, argv);

	Log::Info(options.headless ? "zarnok: running headless (null renderer, no audio)" : "zarnok: opening the window");
	try
	{
		std::optional<Zarnok::InputScript> script;
		if (!options.inputScriptFile.empty())
		{
			script = Zarnok::InputScript::Load(options.inputScriptFile);
		}
		return RunGame(options, std::move(script));
	}
	catch (const std::exception& error)
	{
		std::fprintf(stderr, "zarnok: %s\n", error.what());
		return 1;
	}
}
