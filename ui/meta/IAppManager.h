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
	/// Switches to the meta scene behind the loading screen.
	virtual void GoToMeta() = 0;
};

} // namespace Zarnok::UI
