/*
 * The constructor wires the parts in order of dependence: the weapons manager, the hero's control,
 * then the camera and the listener, which both follow the observed unit through the players'
 * event. The destructor takes them down in reverse. The parts are linked by raw pointers, so this
 * order is what keeps those pointers valid.
 */
#include "match/combat/control/RaidPlayerSide.h"

#include "match/combat/ShootingConfig.h"
#include "match/combat/control/AudioListenerController.h"
#include "match/combat/control/CameraManager.h"
#include "match/combat/control/LocalHeroControl.h"
#include "match/combat/weapons/ProfileSupplyInventory.h"
#include "match/combat/weapons/WeaponComponentTypes.h"
#include "match/combat/weapons/WeaponsManager.h"
#include "match/world/PlayersManager.h"
#include "match/world/UnitsManager.h"
#include "platform/core/Assert.h"
#include "platform/core/ConfigAssets.h"
#include "platform/core/EngineObject.h"
#include "platform/core/SceneObject.h"
#include "platform/render/FollowCamera.h"
#include "shell/core/SignalBus.h"

namespace Zarnok
{

namespace
{
/// Destroys the object made for added.
template <class T>
void DestroyObjectOf(platform::core::Handle<T>& added)
{
	if (T* component = added.Get())
	{
		// Takes the whole object along, so this suits only components that were given an object of
		// their own.
		platform::core::EngineObject::Destroy(component->Object());
	}
	added = nullptr;
}
} // namespace

RaidPlayerSide::RaidPlayerSide(const Dependencies& dependencies)
{
	platform::core::Assert(dependencies.Players != nullptr && dependencies.Units != nullptr &&
	                           dependencies.Channel != nullptr && dependencies.Settings != nullptr,
	                       "RaidPlayerSide needs the players, the units, the event channel and the settings");
	RegisterWeaponComponentTypes();
	// Done before the asset of this type is loaded for the camera further down.
	CameraTuningConfig::RegisterTypes();
	const ShootingConfig& shooting = ShootingConfig::Instance();

	if (dependencies.Items != nullptr)
	{
		supplies = std::make_unique<ProfileSupplyInventory>(*dependencies.Items);
	}
	WeaponsManager::Dependencies armoury;
	armoury.Weapons = dependencies.Weapons;
	armoury.Players = dependencies.Players;
	armoury.Units = dependencies.Units;
	armoury.Channel = dependencies.Channel;
	// Lent as a raw pointer, null without Items. The member is freed only after the destructor
	// body has deinitialised the manager that uses it.
	armoury.Supplies = supplies.get();
	weapons = platform::core::SceneObject::Create("WeaponsManager").AddComponent<WeaponsManager>();
	weapons->Initialize(armoury);

	// After the weapons manager: both answer the same spawn, and the hero must be armed when its control starts.
	PlayerController::Parts parts;
	// The unit, weapon, melee and supply fields stay null, as they belong to a single hero. They
	// have to be filled in before PlayerController::Setup, which asserts the unit.
	parts.overlays = dependencies.Overlays;
	parts.settings = dependencies.Settings;
	parts.signalBus = dependencies.SignalBus;
	// Points at the manager's own list, not a copy, so later spawns show up in it.
	parts.units = &dependencies.Units->Units();
	parts.fog = dependencies.Fog;
	parts.focusConfiguration = shooting.Focus();
	parts.aimAssist = shooting.AimAssist();
	heroControl = std::make_unique<LocalHeroControl>(*dependencies.Players, std::move(parts));

	PlayersManager& players = *dependencies.Players;
	if (dependencies.Camera != nullptr)
	{
		// Its own object: the manager deactivates the camera's object while nobody is observed.
		camera = platform::core::SceneObject::Create("CameraManager").AddComponent<CameraManager>();
		camera->heroCamera = dependencies.Camera;
		camera->Setup(players, players.OnLocalObservedUnitChanged, *dependencies.Settings,
		              platform::core::ConfigAssets::Load<CameraTuningConfig>(CameraTuningConfig::AssetPath));
	}
	if (dependencies.Listener != nullptr)
	{
		listener = dependencies.Listener->AddComponent<AudioListenerController>();
		listener->Setup(players.OnLocalObservedUnitChanged);
		// The event reports only later changes, so the unit observed at this moment is passed on
		// directly.
		listener->OnObservedUnitChanged(players.LocalObservedUnit());
	}
}

RaidPlayerSide::~RaidPlayerSide()
{
	if (AudioListenerController* controller = listener.Get())
	{
		// Removes only the component: its object came in through the dependencies and stays.
		platform::core::EngineObject::Destroy(*controller);
	}
	DestroyObjectOf(camera);
	// Goes before the weapons manager, because the hero's control works through a raw pointer to
	// the weapon host.
	heroControl.reset();
	if (WeaponsManager* manager = weapons.Get())
	{
		manager->Deinitialize();
	}
	DestroyObjectOf(weapons);
}

} // namespace Zarnok
