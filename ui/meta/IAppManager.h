#pragma once

namespace Zarnok::UI
{

/// What the screens ask of the scene switcher.
class IAppManager
{
public:
	virtual ~IAppManager() = default;
	/// True while the active scene is a match.
	virtual bool IsInBattle() const = 0;
	/// True in a match whose raid has ended for this player (extracted or dead).
	virtual bool IsRaidOver() const = 0;
	/// Switches to the meta scene behind the loading screen.
	virtual void GoToMeta() = 0;
	/// The player leaves the running match: the hero dies, the raid's result is registered, then the meta scene
	/// loads. Outside a match it only loads the meta scene.
	virtual void LeaveRaid() = 0;
};

} // namespace Zarnok::UI
