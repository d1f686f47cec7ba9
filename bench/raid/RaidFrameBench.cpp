// One whole frame of the running client in a raid, headless with the null renderer: the start-up on the shipped
// data, a first raid on the embedded room with the hero and five bots with their trees, and the map's mobs topped up
// to 30 with zombies spawned through the authority and built by the NPC manager with their trees, so they chase and
// fight. The hero walks; AI,
// movement, physics, the room traffic, the match events and the UI run as in play. The fog of war is switched off
// before the measured frames. The target is under 1 ms per frame on one core.
#include "match/ai/FogOfWarRevealer3D.h"
#include "match/ai/FogOfWarWorld.h"
#include "match/ai/behaviour/NPCManager.h"
#include "match/ai/behaviour/UnitAiBehaviour.h"
#include "match/ai/fog/UnitRenderController.h"
#include "match/ai/fog/UnitVisionController.h"
#include "match/net/NetworkManager.h"
#include "match/net/protocol/RaidRecords.h"
#include "match/world/GameplaySceneController.h"
#include "match/world/NetworkEntitiesManager.h"
#include "match/world/PlayersManager.h"
#include "match/world/StorageManager.h"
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
#include "shared_logic/engine/Definitions.h"
#include "shared_logic/engine/SharedLogicCommand.h"
#include "shell/AppManager.h"
#include "shell/ContainerHolder.h"
#include "shell/startup/AppInitializer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{

using DependencyInjectionCore::ContainerHolder;

constexpr size_t Mobs = 30;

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

/// Disables every component of type T in the scenes.
template <class T>
void SwitchOff()
{
	for (T* component : platform::core::EngineObject::FindObjectsOfType<T>())
	{
		component->SetEnabled(false);
	}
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
	// Once the map's own mobs stand, the master asks for the rest as its NPC manager would, each zombie with an
	// empty loot storage of its own; every client builds them from the spawn events, with their trees.
	auto network = ContainerHolder::Container().Resolve<Zarnok::Networking::NetworkManager>();
	const auto* raid = dynamic_cast<const Zarnok::GameplaySceneController*>(Switcher()->ActiveSceneController());
	const auto& defs = raid->Services().UnitServices.Defs->UnitDefs;
	const auto zombie = std::ranges::find_if(defs, [](const Zarnok::UnitDef& def) { return def.Id == "Unit_Zombie"; });
	if (zombie == defs.end())
	{
		state.SkipWithError("no zombie definition");
		return;
	}
	auto* mobs = platform::core::EngineObject::FindObjectOfType<Zarnok::NPCManager>();
	const auto built = [mobs](size_t count) { return mobs != nullptr && mobs->Monsters().size() == count; };
	if (mobs == nullptr || !app.StepUntil([&] { return built(static_cast<size_t>(mobs->MonsterCount())); }, 600))
	{
		state.SkipWithError("the map's own mobs were not built");
		return;
	}
	const size_t mapMobs = mobs->Monsters().size();
	Zarnok::StorageTable& storages = raid->Services().Storage->Storages();
	for (size_t mob = mapMobs; mob < Mobs; ++mob)
	{
		ZarnokProtocol::MonsterInfoEvent info;
		info.viewId = Zarnok::NPCManager::FirstMobViewId + 500 + static_cast<int32_t>(mob);
		info.unitDefIndex = static_cast<int32_t>(zombie - defs.begin());
		info.position = {-30.0f + 2.0f * static_cast<float>(mob), 0.0f, -30.0f};
		info.vitalityData = {0, zombie->Health, zombie->Health, 0, 0, 0.0f};
		info.lootData.storageId = storages.AllocateClientId();
		storages.Create(info.lootData.storageId, Zarnok::NPCManager::LootSlots, -1);
		network->Channel().SendToServer(info);
	}
	if (!app.StepUntil([&built] { return built(Mobs); }, 600))
	{
		state.SkipWithError("the NPC manager did not build the zombies");
		return;
	}
	const std::vector<Zarnok::Unit*> monsters = mobs->Monsters();
	const auto thinking =
		std::ranges::count_if(monsters, [](Zarnok::Unit* unit)
	                          { return unit->Object().GetComponentInChildren<Zarnok::UnitAiBehaviour>() != nullptr; });
	if (thinking < static_cast<std::ptrdiff_t>(monsters.size()))
	{
		state.SkipWithError("a zombie has no tree");
		return;
	}
	// The fog of war is no part of the measured frame.
	SwitchOff<FOW::FogOfWarWorld>();
	SwitchOff<FOW::FogOfWarRevealer3D>();
	SwitchOff<Zarnok::UnitVisionController>();
	SwitchOff<Zarnok::UnitRenderController>();
	// The hero walks in a slow circle; bots and zombies follow their trees.
	auto* units = platform::core::EngineObject::FindObjectOfType<Zarnok::UnitsManager>();
	const auto* players = platform::core::EngineObject::FindObjectOfType<Zarnok::PlayersManager>();
	Zarnok::Unit* hero = players != nullptr ? players->LocalObservedUnit() : nullptr;
	if (hero == nullptr)
	{
		state.SkipWithError("no hero");
		return;
	}
	auto& walker = hero->Object().AddComponent<Zarnok::UnitController>();
	std::map<int32_t, platform::math::Vector3> spawnedAt;
	for (const Zarnok::Unit* unit : monsters)
	{
		spawnedAt[unit->ViewId()] = unit->GetTransform().Position();
	}
	int frame = 0;
	for (auto _ : state)
	{
		const float angle = 0.01f * static_cast<float>(frame++);
		const platform::math::Vector3 direction(std::cos(angle), 0.0f, std::sin(angle));
		walker.SetMovementInput({direction, direction, 0.5f, false});
		app.Step();
	}
	if (raid->MatchEnded())
	{
		state.SkipWithError("the raid ended during the measured frames");
	}
	// Mobs killed in the measured frames are gone; the living ones show that the trees walked them.
	size_t moved = 0;
	const std::vector<Zarnok::Unit*> living = mobs->Monsters();
	for (const Zarnok::Unit* unit : living)
	{
		const auto spawned = spawnedAt.find(unit->ViewId());
		moved += spawned != spawnedAt.end() && (unit->GetTransform().Position() - spawned->second).Magnitude() > 1.0f;
	}
	state.counters["units"] = static_cast<double>(units->Units().size());
	state.counters["mobs"] = static_cast<double>(monsters.size());
	state.counters["mobsLeft"] = static_cast<double>(living.size());
	state.counters["mobsMoved"] = static_cast<double>(moved);
	SharedLogicCommand::SetCommandExecutor(nullptr);
	ContainerHolder::SetContainer(nullptr);
	std::error_code error;
	std::filesystem::remove_all(dir, error);
}
BENCHMARK(BM_RaidFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);

} // namespace
