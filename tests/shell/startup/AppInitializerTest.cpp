/*
 * Starts the game headless on the shipped design data and checks what a start leaves behind: the
 * saved profile, the services in the root container, the open scene and dialog, or the quit
 * request when start-up has to stop. One Process stands for one run of the game. Its constructor
 * resets the process-wide state and its destructor takes the engine down, so two in a row on one
 * directory act as a restart that keeps the save. Tests damage, lock or prepare the files before
 * or between such runs. Values needed after a run are copied out before its Process goes.
 */
#include "shell/startup/AppInitializer.h"

#include "backend/client/IPlayerIdProvider.h"
#include "backend/client/ITimeProvider.h"
#include "backend/client/RequestQueue.h"
#include "backend/client/RequestQueueEventProcessor.h"
#include "backend/client/ServerLog.h"
#include "backend/client/SharedTime.h"
#include "backend/protocol/MessageCoder.h"
#include "backend/storage/AuthKeyFile.h"
#include "backend/storage/IStorage.h"
#include "backend/storage/SQLiteStorage.h"
#include "libs/utils/AssetsContainer.h"
#include "match/combat/BuffsManager.h"
#include "match/combat/EquipmentManager.h"
#include "match/combat/ISettingsManager.h"
#include "match/combat/StatsManager.h"
#include "match/net/NetworkManager.h"
#include "match/net/protocol/Arena.h"
#include "match/world/GameplaySceneController.h"
#include "match/world/MapManager.h"
#include "match/world/PlayersManager.h"
#include "match/world/RaidConnection.h"
#include "match/world/Unit.h"
#include "match/world/UnitSpawnPoint.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/JsonSceneSource.h"
#include "platform/core/LogCapture.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Preferences.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/Guid.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Text.h"
#include "shared_logic/engine/DefaultStateFactory.h"
#include "shared_logic/engine/core/SharedLogicCommand.h"
#include "shared_logic/engine/definitions/DefinitionsUpdater.h"
#include "shared_logic/engine/definitions/ILocalization.h"
#include "shared_logic/engine/definitions/LocalizationData.h"
#include "shared_logic/engine/processor/CommandProcessor.h"
#include "shared_logic/modules/MatchResultsModule.h"
#include "shared_logic/modules/game/GameLogicCore.h"
#include "shared_logic/modules/records/WireCodec.h"
#include "shell/app_services/GPUBenchmark.h"
#include "shell/core/ContainerHolder.h"
#include "shell/core/InitableComponent.h"
#include "shell/core/UpdateProvider.h"
#include "shell/core/ZarnokConfig.h"
#include "shell/scenes/AppManager.h"
#include "shell/scenes/InitialSceneController.h"
#include "shell/startup/DefinitionsContainer.h"
#include "shell/startup/SharedLogicServices.h"
#include "ui/framework/GenericRichMessageBoxScreen.h"
#include "ui/framework/IGui.h"
#include "ui/match/markers/FloatingTextsDesignsContainer.h"
#include "ui/meta/FlowController.h"
#include "ui/meta/Messages.h"
#include "ui/meta/TextColorsDesignsContainer.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{

using DependencyInjectionCore::ContainerHolder;
using platform::core::LogLevel;
using TavrikLib::SharedLogic::SharedLogicCore;
namespace Modules = TavrikLib::SharedLogic::Modules;

/// What one start of the game left behind, read before its engine goes down.
struct StartResult
{
	// Empty when no core was registered or the profile carries no user id.
	std::vector<uint8_t> PlayerId;
	int32_t LaunchCounter = 0;
	bool CoreRegistered = false;
};

/// One process start of the game on the shipped design data with its own data directory: a fresh engine, root
/// container and start-up guard each time, so a test can start the game twice on one storage.
class AppInitializerTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// The process id and the test's name keep tests that run at the same time in different
		// processes out of each other's saves.
		directory = std::filesystem::path(::testing::TempDir()) /
		            ("app-initializer-" + std::to_string(::getpid()) + "-" +
		             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
		// A directory left by an earlier run with the same process id would look like an existing
		// save, and a test that expects a new player would fail.
		std::filesystem::remove_all(directory);
		std::filesystem::create_directories(directory);
		platform::core::Resources::SetRoot(ZARNOK_TEST_DATA_DIR);
		Zarnok::AppInitializer::RegisterTypes();
	}
	void TearDown() override
	{
		// The key is held by MessageCoder for the whole process, so without this the next test
		// would begin with the key of a deleted directory.
		TavrikLib::ServerShared::MessageCoder::ClearAuthKey();
		std::filesystem::remove_all(directory);
	}

	/// Builds a fresh process-wide state and the start-up object, and runs frames until start-up completes.
	struct Process
	{
		explicit Process(const std::filesystem::path& dataDirectory)
		{
			// The old Application is dropped first, so that the data path is set on a new one and
			// nothing of the previous run stays in it.
			platform::core::Application::SetCurrent(nullptr);
			platform::core::Application::Current().SetPersistentDataPath(dataDirectory);
			// The preferences lie in the same directory as the save, so they too carry over from
			// one Process to the next on that directory.
			platform::core::Preferences::SetCurrent(
				std::make_unique<platform::core::Preferences>(dataDirectory / "prefs.json"));
			ContainerHolder::SetContainer(nullptr);
			// Clears the guard against a second start-up. Without it a second Process in the same
			// test would be refused, as a second start-up object is in
			// SecondStartUpObjectIsRefusedAndDestroyed.
			Zarnok::AppInitializer::ResetForTests();
			app = std::make_unique<platform::core::HeadlessApp>();
		}
		~Process()
		{
			// The engine goes down while the root container still exists, so components being
			// destroyed can still reach their services. The command executor is a plain pointer to
			// the processor and is cleared so that it does not dangle into the next run. The
			// container goes last.
			renderer.reset();
			app.reset();
			SharedLogicCommand::SetCommandExecutor(nullptr);
			ContainerHolder::SetContainer(nullptr);
		}

		bool Start(std::shared_ptr<const platform::core::ObjectTemplate> appManagerTemplate = nullptr)
		{
			platform::core::SceneObject& start = platform::core::SceneObject::Create("Start");
			// The object stays inactive until the template is set, so that start-up cannot begin
			// on AddComponent and miss it.
			start.SetActive(false);
			start.AddComponent<Zarnok::AppInitializer>().appManagerTemplate = std::move(appManagerTemplate);
			start.SetActive(true);
			// False means that start-up was not complete within the limit. It does not tell a
			// start that stopped from one that still waits; tests that care check the quit request
			// as well.
			return app->StepUntil([] { return DependencyInjection::GameInitState::InitComplete(); }, 20);
		}

		StartResult Result() const
		{
			// Null when start-up stopped before the core was made; the result then keeps its
			// defaults, with a launch counter of 0 and no player id.
			const auto core = ContainerHolder::Container().Resolve<SharedLogicCore>();
			StartResult result;
			result.CoreRegistered = core != nullptr;
			if (core)
			{
				result.PlayerId = core->Profile().UserId.value_or(std::vector<uint8_t>{});
				result.LaunchCounter = core->GetModule<Modules::CommonModule>()->State.LaunchCounter;
			}
			return result;
		}

		/// A null renderer that reports the graphics device gpu.
		void UseRenderer(std::string gpu)
		{
			// Call this before Start, since the benchmark step goes by the device name that this
			// renderer reports.
			renderer = std::make_unique<platform::render::RenderSystem>(
				std::make_unique<platform::render::NullRenderBackend>(std::move(gpu)));
		}

		/// The GPU benchmark events recorded in this process.
		size_t BenchmarkEvents() const
		{
			// The resolved pointer is used without a check, so call this after Start. The
			// benchmark tests rely on analytics being registered even when start-up does not
			// complete.
			const std::vector<platform::services::AnalyticsRecord> events =
				ContainerHolder::Container().Resolve<platform::services::Analytics>()->Events();
			return static_cast<size_t>(std::count_if(events.begin(), events.end(),
			                                         [](const platform::services::AnalyticsRecord& event)
			                                         { return event.Name == Zarnok::GPUBenchmark::EventName; }));
		}

		std::unique_ptr<platform::core::HeadlessApp> app;
		std::unique_ptr<platform::render::RenderSystem> renderer;
	};

	/// Makes the analytics record file unwritable, so that analytics never reports itself initialised.
	void BlockAnalytics() const
	{
		// A directory under the record file's name: opening that path for writing as a file then
		// fails. Calling it again on the same directory changes nothing.
		std::filesystem::create_directories(directory / platform::services::Analytics::RecordFileName);
	}

	std::filesystem::path directory;
};

