#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Handle.h"
#include "ui/match/markers/HUDMarkerEntry.h"
#include "ui/match/markers/MarkerVisibility.h"

#include <optional>
#include <vector>

namespace Zarnok
{
class GameplaySceneController;
class Unit;
} // namespace Zarnok

namespace Zarnok::UI
{

/// A hero's marker (on the hero unit's object): shown while every registered visibility dependency allows, the
/// unit's vitality (alive) among them from its start; it switches itself off when the match ends. Main thread only.
class HeroHUDMarkerEntry : public HUDMarkerEntry
{
public:
	HeroHUDMarkerEntry();

	/// True when every registered dependency shows (true for none).
	bool Show() const override;
	OlvernLib::UI::MarkerModes Modes() const override { return OlvernLib::UI::MarkerModesWorld; }

	/// Adds dependency unless it is registered already; it must outlive its registration.
	void RegisterVisibilityDependency(const IMarkerVisibilityDependency& dependency);
	void UnregisterVisibilityDependency(const IMarkerVisibilityDependency& dependency);
	/// The unit on the entry's object; nullptr when none.
	Unit* GetUnit() const;

protected:
	/// The registration, then the match-end subscription.
	void OnEnable() override;
	void OnDisable() override;
	void Start() override;
	void OnDestroy() override;

private:
	void OnMatchEnd(bool extracted);

	std::vector<const IMarkerVisibilityDependency*> visibilityDependencies;
	std::optional<VitalityMarkerVisibility> vitalityVisibility;
	platform::core::Handle<GameplaySceneController> scene;
	Event<bool>::Handler matchEndHandler;
};

/// The local player's hero.
class LocalHeroHUDMarkerEntry final : public HeroHUDMarkerEntry
{
};

/// Another player's hero or a bot: also hidden while the local player cannot see it.
class OtherHeroHUDMarkerEntry final : public HeroHUDMarkerEntry
{
protected:
	void Start() override;
	void OnDestroy() override;

private:
	std::optional<UnitMarkerVisibility> unitVisibility;
};

} // namespace Zarnok::UI
