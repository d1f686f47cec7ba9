/*
 * Gives each spawned unit a fog-of-war controller and swaps its kind as the locally observed unit
 * changes. Units start with a hidden controller; the observed one gets a revealed controller
 * instead and returns to a hidden one when observation moves on. Events from the units and players
 * managers drive this, and unitsData records each unit's current controller and whether it has
 * vision. Initialize must run before the vision values are read.
 */
#include "match/ai/fog/FogOfWarManager.h"

#include "libs/utils/D.h"
#include "match/ai/fog/FogOfWarConfig.h"
#include "match/ai/fog/FogOfWarHideable.h"
#include "match/ai/fog/HiddenUnitController.h"
#include "match/ai/fog/RevealedUnitController.h"
#include "match/world/PlayersManager.h"
#include "match/world/Unit.h"
#include "match/world/UnitsManager.h"
#include "platform/core/EngineObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace Zarnok
{

void FogOfWarManager::Initialize(UnitsManager& units, PlayersManager& players, const FogOfWarConfig& config)
{
	// Drops the handlers of an earlier call, so initializing twice does not leave two sets
	// subscribed.
	Deinitialize();
	unitsManager = units;
	playersManager = players;
	// Only the address is kept, so the configuration must outlive its use here.
	fogConfig = &config;
	spawnedHandler = units.onUnitSpawned.AddCallable([this](Unit& unit) { OnUnitSpawned(unit); });
	despawnedHandler = units.onUnitDespawned.AddCallable([this](Unit& unit) { OnUnitDespawned(unit); });
	// The event reports later spawns only; units already present are handed over here.
	for (Unit* unit : units.Units())
	{
		OnUnitSpawned(*unit);
	}
	// Comes after the loop, because a unit can be revealed only once it has an entry in unitsData.
	UpdateRevealedUnit(players.LocalObservedUnit());
	observedHandler = players.OnLocalObservedUnitChanged.AddCallable([this](Unit& unit) { UpdateRevealedUnit(&unit); });
}

// Each manager may already be gone, so its handlers are removed only if its handle resolves. Unit
// entries and their controllers stay, and a later Initialize skips the units it still knows.
void FogOfWarManager::Deinitialize()
{
	if (UnitsManager* units = unitsManager.Get())
	{
		units->onUnitSpawned.Remove(spawnedHandler);
		units->onUnitDespawned.Remove(despawnedHandler);
	}
	if (PlayersManager* players = playersManager.Get())
	{
		players->OnLocalObservedUnitChanged.Remove(observedHandler);
	}
	unitsManager = nullptr;
	playersManager = nullptr;
}

void FogOfWarManager::OnDestroy()
{
	Deinitialize();
}

// Leaves the controller unattached: OnUnitSpawned attaches it directly, TrySetHidden through Swap.
UnitFogOfWarController& FogOfWarManager::MakeHidden(Unit& unit)
{
	platform::core::SceneObject& object = platform::core::SceneObject::Create("HiddenUnitController", &unit.Object());
	HiddenUnitController& controller = HiddenUnitController::Create(object);
	unit.fogOfWarHideable = controller;
	return controller;
}

void FogOfWarManager::OnUnitSpawned(Unit& unit)
{
	if (unitsData.contains(&unit))
	{
		return;
	}
	UnitFogOfWarController& controller = MakeHidden(unit);
	controller.Attach(unit);
	unitsData[&unit] = UnitFogOfWarData{false, platform::core::Handle<UnitFogOfWarController>(controller)};
}

void FogOfWarManager::OnUnitDespawned(Unit& unit)
{
	const auto found = unitsData.find(&unit);
	if (found == unitsData.end())
	{
		return;
	}
	if (UnitFogOfWarController* controller = found->second.controller.Get())
	{
		controller->Detach(unit);
		platform::core::EngineObject::Destroy(controller->Object());
	}
	// The key is the unit's address, so a stale entry could be mistaken for a later unit placed at
	// the same address.
	unitsData.erase(found);
	// Otherwise the next change of observed unit would try to hide a unit without an entry and log
	// an error.
	if (lastObservedUnit.Get() == &unit)
	{
		lastObservedUnit = nullptr;
	}
}

// Hides the previous unit before revealing the next; null leaves no unit revealed. Passing the
// same unit again replaces its controller twice and ends with it revealed.
void FogOfWarManager::UpdateRevealedUnit(Unit* unit)
{
	if (Unit* last = lastObservedUnit.Get())
	{
		TrySetHidden(*last);
	}
	if (unit != nullptr)
	{
		TrySetRevealed(*unit);
	}
	lastObservedUnit = unit;
}

// Detaches the old controller before attaching the new one, so the two are not attached to the
// unit together. The caller updates hasVision afterwards.
void FogOfWarManager::Swap(Unit& unit, UnitFogOfWarData& data, UnitFogOfWarController& replacement)
{
	if (UnitFogOfWarController* current = data.controller.Get())
	{
		current->Detach(unit);
		// At once: a hideable left standing until the end of the frame would still be tested by the eyes.
		platform::core::EngineObject::DestroyNow(current->Object());
	}
	replacement.Attach(unit);
	data.controller = replacement;
}

void FogOfWarManager::TrySetRevealed(Unit& unit)
{
	const auto found = unitsData.find(&unit);
	if (found == unitsData.end())
	{
		platform::core::Log::Error("Unit '" + unit.Object().Name() + "' is not yet spawned!");
		return;
	}
	// Already revealed: returning before Create avoids a controller object that nothing would own.
	if (found->second.hasVision)
	{
		return;
	}
	platform::core::SceneObject& object = platform::core::SceneObject::Create("RevealedUnitController", &unit.Object());
	Swap(unit, found->second, RevealedUnitController::Create(object, *fogConfig));
	found->second.hasVision = true;
}

void FogOfWarManager::TrySetHidden(Unit& unit)
{
	const auto found = unitsData.find(&unit);
	if (found == unitsData.end())
	{
		platform::core::Log::Error("Unit '" + unit.Object().Name() + "' is not yet spawned!");
		return;
	}
	if (!found->second.hasVision)
	{
		return;
	}
	// The argument is evaluated first, so the new hidden controller exists before Swap removes the
	// revealed one.
	Swap(unit, found->second, MakeHidden(unit));
	found->second.hasVision = false;
}

UnitFogOfWarController* FogOfWarManager::ControllerOf(const Unit& unit) const
{
	const auto found = unitsData.find(&unit);
	return found != unitsData.end() ? found->second.controller.Get() : nullptr;
}

// Null for an unknown unit and for a revealed one, whose controller is of the other kind. IsHidden
// therefore reports both as not hidden.
FOW::FogOfWarHideable* FogOfWarManager::HideableOf(const Unit& unit) const
{
	auto* hidden = dynamic_cast<HiddenUnitController*>(ControllerOf(unit));
	return hidden != nullptr ? &hidden->Hideable() : nullptr;
}

bool FogOfWarManager::IsHidden(const Unit& unit) const
{
	const FOW::FogOfWarHideable* hideable = HideableOf(unit);
	return hideable != nullptr && hideable->IsHidden();
}

float FogOfWarManager::VisionCone() const
{
	D::Assert(fogConfig != nullptr, "FogOfWarManager: used before Initialize");
	return fogConfig->VisionCone();
}

float FogOfWarManager::VisionCircle() const
{
	D::Assert(fogConfig != nullptr, "FogOfWarManager: used before Initialize");
	// Uses the radius for a living unit, whatever the state of the observed one.
	return fogConfig->VisionRangeAlive().Circle();
}

bool FogOfWarManager::HasVision(const Unit& unit) const
{
	const auto found = unitsData.find(&unit);
	return found != unitsData.end() && found->second.hasVision;
}

} // namespace Zarnok
