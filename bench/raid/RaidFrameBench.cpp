// One whole frame of the running client in a raid, headless with the null renderer: the start-up on the shipped
// data, a first raid on the embedded room with the hero and five bots, and 30 mobs placed through the authority;
// every unit walks, so movement, streaming, physics, the room traffic and the UI run as in play. The mobs' AI and
// the fog of war are not part of this frame. The target is under 1 ms per frame on one core.
#include "match/net/NetworkManager.h"
#include "match/net/protocol/RaidRecords.h"
#include "match/world/GameplaySceneController.h"
#include "match/world/NetworkEntitiesManager.h"
#include "match/world/PlayersManager.h"
#include "match/world/Unit.h"
#include "match/world/UnitController.h"
#include "match/world/UnitsManager.h"
#include "platform/core/Application.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/JsonSceneSource.h"
#include "platform/core/Log.h"
#include "platform/core/Preferences.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/RenderSystem.h"
#include "shared_logic/engine/SharedLogicCommand.h"
#include "shell/AppManager.h"
#include "shell/ContainerHolder.h"
#include "shell/startup/AppInitializer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace
{

using DependencyInjectionCore::ContainerHolder;

constexpr int Mobs = 30;

std::shared_ptr<Zarnok::AppManager> Switcher()
{
	return ContainerHolder::Container().Resolve<Zarnok::AppManager>();
}

bool InRaid(size_t units)
{
	const auto switcher = Switcher();
	const auto* raid = switcher != nullptr
	                       ? dynamic_cast<const Zarnok::GameplaySceneController*>(switcher->ActiveSceneController())
	                       : nullptr;
	const auto* entities = platform::core::EngineObject::FindObjectOfType<Zarnok::NetworkEntitiesManager>();
	return raid != nullptr && !switcher->IsLoading() && raid->LoadStatus() == Zarnok::SceneLoadStatus::Success &&
	       entities != nullptr && entities->Entities().size() >= units;
}

void BM_RaidFrame(benchmark::State& state)
{
	platform::core::Log::SetConsoleEnabled(false);
	const std::filesystem::path dir = std::filesystem::temp_directory_path() / "zarnok-raid-frame-bench";
	std::filesystem::remove_all(dir);
	platform::core::HeadlessApp app;
	platform::render::RenderSystem render(std::make_unique<platform::render::NullRenderBackend>());
	platform::core::Application::Current().SetPersistentDataPath(dir);
	platform::core::Preferences::SetCurrent(std::make_unique<platform::core::Preferences>(dir / "prefs.json"));
	platform::core::Resources::SetRoot(ZARNOK_DESIGN_DATA);
	Zarnok::AppInitializer::ResetForTests();
	Zarnok::AppInitializer::RegisterTypes();
	platform::core::SceneManager::SetSceneSource(std::make_unique<platform::core::JsonSceneSource>());
	platform::core::SceneManager::SetBuildScenes({"Initial", "Meta", "Gameplay"});
	platform::core::SceneManager::LoadSceneAsync(0, platform::core::LoadSceneMode::Single);

	// The tutorial raid first, then back to meta and into a first raid with bots.
	if (!app.StepUntil([] { return InRaid(1); }, 3000))
	{
		state.SkipWithError("the tutorial raid did not load");
		return;
	}
	SharedLogicCommand::UserIdentityModule::SetTutorialPassed_Gameplay();
	Switcher()->GoToMeta();
	app.StepUntil([] { return !Switcher()->IsLoading() && !Switcher()->IsInBattle(); }, 600);
	ContainerHolder::Container().Resolve<Zarnok::Networking::NetworkManager>()->RunDefaultMatchmaking("Map_Outskirts");
	if (!app.StepUntil([] { return InRaid(Zarnok::PlayersManager::MaxParticipants); }, 3000))
	{
		state.SkipWithError("the raid with bots did not load");
		return;
	}
	// The master places the mobs as its NPC manager would; every client builds them from the spawn events.
	auto network = ContainerHolder::Container().Resolve<Zarnok::Networking::NetworkManager>();
	auto* units = platform::core::EngineObject::FindObjectOfType<Zarnok::UnitsManager>();
	network->Channel().Subscribe<ZarnokProtocol::MonsterSpawnEvent>(
		platform::runtime::Delegate<void(const ZarnokProtocol::MonsterSpawnEvent&)>::FromCallable(
			[units](const ZarnokProtocol::MonsterSpawnEvent& spawn)
			{ units->Spawn(spawn.viewId, "Unit_Zombie", spawn.position, platform::math::Quaternion::Identity()); }));
	for (int mob = 0; mob < Mobs; ++mob)
	{
		ZarnokProtocol::MonsterInfoEvent info;
		info.viewId = 100 + mob;
		info.unitDefIndex = 2;
		info.position = {-30.0f + 2.0f * static_cast<float>(mob), 0.0f, -30.0f};
		info.vitalityData = {0, 60, 60, 0, 0, 0.0f};
		network->Channel().SendToServer(info);
	}
	if (!app.StepUntil([] { return InRaid(Zarnok::PlayersManager::MaxParticipants + Mobs); }, 600))
	{
		state.SkipWithError("the mobs did not spawn");
		return;
	}
	// Every unit walks in a slow circle.
	std::vector<Zarnok::UnitController*> controllers;
	for (Zarnok::Unit* unit : units->Units())
	{
		controllers.push_back(&unit->Object().AddComponent<Zarnok::UnitController>());
	}
	int frame = 0;
	for (auto _ : state)
	{
		const float angle = 0.01f * static_cast<float>(frame++);
		const platform::math::Vector3 direction(std::cos(angle), 0.0f, std::sin(angle));
		for (Zarnok::UnitController* controller : controllers)
		{
			controller->SetMovementInput({direction, direction, 0.5f, false});
		}
		app.Step();
	}
	state.counters["units"] = static_cast<double>(controllers.size());
	SharedLogicCommand::SetCommandExecutor(nullptr);
	ContainerHolder::SetContainer(nullptr);
	std::error_code error;
	std::filesystem::remove_all(dir, error);
}
BENCHMARK(BM_RaidFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);

} // namespace
