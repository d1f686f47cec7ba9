#pragma once

namespace Zarnok
{

/// What the player control uses of the unit's melee host.
class IPlayerMeleeHost
{
public:
	virtual ~IPlayerMeleeHost() = default;
	/// Starts an attack; the host keeps its own cooldown.
	virtual void Attack() = 0;
	/// Within the swing time of the last attack; false without a melee weapon.
	virtual bool IsAttacking() const = 0;
	/// The melee arc in degrees and its reach; 0 without a melee weapon.
	virtual float Angle() const = 0;
	virtual float Range() const = 0;
};

/// What the player control uses of the unit's supplies.
class IPlayerSupplyUser
{
public:
	virtual ~IPlayerSupplyUser() = default;
	/// Uses the aid kit when it may be used; otherwise nothing.
	virtual void TryUse() = 0;
};

/// The match overlays the map action switches between: the map overlay and the on-screen controls.
class IMapOverlayFlow
{
public:
	virtual ~IMapOverlayFlow() = default;
	/// The map overlay is the top screen of its layer and no dialog is open.
	virtual bool IsMapOverlayOnTop() const = 0;
	/// Shows the map overlay and hides (keeps) the controls overlay, or the other way round.
	virtual void ShowMap(bool show) = 0;
};

} // namespace Zarnok
