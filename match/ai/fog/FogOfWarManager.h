#pragma once

#include "libs/utils/Event.h"
#include "match/combat/control/FocusController.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <map>

namespace FOW
{
class FogOfWarHideable;
}

namespace Zarnok
{

class FogOfWarConfig;
class PlayersManager;
class Unit;
class UnitFogOfWarController;
class UnitsManager;

/// Decides on which side of the fog every unit of the raid stands: the locally observed unit gets the revealed
/// controller (two eyes and the noise ring), every other unit a hidden controller whose hideable fades its model
/// while no eye reaches it. Controllers are objects under their units, swapped when the observed unit changes.
/// Main thread only.
class FogOfWarManager final : public platform::core::Component, public IFogVisibility
{
public:
	/// Gives every unit of units a controller and follows spawns, despawns and the observed unit; all three must
	/// outlive Deinitialize.
	void Initialize(UnitsManager& units, PlayersManager& players, const FogOfWarConfig& config);
	/// Removes the subscriptions; controllers stay. A second call does nothing.
	void Deinitialize();

	/// The live hideable of unit; nullptr for the revealed unit and for units the manager does not know.
	FOW::FogOfWarHideable* HideableOf(const Unit& unit) const;
	/// True while the unit's live hideable is hidden; false for the revealed unit.
	bool IsHidden(const Unit& unit) const override;
	/// The configuration's cone and alive circle; asserts before Initialize.
	float VisionCone() const override;
	float VisionCircle() const override;
	/// True when unit carries the revealed controller.
	bool HasVision(const Unit& unit) const;
	UnitFogOfWarController* ControllerOf(const Unit& unit) const;

	/// Moves the last observed unit to the hidden side and unit (none: nobody) to the revealed one.
	void UpdateRevealedUnit(Unit* unit);

protected:
	void OnDestroy() override;

private:
	struct UnitFogOfWarData
	{
		bool hasVision = false;
		platform::core::Handle<UnitFogOfWarController> controller;
	};

	void OnUnitSpawned(Unit& unit);
	void OnUnitDespawned(Unit& unit);
	void TrySetRevealed(Unit& unit);
	void TrySetHidden(Unit& unit);
	/// Detaches and destroys the unit's controller, then attaches replacement.
	void Swap(Unit& unit, UnitFogOfWarData& data, UnitFogOfWarController& replacement);
	UnitFogOfWarController& MakeHidden(Unit& unit);

	platform::core::Handle<UnitsManager> unitsManager;
	platform::core::Handle<PlayersManager> playersManager;
	const FogOfWarConfig* fogConfig = nullptr;
	std::map<const Unit*, UnitFogOfWarData> unitsData;
	platform::core::Handle<Unit> lastObservedUnit;
	Event<Unit&>::Handler spawnedHandler;
	Event<Unit&>::Handler despawnedHandler;
	Event<Unit&>::Handler observedHandler;
};

} // namespace Zarnok
