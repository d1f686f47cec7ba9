#pragma once

#include "match/combat/weapons/UnitWeaponController.h"
#include "platform/core/Handle.h"

#include <memory>

namespace Kuv::SignalBus
{
class SignalBus;
}
namespace platform::core
{
class SceneObject;
}
namespace platform::render
{
class FollowCamera;
}
namespace TavrikLib::SharedLogic::Modules
{
class ItemsRoutingModule;
}
namespace Zarnok::Networking
{
class MatchEventChannel;
}

namespace Zarnok
{

class AudioListenerController;
class CameraManager;
class IFogVisibility;
class IMapOverlayFlow;
class ISettingsManager;
class ISupplyInventory;
class LocalHeroControl;
class PlayersManager;
class UnitsManager;
class WeaponsManager;

/// The player side of a raid's gameplay scene: the weapons manager that arms every spawned unit, the local hero's
/// player control, the follow camera and the audio listener on the unit the local player observes. Make it after
/// PlayersManager::Initialize and before the first spawn; destroy it when the scene unloads (the weapons manager is
/// deinitialised and everything it added is removed). Main thread only.
class RaidPlayerSide
{
public:
	struct Dependencies
	{
		/// Room, definitions, stats, vitality and the match item table.
		UnitWeaponController::Services Weapons;
		PlayersManager* Players = nullptr;
		UnitsManager* Units = nullptr;
		Networking::MatchEventChannel* Channel = nullptr;
		/// The local player's items; nullptr: heroes carry no usable aid kit.
		const TavrikLib::SharedLogic::Modules::ItemsRoutingModule* Items = nullptr;
		const ISettingsManager* Settings = nullptr;
		std::shared_ptr<Kuv::SignalBus::SignalBus> SignalBus;
		/// May be missing: the map action and the fog then do nothing.
		IMapOverlayFlow* Overlays = nullptr;
		const IFogVisibility* Fog = nullptr;
		/// The scene's follow rig (its camera on the same object); nullptr: no camera manager.
		platform::render::FollowCamera* Camera = nullptr;
		/// The object carrying the scene's audio listener; nullptr: no listener controller.
		platform::core::SceneObject* Listener = nullptr;
	};

	/// Asserts that Players, Units, Channel, Settings and the weapon services are set; all must outlive this.
	/// Throws when the action map or a configuration asset is broken.
	explicit RaidPlayerSide(const Dependencies& dependencies);
	~RaidPlayerSide();
	RaidPlayerSide(const RaidPlayerSide&) = delete;
	RaidPlayerSide& operator=(const RaidPlayerSide&) = delete;

	WeaponsManager* Weapons() const { return weapons.Get(); }
	CameraManager* Camera() const { return camera.Get(); }
	AudioListenerController* Listener() const { return listener.Get(); }

private:
	std::unique_ptr<ISupplyInventory> supplies;
	platform::core::Handle<WeaponsManager> weapons;
	std::unique_ptr<LocalHeroControl> heroControl;
	platform::core::Handle<CameraManager> camera;
	platform::core::Handle<AudioListenerController> listener;
};

} // namespace Zarnok
