// One whole frame of the running client in a raid, headless with the null renderer: the start-up on the shipped
// data, then raids on the embedded room with the hero and five bots with their trees, and the map's mobs topped up
// to 30 with zombies spawned through the authority and built by the NPC manager with their trees, so they chase and
// fight. The hero walks; AI, movement, physics, the room traffic, the match events and the UI run as in play. The
// fog of war is switched off before the measured frames. When the hero dies the next raid is entered with the clock
// stopped, so every measured frame is one of a raid in play. The target is under 1 ms per frame on one core.
#include "match/ai/fog/FogOfWarRevealer3D.h"
#include "match/ai/behaviour/NPCManager.h"
#include "match/ai/behaviour/UnitAiBehaviour.h"
#include "match/ai/fog/FogOfWarWorld.h"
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
#include "shared_logic/engine/core/SharedLogicCommand.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shell/core/ContainerHolder.h"
#include "shell/scenes/AppManager.h"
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

const Zarnok::GameplaySceneController* ActiveRaid()
{
	const auto switcher = Switcher();
	return switcher != nullptr ? dynamic_cast<const Zarnok::GameplaySceneController*>(switcher->ActiveSceneController())
	                           : nullptr;
}

bool InRaid(size_t units)
{
	const Zarnok::GameplaySceneController* raid = ActiveRaid();
	const auto* entities = platform::core::EngineObject::FindObjectOfType<Zarnok::NetworkEntitiesManager>();
	return raid != nullptr && !Switcher()->IsLoading() && raid->LoadStatus() == Zarnok::SceneLoadStatus::Success &&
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

/// A raid in play, as the measured frames see it.
struct RaidInPlay
{
	const Zarnok::GameplaySceneController* Raid = nullptr;
	platform::core::Handle<Zarnok::UnitController> Walker;
	platform::core::Handle<Zarnok::NPCManager> Mobs;
	platform::core::Handle<Zarnok::UnitsManager> Units;
	/// Where each mob stood when the measured frames began, by view id.
	std::map<int32_t, platform::math::Vector3> MobsAt;

	bool Running() const { return ActiveRaid() == Raid && !Raid->MatchEnded() && Walker.Get() != nullptr; }
};

/// The mobs topped up to Mobs: once the map's own stand, the master asks for the rest as its NPC manager would,
/// each zombie with an empty loot storage of its own, and every client builds them from the spawn events with their
/// trees. An empty string, or why not.
std::string TopUpMobs(platform::core::HeadlessApp& app, const Zarnok::GameplaySceneController& raid,
                      Zarnok::NPCManager& mobs)
{
	const auto& defs = raid.Services().UnitServices.Defs->UnitDefs;
	const auto zombie = std::ranges::find_if(defs, [](const Zarnok::UnitDef& def) { return def.Id == "Unit_Zombie"; });
	if (zombie == defs.end())
	{
		return "no zombie definition";
	}
	const auto built = [&mobs](size_t count) { return mobs.Monsters().size() == count; };
	if (!app.StepUntil([&] { return built(static_cast<size_t>(mobs.MonsterCount())); }, 600))
	{
		return "the map's own mobs were not built";
	}
	auto network = ContainerHolder::Container().Resolve<Zarnok::Networking::NetworkManager>();
	Zarnok::StorageTable& storages = raid.Services().Storage->Storages();
	for (size_t mob = mobs.Monsters().size(); mob < Mobs; ++mob)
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
		return "the NPC manager did not build the zombies";
	}
	const std::vector<Zarnok::Unit*> monsters = mobs.Monsters();
	if (!std::ranges::all_of(monsters, [](const Zarnok::Unit* unit)
	                         { return unit->Object().GetComponentInChildren<Zarnok::UnitAiBehaviour>() != nullptr; }))
	{
		return "a zombie has no tree";
	}
	return {};
}

