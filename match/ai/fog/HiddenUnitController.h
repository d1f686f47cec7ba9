#pragma once

#include "match/ai/fog/UnitFogOfWarController.h"
#include "match/world/IUnitFogOfWar.h"

namespace FOW
{
class FogOfWarHideable;
}

namespace Zarnok
{

class UnitRenderController;

/// The controller of a unit the local player may not see: a hideable of the unit's hit radius whose state fades
/// the unit's model. Built with its hideable and render controller on its own object; the unit holds it as its
/// fog-of-war side while it is not the revealed unit.
class HiddenUnitController final : public UnitFogOfWarController, public IUnitFogOfWar
{
public:
	/// Adds the hideable and the render controller to object and the controller last.
	static HiddenUnitController& Create(platform::core::SceneObject& object);

	void Attach(Unit& unit) override;
	void Detach(Unit& unit) override;
	/// True while an eye reaches the unit: its HUD marker shows only then.
	bool ShowMarker() const;
	FOW::FogOfWarHideable& Hideable() const { return *hideable; }

	bool IsHidden() const override;
	void SetHideableEnabled(bool enabled) override;
	void OnHiddenStateChanges(bool isHidden) override;
	void SwitchOffOnceSeen() override { switchOffOnceSeen = true; }

protected:
	/// Switched off here, not in the hideable's event: that comes while the fog world walks its hideables.
	void Update() override;

private:
	FOW::FogOfWarHideable* hideable = nullptr;
	UnitRenderController* renderController = nullptr;
	bool switchOffOnceSeen = false;
};

} // namespace Zarnok
