#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Handle.h"

#include <array>
#include <functional>
#include <string_view>
#include <vector>

namespace Zarnok
{

class GameplaySceneController;
class LootingManager;
class NoiseManager;
class PlayersManager;
class Unit;

namespace UI
{
class FlowController;
}

/// The ground the raid's HUD stands on while a raid scene runs. The HUD's screens and widgets reach the match
/// managers as injected services: their scene instances are registered in the root container here and taken out
/// again when the HUD goes. The HUD overlays are shown on the Overlay layer when the local hero is assigned, the
/// ones of a playing hero closed when the raid ends, the summary opened once the raid has left the room, and every
/// match screen closed when the HUD goes (the scene unloads). Main thread only; the scene controller and the flow
/// controller must outlive it.
class RaidHud
{
public:
	/// Closed when the raid ends.
	static constexpr std::array<std::string_view, 5> PlayingOverlays{
		"ControlsOverlay", "ObjectivesOverlay", "SettingsOverlay", "HUDMarkersOverlay", "MapOverlay"};

	/// looting may be null (a map without loot), noise too (no noise markers).
	RaidHud(GameplaySceneController& scene, LootingManager* looting, UI::FlowController& flow,
	        NoiseManager* noise = nullptr);
	~RaidHud();
	RaidHud(const RaidHud&) = delete;
	RaidHud& operator=(const RaidHud&) = delete;

private:
	/// Registers instance (when set) under T and keeps the step that takes it out again.
	template <class T>
	void Register(T* instance);
	void OnHeroAssigned(Unit* hero);
	void OnMatchEnd(bool extracted);
	void OnRoomLeft();

	platform::core::Handle<GameplaySceneController> scene;
	platform::core::Handle<PlayersManager> players;
	platform::core::Handle<UI::FlowController> flow;
	Event<Unit*>::Handler heroHandler;
	Event<bool>::Handler endHandler;
	Event<>::Handler roomLeftHandler;
	std::vector<std::function<void()>> unregisterSteps;
};

} // namespace Zarnok