/// From the main menu into a raid with bots and Mobs mobs, the fog switched off and the hero walking; an empty
/// string, or why not.
std::string EnterRaid(platform::core::HeadlessApp& app, RaidInPlay& play)
{
	if (!app.StepUntil([] { return !Switcher()->IsLoading() && !Switcher()->IsInBattle(); }, 600))
	{
		return "the main menu did not load";
	}
	ContainerHolder::Container().Resolve<Zarnok::Networking::NetworkManager>()->RunDefaultMatchmaking("Map_Outskirts");
	if (!app.StepUntil([] { return InRaid(Zarnok::PlayersManager::MaxParticipants); }, 3000))
	{
		return "the raid with bots did not load";
	}
	play = {};
	play.Raid = ActiveRaid();
	play.Mobs = platform::core::EngineObject::FindObjectOfType<Zarnok::NPCManager>();
	play.Units = platform::core::EngineObject::FindObjectOfType<Zarnok::UnitsManager>();
	if (play.Mobs.Get() == nullptr || play.Units.Get() == nullptr)
	{
		return "the raid has no NPC or units manager";
	}
	if (std::string fault = TopUpMobs(app, *play.Raid, *play.Mobs.Get()); !fault.empty())
	{
		return fault;
	}
	SwitchOff<FOW::FogOfWarWorld>();
	SwitchOff<FOW::FogOfWarRevealer3D>();
	SwitchOff<Zarnok::UnitVisionController>();
	SwitchOff<Zarnok::UnitRenderController>();
	const auto* players = platform::core::EngineObject::FindObjectOfType<Zarnok::PlayersManager>();
	Zarnok::Unit* hero = players != nullptr ? players->LocalObservedUnit() : nullptr;
	if (hero == nullptr)
	{
		return "no hero";
	}
	play.Walker = hero->Object().AddComponent<Zarnok::UnitController>();
	for (const Zarnok::Unit* unit : play.Mobs->Monsters())
	{
		play.MobsAt[unit->ViewId()] = unit->GetTransform().Position();
	}
	return {};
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

	// The tutorial raid first, then back to the main menu and into raids with bots.
	if (!app.StepUntil([] { return InRaid(1); }, 3000))
	{
		state.SkipWithError("the tutorial raid did not load");
		return;
	}
	SharedLogicCommand::UserIdentityModule::SetTutorialPassed_Gameplay();
	Switcher()->GoToMeta();
	RaidInPlay play;
	if (const std::string fault = EnterRaid(app, play); !fault.empty())
	{
		state.SkipWithError(fault.c_str());
		return;
	}
	int frame = 0;
	int raids = 1;
	for (auto _ : state)
	{
		if (!play.Running())
		{
			state.PauseTiming();
			if (Switcher()->IsInBattle())
			{
				Switcher()->GoToMeta();
			}
			const std::string fault = EnterRaid(app, play);
			state.ResumeTiming();
			if (!fault.empty())
			{
				state.SkipWithError(fault.c_str());
				break;
			}
			++raids;
		}
		const float angle = 0.01f * static_cast<float>(frame++);
		const platform::math::Vector3 direction(std::cos(angle), 0.0f, std::sin(angle));
		play.Walker->SetMovementInput({direction, direction, 0.5f, false});
		app.Step();
	}
	// Mobs killed in the measured frames may be gone; the living ones show that their trees walked them.
	size_t moved = 0;
	const std::vector<Zarnok::Unit*> living =
		play.Mobs.Get() != nullptr ? play.Mobs->Monsters() : std::vector<Zarnok::Unit*>{};
	for (const Zarnok::Unit* unit : living)
	{
		const auto at = play.MobsAt.find(unit->ViewId());
		moved += at != play.MobsAt.end() && (unit->GetTransform().Position() - at->second).Magnitude() > 1.0f;
	}
	state.counters["raids"] = raids;
	state.counters["units"] = play.Units.Get() != nullptr ? static_cast<double>(play.Units->Units().size()) : 0.0;
	state.counters["mobsMoved"] = static_cast<double>(moved);
	SharedLogicCommand::SetCommandExecutor(nullptr);
	ContainerHolder::SetContainer(nullptr);
	std::error_code error;
	std::filesystem::remove_all(dir, error);
}
BENCHMARK(BM_RaidFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);

} // namespace
