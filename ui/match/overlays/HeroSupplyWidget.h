#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace Zarnok
{
class AidKitSupply;
class PlayersManager;
class Unit;
} // namespace Zarnok

namespace Zarnok::UI
{

/// The base of the HUD's aid-kit widgets: follows the local hero while enabled, holding its aid kit and hearing the
/// kit's effect start, finish and update. Main thread only.
class HeroSupplyWidget : public platform::core::Component
{
public:
	virtual void RefreshView() = 0;
	void OnHeroAssigned(Unit* unit);
	void OnHeroUnassigned();

protected:
	void Awake() override;
	void OnEnable() override;
	void OnDisable() override;
	/// Once per frame of a running use; the view again by default.
	virtual void OnEffectUpdate() { RefreshView(); }

	AidKitSupply* Supply() const { return supply.Get(); }
	PlayersManager* Players() const { return players.Get(); }

private:
	void OnEffectChanged() { RefreshView(); }
	void OnEffectTick() { OnEffectUpdate(); }

	platform::core::Handle<PlayersManager> players;
	platform::core::Handle<Unit> hero;
	platform::core::Handle<AidKitSupply> supply;
	Event<Unit*>::Handler assignedHandler;
	Event<>::Handler unassignedHandler;
};

} // namespace Zarnok::UI
