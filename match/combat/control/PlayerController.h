#pragma once

#include "libs/utils/Event.h"
#include "match/combat/ShootingConfig.h"
#include "match/combat/control/FocusController.h"
#include "match/combat/control/PlayerControlStep.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/input/InputAction.h"

#include <memory>
#include <vector>

namespace Kuv::SignalBus
{
class SignalBus;
}

namespace Zarnok
{

class IMapOverlayFlow;
class IPlayerMeleeHost;
class IPlayerSupplyUser;
class IPlayerWeaponHost;
class ISettingsManager;
class AimLine;
class SpreadSector;
class Unit;
class UserControlls;
class Weapon;
struct DamageInfoValidated;

/// Turns the local player's input ("Unit Controlls") into the hero's actions each frame: the movement input, the
/// weapon's trigger, melee attacks, reloads, squatting, the aid kit and the map; steers the aim focus and draws
/// the spread sector. Only the hero the local player controls carries it. Main thread only.
class PlayerController final : public platform::core::Component
{
public:
	/// The hero's parts; the unit and its movement are required, the rest may be missing (their actions then do
	/// nothing). Everything must outlive the controller.
	struct Parts
	{
		Unit* unit = nullptr;
		IPlayerWeaponHost* weapon = nullptr;
		IPlayerMeleeHost* melee = nullptr;
		IPlayerSupplyUser* supplies = nullptr;
		IMapOverlayFlow* overlays = nullptr;
		/// Read once here; the delays and debug aim assist then follow the bus's setting signals.
		const ISettingsManager* settings = nullptr;
		std::shared_ptr<Kuv::SignalBus::SignalBus> signalBus;
		/// Every unit of the raid, for the aim focus, and who the fog hides (none: nobody).
		const std::vector<Unit*>* units = nullptr;
		const IFogVisibility* fog = nullptr;
		FocusConfiguration focusConfiguration;
		AimAssistConfiguration aimAssist;
	};

	PlayerController();
	~PlayerController() override;

	/// Takes the parts, creates the action map, the focus controller with its marker, the spread sector, the aim
	/// line and (with a weapon host) the reload indicator under the hero, and enables the actions. Call once, right after adding the
	/// controller. Throws when the action map is broken.
	void Setup(Parts parts);

	FocusController* Focus() const { return focus.Get(); }
	SpreadSector* Sector() const { return sector.Get(); }
	AimLine* Aim() const { return aimLine.Get(); }
	const PlayerControlStep& Step() const { return *step; }
	UserControlls& Controls() const { return *controls; }

protected:
	void Update() override;
	void OnEnable() override;
	void OnDisable() override;
	void OnDestroy() override;

private:
	void EnableActions(bool enable);
	void ControlStep();
	void UpdateSpreadSector(bool looking);
	void OnDied(const DamageInfoValidated& info);
	void OnWeaponShot(Weapon& weapon);
	void OnWeaponChanged(Weapon* weapon);
	void SetUpCompanions();
	/// Reads the delays and the debug intensity and follows their signals.
	void ReadSettings();
	void OnRecharge();
	void OnSquat();
	void OnUseSupply();
	void OnClickMap();
	void OnMeleeTap();
	void OnFireTap();
	void Unsubscribe();

	Parts parts;
	std::unique_ptr<PlayerControlStep> step;
	std::unique_ptr<UserControlls> controls;
	platform::core::Handle<FocusController> focus;
	platform::core::Handle<SpreadSector> sector;
	platform::core::Handle<AimLine> aimLine;
	bool dead = false;
	struct ActionHandler
	{
		platform::input::InputAction* action = nullptr;
		platform::input::ActionCallbacks::Handler handler;
	};
	std::vector<ActionHandler> performedHandlers;
	Event<const DamageInfoValidated&>::Handler diedHandler;
	Event<Weapon&>::Handler shotHandler;
	Event<Weapon*, Weapon*>::Handler weaponChangedHandler;
};

} // namespace Zarnok