TEST_F(AppInitializerTest, NewPlayerOnAnEmptyStorageAndTheSamePlayerOnTheNextStart)
{
	StartResult first;
	{
		// The inner scope ends the first run before the second is built. Both use the same
		// process-wide state, so the two must not overlap.
		Process process(directory);
		ASSERT_TRUE(process.Start());
		first = process.Result();
	}
	ASSERT_TRUE(first.CoreRegistered);
	EXPECT_EQ(first.PlayerId.size(), 16u);
	EXPECT_NE(first.PlayerId, std::vector<uint8_t>(16, 0));
	// The start itself sends one launch command, so a new profile stands at 1 after it. Other
	// tests count from this value.
	EXPECT_EQ(first.LaunchCounter, 1);

	StartResult second;
	{
		Process process(directory);
		ASSERT_TRUE(process.Start());
		second = process.Result();
	}
	EXPECT_EQ(second.PlayerId, first.PlayerId);
	EXPECT_EQ(second.LaunchCounter, 2) << "the launch of the first start was saved and this one added";
}

TEST_F(AppInitializerTest, AnUnreadableKeyOrDatabaseIsCopiedAsideAndStopsTheStartUpWithExitCodeOne)
{
	struct Case
	{
		const char* File;
		/// The damaged file from the intact one.
		std::function<std::string(std::string)> Damage;
	};
	const std::vector<Case> cases = {
		{"auth.key", [](const std::string&) { return std::string("not a key\n"); }},
		{"database.sqlite", [](const std::string&) { return std::string(4096, '\x5a'); }},
		// The header page stays; the pages of the tables, the profile's among them, do not.
		{"database.sqlite",
	     [](std::string intact)
	     {
			 // Overwrites all bytes from offset 4096 on. A file of 12288 bytes keeps its first
			 // 4096 and loses the other 8192. The minimum keeps the start inside a shorter file,
			 // which would then stay as it is.
			 std::fill(intact.begin() + std::min<std::ptrdiff_t>(4096, std::ssize(intact)), intact.end(), '\x5a');
			 return intact;
		 }},
	};
	for (const Case& testCase : cases)
	{
		// Each case begins on an empty storage, so a ".damaged" copy from an earlier case cannot
		// satisfy this one's checks.
		std::filesystem::remove_all(directory);
		{
			Process process(directory); // an intact save first
			ASSERT_TRUE(process.Start());
		}
		const std::filesystem::path damaged = directory / testCase.File;
		const std::string bytes = testCase.Damage(platform::runtime::ReadAllText(damaged).value_or(""));
		// Written after the intact run has ended, so that run cannot save over the damage when it
		// closes.
		ASSERT_TRUE(platform::runtime::WriteAllText(damaged, bytes));

		platform::core::LogCapture log;
		Process process(directory);
		EXPECT_FALSE(process.Start()) << testCase.File;
		// Tells a start-up that stopped on purpose from one that was merely slow, since both make
		// Start return false.
		EXPECT_TRUE(platform::core::Engine::Require().IsQuitRequested()) << testCase.File;
		EXPECT_EQ(platform::core::Engine::Require().ExitCode(), 1) << testCase.File;
		// The suffix is added to the full name: "auth.key" is copied to "auth.key.damaged".
		const std::filesystem::path copy = damaged.string() + ".damaged";
		EXPECT_EQ(platform::runtime::ReadAllText(copy), bytes) << testCase.File;
		EXPECT_EQ(platform::runtime::ReadAllText(damaged), bytes) << "the damaged file itself is untouched";
		EXPECT_TRUE(log.Contains(platform::core::LogLevel::Error, copy.string())) << testCase.File;
		EXPECT_FALSE(log.Contains(platform::core::LogLevel::Error, Zarnok::AppInitializer::IncompatibleSaveCaption))
			<< "an intact save is never called incompatible";
	}
}

