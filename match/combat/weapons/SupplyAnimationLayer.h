#pragma once

#include "libs/utils/Event.h"
#include "match/combat/weapons/AnimationLayer.h"

namespace Zarnok
{

class AidKitSupply;
class UnitWeaponController;

/// The aid kit in the hands: "Healing" while a use runs and neither the trigger is held nor a reload runs; the
/// weapon model is put away when the use starts (the hands' animation states bring it back).
class SupplyAnimationLayer final : public AnimationLayer
{
public:
	void Attach(Unit& unit) override;
	void Detach(Unit& unit) override;

private:
	void OnEffectStart();
	void OnEffectUpdate();
	void OnEffectFinish();

	AidKitSupply* supply = nullptr;
	UnitWeaponController* weaponHost = nullptr;
	Event<>::Handler startHandler;
	Event<>::Handler updateHandler;
	Event<>::Handler finishHandler;
};

} // namespace Zarnok
