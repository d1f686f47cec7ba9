#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Random.h"

#include <memory>

namespace platform::core
{
class SceneObject;
}
namespace ZarnokProtocol
{
struct PlayerSpawnEvent;
}

namespace Zarnok
{

class AIManager;
class BotsAIsConfigsContainer;
class ExterminationManager;
class MobsAIsConfigsContainer;
class GameplaySceneController;
class LootingManager;
class PlayersManager;
class Unit;
struct UnitTreeServices;
class RaidHud;
class RaidPlayerSide;
class RaidSenses;
namespace UI
{
class MapOverlayFlow;
}

/// Joins the running client's player side to the gameplay scene controller on the same object: when its managers
/// are initialised it makes the hero camera, the audio listener and the raid's player side (weapons, the local
/// hero's control, the follow camera, the audio listener, the map action's switch of the HUD overlays) with the
/// raid's noises and fog of war and the map's markers on the local hero and the extraction zones, on a map with loot
/// the local player's looting with its sensor (the raid's statistics count the stashes it opens), on a map with an
/// extermination its warning overlay, and the AI manager that gives every spawned bot its preset's tree and every mob
/// of the NPC population on this object its kind's tree, with the bot strategist watching every player; it drops them
/// when the scene starts to unload. Main thread only.
class GameplaySceneJoin final : public platform::core::Component
{
public:
	GameplaySceneJoin();
	~GameplaySceneJoin() override;

	/// Registers the component for scene documents ("GameplaySceneJoin"), with the AI's (the NPC population). Once
	/// per process.
	static void RegisterTypes();

	/// The player side of the running raid; nullptr before the managers are initialised and after the unload began.
	RaidPlayerSide* PlayerSide() const { return playerSide.get(); }
	/// The local player's looting; nullptr without a player side or loot on the map.
	LootingManager* Looting() const { return looting.Get(); }
	/// What the local player sees and hears (noises, the fog of war); nullptr outside a raid.
	RaidSenses* Senses() const { return senses.get(); }
	/// The raid's AI, run on the room's master client; nullptr outside a raid.
	AIManager* Ai() const { return ai.Get(); }

	/// The raid's sound groups: shots, reloads, melee, the aid kit and the raid's end.
	static constexpr const char* RaidSoundGroups = "Sounds/RaidSounds";

protected:
	void Awake() override;
	void OnDestroy() override;

private:
	void OnManagersInitialized();
	/// What the local player senses, with the map's noise traps drawn: after the stashes, before the mobs.
	void StartSenses();
	void OnUnloadStarted();
	void StartLooting();
	void StartAi();
	/// The HUD's overlays and its way to the managers; none without a flow controller (a raid without screens).
	void StartHud();
	/// The extermination's warning line and fader over the raid, shaking the player side's camera.
	void StartWarnings(ExterminationManager& extermination);
	/// The local hero feeds the raid's result; a bot's unit gets its preset's tree on a child object, with its
	/// hearing, and its brain; a player is watched by the strategist; mobs are left alone.
	void OnPlayerSpawned(Unit& unit, const ZarnokProtocol::PlayerSpawnEvent& event);
	/// What the raid's bot and mob trees are made with.
	UnitTreeServices TreeServices() const;

	platform::core::Handle<GameplaySceneController> scene;
	Event<>::Handler stashesHandler;
	Event<>::Handler initializedHandler;
	/// The senses were made during this load's initialisation.
	bool sensesStarted = false;
	Event<>::Handler unloadHandler;
	/// Ends the extermination's warnings with the raid.
	Event<bool>::Handler endHandler;
	platform::core::Handle<platform::core::SceneObject> heroCamera;
	platform::core::Handle<platform::core::SceneObject> heroListener;
	std::unique_ptr<RaidSenses> senses;
	/// The player side's switch of the map overlay: it goes after the player side.
	std::unique_ptr<UI::MapOverlayFlow> mapFlow;
	std::unique_ptr<RaidPlayerSide> playerSide;
	std::unique_ptr<RaidHud> hud;
	platform::core::Handle<LootingManager> looting;
	platform::core::Handle<platform::core::SceneObject> lootSensor;
	platform::core::Handle<platform::core::SceneObject> warningOverlay;
	/// The world markers' feeds and attention queue.
	platform::core::Handle<platform::core::SceneObject> markers;
	platform::core::Handle<AIManager> ai;
	/// The trees of the mob kinds the NPC population on this object builds mobs with.
	std::shared_ptr<const MobsAIsConfigsContainer> mobTrees;
	/// The trees of the bot presets.
	std::shared_ptr<const BotsAIsConfigsContainer> botTrees;
	/// This client's own draws of the bots' presets, apart from the match's seeded generator.
	platform::core::Random presetRandom = platform::core::Random::FromEntropy();
	/// Whose spawns the AI listens to: a scene's teardown may destroy it first.
	platform::core::Handle<PlayersManager> spawns;
	Event<Unit&, const ZarnokProtocol::PlayerSpawnEvent&>::Handler spawnHandler;
};

} // namespace Zarnok