TEST_F(AppInitializerTest, AProfileTheStorageCannotSaveIsNeverPlayed)
{
	StartResult first;
	{
		Process process(directory);
		ASSERT_TRUE(process.Start());
		first = process.Result();
	}
	const std::string database = (directory / "database.sqlite").string();
	{
		// Another writer holds the save (a second copy of the game, a backup tool) past the storage's busy wait.
		sqlite3* writer = nullptr;
		ASSERT_EQ(sqlite3_open(database.c_str(), &writer), SQLITE_OK);
		// BEGIN IMMEDIATE takes SQLite's write lock at once but leaves reading possible. Start-up
		// can therefore still load the profile and fails when it tries to save it, which is the
		// case under test.
		ASSERT_EQ(sqlite3_exec(writer, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
		platform::core::LogCapture log;
		{
			// This run ends while the other writer still holds the lock, so it cannot save
			// anything on its way out either.
			Process process(directory);
			EXPECT_FALSE(process.Start());
			EXPECT_TRUE(platform::core::Engine::Require().IsQuitRequested());
			EXPECT_EQ(platform::core::Engine::Require().ExitCode(), 1);
			EXPECT_FALSE(process.Result().CoreRegistered) << "nothing was played";
		}
		EXPECT_TRUE(log.Contains(platform::core::LogLevel::Error, Zarnok::AppInitializer::UnsaveableProfileText));
		// Releases the lock without having changed anything, so the next start finds the save of
		// the first run.
		sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
		sqlite3_close(writer);
	}
	Process process(directory);
	ASSERT_TRUE(process.Start());
	EXPECT_EQ(process.Result().PlayerId, first.PlayerId) << "the save was left as it is";
	// 1 from the first start and 1 from this one. Had the refused start saved its launch, this
	// would be 3.
	EXPECT_EQ(process.Result().LaunchCounter, 2) << "the refused start added no launch";
}

TEST_F(AppInitializerTest, ShippedInitialSceneStartsTheGameWithoutErrors)
{
	Process process(directory);
	Zarnok::AppInitializer::RegisterTypes();
	platform::core::SceneManager::SetSceneSource(std::make_unique<platform::core::JsonSceneSource>());
	platform::core::SceneManager::SetBuildScenes({"Initial", "Meta", "Gameplay"});
	platform::core::LogCapture log;
	// Here the start-up object comes out of the scene document instead of Process::Start, so the
	// shipped scene itself is tested.
	platform::core::SceneManager::LoadSceneAsync(0, platform::core::LoadSceneMode::Single);

	// The wait ends as soon as start-up is complete; which scene is open by then is not checked
	// here.
	ASSERT_TRUE(process.app->StepUntil([] { return DependencyInjection::GameInitState::InitComplete(); }, 20));
	EXPECT_EQ(log.Count(LogLevel::Error), 0u);
	EXPECT_EQ(process.Result().LaunchCounter, 1);
	EXPECT_EQ(platform::core::Application::Current().SleepTimeout(),
	          platform::core::Application::SleepTimeoutNeverSleep)
		<< "the screen stays on";
}

TEST_F(AppInitializerTest, TheBenchmarkGateWaitsForAnalyticsOnlyOnDevicesTheTableDoesNotList)
{
	// "Null Device" is in the shipped design table; analytics never comes up in either case.
	struct Case
	{
		const char* Gpu;
		bool StartCompletes;
	};
	// With analytics blocked, the listed device completes its start because nothing has to be
	// measured, while the unlisted one waits for analytics until the limit runs out.
	for (const Case& entry : {Case{"Null Device", true}, Case{"Unlisted GPU 1", false}})
	{
		Process process(directory);
		process.UseRenderer(entry.Gpu);
		// Has to come before Start, while analytics has not yet tried to open its record file.
		BlockAnalytics();
		EXPECT_EQ(process.Start(), entry.StartCompletes) << entry.Gpu;
		// The name is that of an object instantiated from the GPUBenchmark template. It must be
		// missing in both cases: one device needs no measurement, the other is still waiting to
		// begin.
		EXPECT_EQ(platform::core::SceneObject::Find("GPUBenchmark(Clone)"), nullptr) << entry.Gpu;
		EXPECT_EQ(process.BenchmarkEvents(), 0u) << entry.Gpu;
	}
}

TEST_F(AppInitializerTest, AnUnlistedDeviceIsMeasuredAfterAnalyticsStartsAtEveryStart)
{
	constexpr const char* Gpu = "Unlisted GPU 2";
	// Both rounds use the same directory and device, so a result remembered by the first start
	// would keep the second from measuring and its count would be 0.
	for (int start = 0; start < 2; ++start)
	{
		SCOPED_TRACE(start);
		Process process(directory);
		process.UseRenderer(Gpu);
		platform::core::LogCapture log;
		ASSERT_TRUE(process.Start());
		// One more frame after start-up completes, for the benchmark to report and for its object
		// to be removed.
		process.app->Step();
		EXPECT_EQ(process.BenchmarkEvents(), 1u) << "nothing of an earlier start keeps it from measuring";
		EXPECT_EQ(platform::core::SceneObject::Find("GPUBenchmark(Clone)"), nullptr) << "gone after reporting";
		EXPECT_EQ(log.Count(LogLevel::Error), 0u);
	}
}

TEST_F(AppInitializerTest, SecondStartUpObjectIsRefusedAndDestroyed)
{
	Process process(directory);
	ASSERT_TRUE(process.Start());
	platform::core::LogCapture log;
	platform::core::SceneObject& second = platform::core::SceneObject::Create("Second");
	// The object is active, so the component wakes at once and meets the guard that the first
	// start-up set.
	second.AddComponent<Zarnok::AppInitializer>();
	// Destroying an object takes effect during the frame, so the search below needs this step.
	process.app->Step();

	EXPECT_TRUE(log.Contains(LogLevel::Warning, Zarnok::AppInitializer::AlreadyInitializedMessage));
	EXPECT_EQ(platform::core::SceneObject::Find("Second"), nullptr);
	EXPECT_EQ(process.Result().LaunchCounter, 1) << "the refused start-up sent nothing";
}

TEST_F(AppInitializerTest, FacadeReachesTheProcessorOnceStarted)
{
	Process process(directory);
	EXPECT_EQ(SharedLogicCommand::CommandExecutor(), nullptr);
	ASSERT_TRUE(process.Start());
	ASSERT_NE(SharedLogicCommand::CommandExecutor(), nullptr);

	SharedLogicCommand::CommonModule::RememberAppLaunch();
	// 1 from the start and 1 from this command: the facade reached the same core that the
	// container serves.
	EXPECT_EQ(process.Result().LaunchCounter, 2);
}

TEST_F(AppInitializerTest, TheFacadeResolvesANewProcessorOnceTheOldOnesComponentWasDestroyed)
{
	using TavrikLib::SharedLogic::CommandProcessor;
	Process process(directory);
	ASSERT_TRUE(process.Start());
	ASSERT_NE(ContainerHolder::Container().Resolve<CommandProcessor>(), nullptr);
	platform::core::SceneObject* services = platform::core::SceneObject::Find("SharedLogicServices");
	ASSERT_NE(services, nullptr);
	// The stack's own processor: a pointer the container hands out keeps it alive while it is held.
	const std::weak_ptr<CommandProcessor> first =
		services->GetComponent<Zarnok::SharedLogicServices>()->Stack()->Processor();
	ASSERT_FALSE(first.expired());
	platform::core::EngineObject::Destroy(*services);
	// The destruction asked for above is carried out in this frame.
	process.app->Step();
	EXPECT_TRUE(first.expired()) << "the processor went with its component";

	SharedLogicCommand::CommonModule::RememberAppLaunch();
	// The core was not destroyed with the processor, so its counter goes on from 1 instead of
	// starting over.
	EXPECT_EQ(process.Result().LaunchCounter, 2) << "a new processor ran the command";
	const std::shared_ptr<CommandProcessor> second = ContainerHolder::Container().Resolve<CommandProcessor>();
	ASSERT_NE(second, nullptr);
	// The cast gives the address of the executor base within the processor, so that two pointers
	// of the same type are compared.
	EXPECT_EQ(SharedLogicCommand::CommandExecutor(), static_cast<SharedLogicCommand::ICommandExecutor*>(second.get()));
}

} // namespace

namespace
{

/// The object registered under T in the root container; fails the test when there is none.
template <class T>
std::shared_ptr<T> Require()
{
	std::shared_ptr<T> object = ContainerHolder::Container().Resolve<T>();
	// Not fatal, because GoogleTest's fatal macros cannot be used in a function that returns a
	// value. The caller gets null after the failure is recorded, so it needs its own ASSERT before
	// using a pointer that may be missing.
	EXPECT_NE(object, nullptr) << platform::runtime::TypeId::Of<T>().CompilerName();
	return object;
}

/// The stack the running start-up made.
std::shared_ptr<Zarnok::SharedLogicStack> SharedStack()
{
	platform::core::SceneObject* object = platform::core::SceneObject::Find("SharedLogicServices");
	if (object == nullptr || object->GetComponent<Zarnok::SharedLogicServices>() == nullptr)
	{
		ADD_FAILURE() << "no SharedLogicServices object";
		// An empty stack instead of null, so that the caller gets a valid pointer once the failure
		// is recorded.
		return std::make_shared<Zarnok::SharedLogicStack>();
	}
	return object->GetComponent<Zarnok::SharedLogicServices>()->Stack();
}

/// The names of the start-up steps, in the order they were logged.
std::vector<std::string> LoggedSteps(const platform::core::LogCapture& log)
{
	const std::string prefix = Zarnok::AppInitializer::StepLogPrefix;
	std::vector<std::string> steps;
	for (const platform::core::LogMessage& line : log.Messages())
	{
		// Lines that do not begin with the prefix are skipped, and the prefix is cut off the
		// others, so what remains is the bare step name, such as "InitData".
		if (line.Message.starts_with(prefix))
		{
			steps.push_back(line.Message.substr(prefix.size()));
		}
	}
	return steps;
}

/// Where a start on the shipped scenes ended: the open scene and the newest open dialog's caption.
struct SceneStart
{
	// Build indexes begin at 0, so -1 says that the meta scene was not reached.
	int Scene = -1;
	std::string Dialog;
	std::vector<uint8_t> PlayerId;
};

/// Starts of the game on the shipped scenes.
class ShippedScenesStartTest : public AppInitializerTest
{
protected:
	/// Loads the shipped initial scene and runs frames until the scene switcher is idle on the meta scene.
	static SceneStart StartOnShippedScenes(Process& process);
};

SceneStart ShippedScenesStartTest::StartOnShippedScenes(Process& process)
{
	platform::core::SceneManager::SetSceneSource(std::make_unique<platform::core::JsonSceneSource>());
	platform::core::SceneManager::SetBuildScenes({"Initial", "Meta", "Gameplay"});
	platform::core::SceneManager::LoadSceneAsync(0, platform::core::LoadSceneMode::Single);
	const auto onMeta = []
	{
		const auto app = ContainerHolder::Container().Resolve<Zarnok::AppManager>();
		// Both conditions are needed: the switcher is also idle between loads on other scenes, and
		// the meta scene may be active while its controller still loads. The switcher is null
		// until its start-up step has run.
		return app != nullptr && !app->IsLoading() &&
		       platform::core::SceneManager::GetActiveScene().BuildIndex() == Zarnok::AppManager::BuildIndexes::Meta;
	};
	SceneStart result;
	if (!process.app->StepUntil(onMeta, 60))
	{
		// Returns the defaults when the limit runs out, so the failure shows in the caller's check
		// of the scene and not here.
		return result;
	}
	result.Scene = platform::core::SceneManager::GetActiveScene().BuildIndex();
	// A cast of null gives null, so no open dialog and a dialog of another type both leave the
	// caption empty.
	const auto* box = dynamic_cast<const Zarnok::UI::GenericRichMessageBoxScreen*>(
		ContainerHolder::Container().Resolve<Zarnok::UI::IGui>()->TopDialog());
	if (box != nullptr)
	{
		result.Dialog = box->GetTransform().Find("Caption")->Object().GetComponent<platform::ui::Text>()->GetText();
	}
	result.PlayerId = process.Result().PlayerId;
	return result;
}

TEST_F(ShippedScenesStartTest, ANewPlayerGoesIntoTheTutorialRaidAndAPlayerPastTheTutorialGoesStraightToMeta)
{
	std::vector<uint8_t> firstPlayer;
	{
		Process process(directory);
		platform::core::LogCapture log;
		// The scenes are started by hand here because StartOnShippedScenes waits for the meta
		// scene, which a new player's start does not pass through.
		platform::core::SceneManager::SetSceneSource(std::make_unique<platform::core::JsonSceneSource>());
		platform::core::SceneManager::SetBuildScenes({"Initial", "Meta", "Gameplay"});
		platform::core::SceneManager::LoadSceneAsync(0, platform::core::LoadSceneMode::Single);
		const auto inRaid = []
		{
			const auto app = ContainerHolder::Container().Resolve<Zarnok::AppManager>();
			const auto* raid = app != nullptr
			                       ? dynamic_cast<const Zarnok::GameplaySceneController*>(app->ActiveSceneController())
			                       : nullptr;
			// The controller exists before the raid is ready, so the wait also asks for an idle
			// switcher and a load that succeeded; the checks on the map and the hero below depend
			// on both.
			return raid != nullptr && !app->IsLoading() && raid->LoadStatus() == Zarnok::SceneLoadStatus::Success;
		};
		ASSERT_TRUE(process.app->StepUntil(inRaid, 3000)) << "the tutorial raid loads on the embedded room";
		// InitNetworking is the last start-up step, so finding it at the end of the list shows
		// that no earlier step stopped the start.
		EXPECT_EQ(LoggedSteps(log).back(), "InitNetworking") << "every step ran";
		// The numbers in these log lines are build indexes: 1 is meta and 2 is gameplay.
		EXPECT_FALSE(log.Contains(LogLevel::Info, "Scene 1 loaded")) << "no detour through the meta scene";
		EXPECT_TRUE(log.Contains(LogLevel::Info, "Scene 2 loaded"));
		const auto app = ContainerHolder::Container().Resolve<Zarnok::AppManager>();
		EXPECT_TRUE(app->IsInBattle());
		const auto& raid = dynamic_cast<const Zarnok::GameplaySceneController&>(*app->ActiveSceneController());
		EXPECT_EQ(raid.MapId(), "Map_Tutorial");
		ASSERT_NE(platform::core::SceneManager::GetSceneByName("Tutorial"), nullptr) << "the map scene beside it";
		const auto* players = platform::core::EngineObject::FindObjectOfType<Zarnok::PlayersManager>();
		ASSERT_NE(players, nullptr);
		const Zarnok::Unit* hero = players->LocalObservedUnit();
		ASSERT_NE(hero, nullptr) << "the hero spawned";
		const auto* map = platform::core::EngineObject::FindObjectOfType<Zarnok::MapManager>();
		ASSERT_NE(map, nullptr);
		bool onASpawnPoint = false;
		for (int32_t index = 0; index < map->SpawnsCount(); ++index)
		{
			// One match is enough, and |= keeps it over the remaining points. The distance allows
			// for a hero that settled slightly off the point, by less than 0.5.
			onASpawnPoint |=
				(map->GetSpawn(index).GetTransform().Position() - hero->GetTransform().Position()).Magnitude() < 0.5f;
		}
		EXPECT_TRUE(onASpawnPoint) << "the hero stands on one of the map's spawn points";
		EXPECT_EQ(ContainerHolder::Container().Resolve<Zarnok::UI::IGui>()->TopDialog(), nullptr) << "no failure box";
		firstPlayer = process.Result().PlayerId;

		// The hero falls: the raid's result reaches the profile once, as a lost raid with the hero's equipment.
		auto& running = const_cast<Zarnok::GameplaySceneController&>(raid);
		const auto results = ContainerHolder::Container().Resolve<Modules::MatchResultsModule>();
		int registrations = 0;
		// Kept in a variable because Unsubscribe has to be given the same handler that was
		// subscribed.
		const auto counted =
			decltype(results->onResultRegistred)::Handler::FromCallable([&registrations](bool) { ++registrations; });
		results->onResultRegistred.Subscribe(counted);
		running.EndMatch(false);
		// The second end says the opposite of the first and must have no effect: one registration,
		// and extracted stays false as the first call gave it.
		running.EndMatch(true);
		process.app->StepFor(0.5);
		// The handler refers to a local counter, so it is taken off before that counter goes out
		// of scope.
		results->onResultRegistred.Unsubscribe(counted);
		EXPECT_EQ(registrations, 1);
		ASSERT_TRUE(results->LastResult_UNSAFE().has_value());
		EXPECT_FALSE(results->LastResult_UNSAFE()->extracted);
		ASSERT_TRUE(results->LastResult_UNSAFE()->itemsInMatch.has_value());
		EXPECT_FALSE(results->LastResult_UNSAFE()->itemsInMatch->empty()) << "the hero's published equipment";
		// The raid's analytics: its start, then the death and the kill count, each once.
		std::vector<std::string> raidEvents;
		for (const platform::core::LogMessage& line : log.Messages())
		{
			// GameStat RaidEvac is looked for although it is not expected, so that a wrongly
			// reported extraction would show up in the comparison.
			for (const char* name :
			     {"GameStat RaidStart", "GameStat PlayerDeath", "GameStat RaidEvac", "GameStat KillCount"})
			{
				if (line.Message.starts_with(name))
				{
					raidEvents.push_back(name);
				}
			}
		}
		EXPECT_EQ(raidEvents,
		          (std::vector<std::string>{"GameStat RaidStart", "GameStat PlayerDeath", "GameStat KillCount"}));
		// The match was ended by a direct call and not by a hit, so there is no killer to report.
		EXPECT_TRUE(log.Contains(LogLevel::Info, "DeathSource Self")) << "no unit killed the hero";
		EXPECT_EQ(ContainerHolder::Container().Resolve<Modules::GameStatisticModule>()->TotalMatches(), 1)
			<< "the tutorial raid counts as started";
		// Saved with the profile when this run ends; it is what sends the next start to the meta
		// scene instead of the tutorial raid.
		SharedLogicCommand::UserIdentityModule::SetTutorialPassed_Gameplay();
	}

	SceneStart second;
	{
		Process process(directory);
		platform::core::LogCapture log;
		second = StartOnShippedScenes(process);
		EXPECT_EQ(LoggedSteps(log).back(), "InitNetworking") << "every step ran";
	}
	EXPECT_EQ(second.Scene, Zarnok::AppManager::BuildIndexes::Meta);
	// An empty caption alone could also come from a start that never reached meta, so the scene is
	// checked first.
	EXPECT_EQ(second.Dialog, "") << "the tutorial was passed: straight to meta, no box";
	EXPECT_EQ(second.PlayerId, firstPlayer);
	EXPECT_FALSE(second.PlayerId.empty());
}

TEST_F(ShippedScenesStartTest, AProfileFailingItsSignatureIsReportedAndANewOneStarts)
{
	SceneStart first;
	{
		Process process(directory);
		ASSERT_TRUE(process.Start());
		first.PlayerId = process.Result().PlayerId;
	}
	ASSERT_FALSE(first.PlayerId.empty());
	{
		sqlite3* db = nullptr;
		ASSERT_EQ(sqlite3_open((directory / "database.sqlite").string().c_str(), &db), SQLITE_OK);
		// SQLite counts the bytes of a blob from 1: bytes 1 to 20 stay, byte 21 is replaced, and
		// the rest follows from byte 22. The length is unchanged and the database itself stays
		// readable, so the fault is left for the profile's signature to find.
		EXPECT_EQ(sqlite3_exec(
					  db, R"(UPDATE "UserProfile" SET "Data" = substr("Data", 1, 20) || x'5a' || substr("Data", 22))",
					  nullptr, nullptr, nullptr),
		          SQLITE_OK);
		sqlite3_close(db);
	}
	Process process(directory);
	platform::core::SceneManager::SetSceneSource(std::make_unique<platform::core::JsonSceneSource>());
	platform::core::SceneManager::SetBuildScenes({"Initial", "Meta", "Gameplay"});
	platform::core::SceneManager::LoadSceneAsync(0, platform::core::LoadSceneMode::Single);
	// Unlike an unreadable database, a profile with a wrong signature does not stop the start-up:
	// it completes with a new profile and a message box.
	ASSERT_TRUE(process.app->StepUntil([] { return DependencyInjection::GameInitState::InitComplete(); }, 30));
	const auto* box = dynamic_cast<const Zarnok::UI::GenericRichMessageBoxScreen*>(
		ContainerHolder::Container().Resolve<Zarnok::UI::IGui>()->TopDialog());
	ASSERT_NE(box, nullptr) << "the player is told";
	EXPECT_EQ(box->GetTransform().Find("Caption")->Object().GetComponent<platform::ui::Text>()->GetText(),
	          Zarnok::AppInitializer::DamagedSaveCaption);
	EXPECT_NE(process.Result().PlayerId, first.PlayerId) << "a new profile";
}

TEST_F(AppInitializerTest, AStorageRegisteredBeforeTheStartUpIsTheOnePlayedOn)
{
	Process process(directory);
	std::filesystem::create_directories(directory / "registered");
	const std::shared_ptr<SaveSystem::IStorage> registered =
		SQLiteStorage::Storage::MakeDefaultStorage(directory / "registered");
	// Registered after the Process has replaced the root container and before Start, so that
	// start-up finds a storage there and uses it.
	ContainerHolder::Container().RegisterInstance<SaveSystem::IStorage>(registered);
	ASSERT_TRUE(process.Start());
	EXPECT_TRUE(process.Result().CoreRegistered);
	EXPECT_EQ(ContainerHolder::Container().Resolve<SaveSystem::IStorage>(), registered);
	const std::optional<std::vector<uint8_t>> stored = registered->UserProfile();
	ASSERT_TRUE(stored.has_value()) << "the new profile went into the registered storage";
	// Decodes the bytes that the storage holds and compares the user id, which shows that the
	// played profile is the stored one and not just that something was written.
	EXPECT_EQ(Wire::DecodeOrThrow<S::UserProfile>(*stored).UserId, process.Result().PlayerId);
	EXPECT_FALSE(std::filesystem::exists(directory / "database.sqlite")) << "no second storage was opened";
}

TEST_F(AppInitializerTest, AProfileTheCoreRejectsShowsTheIncompatibleSaveBoxWithTheErrorAndStops)
{
	S::UserProfile profile =
		TavrikLib::SharedLogicBase::DefaultStateFactory().MakeDefaultState(platform::runtime::Guid::NewGuid());
	profile.ModulesDict->Set("CurrencyModule", std::vector<uint8_t>{0xc1});
	// The error text is taken from a trial run of the core on the same profile, so the box can be
	// compared with the core's own words instead of a copy written into the test.
	std::string coreError;
	{
		Zarnok::Definitions definitions =
			Zarnok::Definitions::CloneTables(*Zarnok::DefinitionsContainer::Load(ZARNOK_TEST_DATA_DIR).Definitions);
		// Run on the clone before the core takes it, since cloning copies the tables alone.
		definitions.OnAfterDeserialize();
		try
		{
			// Made for its exception: the module state set above cannot be decoded, so the
			// constructor is expected to throw and no core remains.
			SharedLogicCore core(profile, std::move(definitions), {});
		}
		catch (const std::exception& error)
		{
			coreError = error.what();
		}
	}
	ASSERT_FALSE(coreError.empty()) << "the core takes no undecodable module state";

	Process process(directory);
	// The key has to be in place before the profile is stored, in the directory that start-up will
	// use. A save that failed its signature would be replaced by a new profile and would not reach
	// the core at all.
	SaveSystem::ConfigureAuthKey(std::nullopt, directory / SaveSystem::AuthKeyFileName);
	{
		// The scope closes this storage before start-up opens the same database.
		const auto storage = SQLiteStorage::Storage::MakeDefaultStorage(directory);
		ASSERT_TRUE(storage->SetUserProfile(Wire::Encode(profile)));
	}
	EXPECT_FALSE(process.Start());
	EXPECT_FALSE(process.Result().CoreRegistered);
	const auto* box = dynamic_cast<const Zarnok::UI::GenericRichMessageBoxScreen*>(
		ContainerHolder::Container().Resolve<Zarnok::UI::IGui>()->TopDialog());
	ASSERT_NE(box, nullptr);
	const auto text = [box](std::string_view name)
	{ return box->GetTransform().Find(name)->Object().GetComponent<platform::ui::Text>()->GetText(); };
	EXPECT_EQ(text("Caption"), "Несовместимый сейв");
	// The box shows fixed advice, an empty line, then the exception's type and the core's message.
	EXPECT_EQ(text("Description"), "Выключите игру и удалите сейв через меню 'TavrikStudio/Delete Save and Prefs'.\n\n"
	                               " InvalidOperationException: " +
	                                   coreError);
}

TEST_F(AppInitializerTest, RootContainerServesTheLiveServicesInTheStartUpOrder)
{
	namespace Backend = TavrikLib::Backend;
	namespace Localization = TavrikLib::Localization;
	Process process(directory);
	platform::core::LogCapture log;
	ASSERT_TRUE(process.Start());
	const std::vector<std::string> stepOrder = {
		"InitAnalytics",   "InitSignalBus",   "InitResourceLoader", "InitEngineEventProvider",
		"InitSettings",    "InitData",        "InitLocalStorage",   "InitSharedLogicServices",
		"InitUserProfile", "MakeSharedLogic", "InitUISingletons",   "InitGameManagers",
		"InitAds",         "InitAppManager",  "InitNetworking"};
	// The lists are compared whole, so a step that is added, dropped or moved fails here. The
	// order matters because later steps use what earlier ones registered.
	EXPECT_EQ(LoggedSteps(log), stepOrder);

	// Design data: the catalogue is read through the definitions container and its tables are served by type
	// and by page name.
	const auto definitions = Require<Zarnok::Definitions>();
	ASSERT_NE(definitions, nullptr);
	// Identity and not equality is checked here and below: a second copy of the tables or of a
	// service would hold the same values but drift apart once one of them changed.
	EXPECT_EQ(Require<Zarnok::DefinitionsContainer>()->Definitions, definitions);
	EXPECT_EQ(Require<TavrikLib::SharedLogic::IGameDefinitions>().get(), definitions.get());
	EXPECT_NE(Require<Zarnok::AssetsContainer>(), nullptr);

	// The raid link: one room client under the manager, lent to every gameplay scene with the live services.
	const auto raid = Require<Zarnok::RaidConnection>();
	EXPECT_EQ(raid->Network, Require<Zarnok::Networking::NetworkManager>().get());
	EXPECT_EQ(raid->Room, Require<platform::room::RoomClient>().get());
	EXPECT_EQ(raid->Defs, definitions.get());
	EXPECT_EQ(raid->Stats, Require<Zarnok::StatsManager>().get());
	EXPECT_EQ(raid->Equipment, Require<Zarnok::EquipmentManager>().get());
	EXPECT_NE(raid->UnitTemplate, nullptr);
	EXPECT_EQ(raid->StartMatchTimeout, 30.0f);
	// The table is served as a pointer to the member inside the catalogue, not as a copy.
	EXPECT_EQ(Require<std::vector<Zarnok::ItemDef>>().get(), &definitions->ItemDefs);
	EXPECT_EQ(ContainerHolder::Container().Resolve<std::vector<Zarnok::ItemDef>>(std::string("Items")).get(),
	          &definitions->ItemDefs);
	EXPECT_EQ(Require<Zarnok::DefDict<Zarnok::ItemDef>>().get(), &definitions->ItemDefDict);
	EXPECT_EQ(Require<Zarnok::CommonSettings>().get(), &definitions->CommonSettings);
	EXPECT_FALSE(definitions->ItemDefDict.IsEmpty()) << "the catalogue's lookups are built";
	EXPECT_EQ(Require<TavrikLib::Config>().get(),
	          static_cast<TavrikLib::Config*>(Require<Zarnok::ZarnokConfig>().get()));

	// Localisation.
	const auto localization = Require<Localization::ILocalization>();
	EXPECT_EQ(localization.get(),
	          static_cast<Localization::ILocalization*>(Require<Localization::ZarnokLocalizationData>().get()));
	EXPECT_FALSE(Require<std::vector<TavrikLib::SharedLogic::Defs::LocalizationDef>>()->empty());

	// The shared-logic services, each the one the live stack runs.
	Zarnok::SharedLogicStack& stack = *SharedStack();
	EXPECT_EQ(Require<SaveSystem::IStorage>().get(), stack.Storage());
	EXPECT_EQ(Require<Backend::RequestQueue>().get(), stack.Queue());
	// One object is registered under two types. The cast gives the address of its interface base,
	// so that like pointers are compared.
	EXPECT_EQ(Require<Backend::IPlayerIdProvider>().get(), static_cast<Backend::IPlayerIdProvider*>(stack.Queue()));
	EXPECT_EQ(Require<Backend::SharedTime>().get(), stack.Time());
	EXPECT_EQ(Require<Backend::ITimeProvider>().get(), static_cast<Backend::ITimeProvider*>(stack.Time()));
	EXPECT_EQ(Require<TavrikLib::SharedLogic::DefinitionsUpdater>().get(), stack.DefinitionsUpdater());
	EXPECT_EQ(Require<Backend::ServerLog>().get(), stack.ServerLog());
	EXPECT_NE(Require<TavrikLib::Utils::UpdateProvider>(), nullptr);
	const auto core = Require<SharedLogicCore>();
	ASSERT_NE(core, nullptr);
	EXPECT_EQ(Require<TavrikLib::SharedLogicBase::ISharedLogic>().get(),
	          static_cast<TavrikLib::SharedLogicBase::ISharedLogic*>(core.get()));
	const auto processor = Require<TavrikLib::SharedLogic::CommandProcessor>();
	ASSERT_NE(processor, nullptr);
	EXPECT_EQ(SharedLogicCommand::CommandExecutor(), processor.get());
	const auto common = Require<Modules::CommonModule>();
	ASSERT_NE(common, nullptr);
	// The module resolved from the container must be the core's own, or a command would change one
	// and readers would see the other.
	EXPECT_EQ(common.get(), core->GetModule<Modules::CommonModule>());
	EXPECT_NE(Require<Modules::DailyRewardsModule>(), nullptr);

	// The raid's settings, stats and equipment managers.
	EXPECT_NE(Require<Zarnok::ISettingsManager>(), nullptr);
	EXPECT_NE(Require<Zarnok::StatsManager>(), nullptr);
	EXPECT_NE(Require<Zarnok::BuffsManager>(), nullptr);
	EXPECT_NE(Require<Zarnok::EquipmentManager>(), nullptr);
	// The screens' services.
	EXPECT_NE(Require<Zarnok::UI::FlowController>(), nullptr);
	EXPECT_NE(Require<Zarnok::UI::Messages>(), nullptr);
	EXPECT_NE(Require<TavrikLib::Backend::RequestQueueEventProcessor>(), nullptr);
	ASSERT_NE(Require<Zarnok::UI::TextColorsDesignsContainer>(), nullptr);
	// This count and the one for the floating texts follow the shipped data and have to change
	// with it.
	EXPECT_EQ(Require<Zarnok::UI::TextColorsDesignsContainer>()->Count(), 7) << "the shipped text colours";
	ASSERT_NE(Require<Zarnok::UI::FloatingTextsDesignsContainer>(), nullptr);
	EXPECT_EQ(Require<Zarnok::UI::FloatingTextsDesignsContainer>()->Count(), 12) << "the shipped floating texts";
	EXPECT_NE(Require<Zarnok::AppManager>(), nullptr);
	// The frame arenas are given out again after every frame.
	ASSERT_NE(platform::core::SceneObject::Find("ArenaAllocatorResetter"), nullptr);
	// Moves both offsets away from 0 first, since otherwise finding 0 after the step would prove
	// nothing.
	ZarnokProtocol::Arena<int32_t>::Allocate(16);
	ZarnokProtocol::Arena<uint8_t>::Allocate(16);
	process.app->Step();
	EXPECT_EQ(ZarnokProtocol::Arena<int32_t>::CurrentOffset(), 0);
	EXPECT_EQ(ZarnokProtocol::Arena<uint8_t>::CurrentOffset(), 0);

	// A command through the facade changes the resolved module, waits in the resolved processor and, after the
	// frame's sync step, is in the profile the resolved storage holds.
	const int32_t launches = common->State.LaunchCounter;
	// Both values are read just before the command, so the checks hold whatever start-up itself
	// has already counted or buffered.
	const std::size_t buffered = processor->RAMBuffer().commandsList->size();
	SharedLogicCommand::CommonModule::RememberAppLaunch();
	EXPECT_EQ(common->State.LaunchCounter, launches + 1);
	EXPECT_EQ(processor->RAMBuffer().commandsList->size(), buffered + 1);
	// The command changed the module at once but waits in the buffer until this frame's sync step,
	// which empties the buffer and writes the profile.
	process.app->Step();
	EXPECT_TRUE(processor->RAMBuffer().commandsList->empty());
	EXPECT_EQ(Require<SaveSystem::IStorage>()->UserProfile(), core->SerializedState());
}

TEST_F(AppInitializerTest, TheSceneSwitcherComesFromItsTemplateOrABareObject)
{
	{
		Process process(directory);
		const auto shipped = platform::core::Resources::Load<platform::core::ObjectTemplate>("Prefabs/AppManager");
		ASSERT_NE(shipped, nullptr);
		ASSERT_TRUE(process.Start(shipped));
		const auto appManager = Require<Zarnok::AppManager>();
		ASSERT_NE(appManager, nullptr);
		// Being in the persistent scene keeps the switcher alive when the scenes it switches are
		// unloaded.
		EXPECT_TRUE(appManager->Object().GetScene().IsPersistent());
	}
	{
		// A template without a switcher: logged, and the switcher is made bare.
		Process process(directory);
		platform::core::LogCapture log;
		// A valid template that lacks the needed component, so the fallback is tested and not a
		// failed load.
		const auto other = platform::core::Resources::Load<platform::core::ObjectTemplate>("Singleton/GPUBenchmark");
		ASSERT_NE(other, nullptr);
		ASSERT_TRUE(process.Start(other));
		EXPECT_TRUE(log.Contains(LogLevel::Error, "carries no AppManager"));
		const auto appManager = Require<Zarnok::AppManager>();
		ASSERT_NE(appManager, nullptr);
		// Start-up completes in spite of the logged error, with a switcher on a new object of this
		// name.
		EXPECT_EQ(appManager->Object().Name(), "AppManager");
		EXPECT_TRUE(appManager->Object().GetScene().IsPersistent());
	}
}

TEST_F(AppInitializerTest, ServicesHandedOutOutliveTheEngineThatMadeThem)
{
	// Declared outside the scope below, so that these pointers are the ones left holding the
	// objects once the Process has gone.
	std::shared_ptr<TavrikLib::SharedLogic::CommandProcessor> processor;
	std::shared_ptr<Modules::CommonModule> common;
	{
		Process process(directory);
		ASSERT_TRUE(process.Start());
		processor = ContainerHolder::Container().Resolve<TavrikLib::SharedLogic::CommandProcessor>();
		common = ContainerHolder::Container().Resolve<Modules::CommonModule>();
	}
	// The engine and the root container are gone; what they handed out is still whole.
	ASSERT_NE(processor, nullptr);
	ASSERT_NE(common, nullptr);
	// Reads through the kept pointer: the module's state is still there after its engine went
	// down, with the one launch of that start.
	EXPECT_EQ(common->State.LaunchCounter, 1);
	EXPECT_TRUE(processor->RAMBuffer().commandsList->empty()) << "written on destruction";
}

} // namespace
