/*
 * Decides whether a hero's marker shows by asking a list of registered dependencies. Start builds
 * a dependency inside an optional member and registers its address, and OnDestroy takes that
 * address out again. The match-end subscription instead follows enabling and disabling, so it can
 * be made and dropped several times in the entry's life.
 */
#include "ui/match/markers/HeroHUDMarkerEntry.h"

#include "match/world/GameplaySceneController.h"
#include "match/world/Unit.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/Delegate.h"
#include "ui/match/markers/MarkerServices.h"

#include <algorithm>

namespace Zarnok::UI
{

HeroHUDMarkerEntry::HeroHUDMarkerEntry()
{
	visibilityDependencies.reserve(3);
}

bool HeroHUDMarkerEntry::Show() const
{
	// For another hero that is alive but out of sight the answers are true and false, so the
	// marker hides.
	return std::all_of(visibilityDependencies.begin(), visibilityDependencies.end(),
	                   [](const IMarkerVisibilityDependency* dependency) { return dependency->ShowMarker(); });
}

void HeroHUDMarkerEntry::RegisterVisibilityDependency(const IMarkerVisibilityDependency& dependency)
{
	// Compared by address: registering the same object twice keeps one element, so a single
	// removal is enough.
	if (std::find(visibilityDependencies.begin(), visibilityDependencies.end(), &dependency) ==
	    visibilityDependencies.end())
	{
		visibilityDependencies.push_back(&dependency);
	}
}

void HeroHUDMarkerEntry::UnregisterVisibilityDependency(const IMarkerVisibilityDependency& dependency)
{
	std::erase(visibilityDependencies, &dependency);
}

Unit* HeroHUDMarkerEntry::GetUnit() const
{
	return Object().GetComponent<Unit>();
}

void HeroHUDMarkerEntry::OnEnable()
{
	HUDMarkerEntry::OnEnable();
	scene = ResolveService<GameplaySceneController>();
	if (GameplaySceneController* controller = scene.Get())
	{
		matchEndHandler = platform::runtime::BindMethod<&HeroHUDMarkerEntry::OnMatchEnd>(this);
		controller->OnMatchEnd.Add(matchEndHandler);
	}
}

void HeroHUDMarkerEntry::OnDisable()
{
	HUDMarkerEntry::OnDisable();
	if (GameplaySceneController* controller = scene.Get())
	{
		controller->OnMatchEnd.Remove(matchEndHandler);
	}
	scene = nullptr;
}

void HeroHUDMarkerEntry::Start()
{
	const Unit* unit = GetUnit();
	// The optional delays construction until the unit can be looked up, and the object's address
	// stays fixed while it is registered. A missing unit is passed on as null vitality.
	vitalityVisibility.emplace(unit != nullptr ? unit->Vitality() : nullptr);
	RegisterVisibilityDependency(*vitalityVisibility);
}

void HeroHUDMarkerEntry::OnDestroy()
{
	if (vitalityVisibility)
	{
		UnregisterVisibilityDependency(*vitalityVisibility);
	}
}

void HeroHUDMarkerEntry::OnMatchEnd(bool /*extracted*/)
{
	SetEnabled(false);
}

void OtherHeroHUDMarkerEntry::Start()
{
	HeroHUDMarkerEntry::Start();
	unitVisibility.emplace(GetUnit());
	RegisterVisibilityDependency(*unitVisibility);
}

void OtherHeroHUDMarkerEntry::OnDestroy()
{
	// The base removes only its own vitality dependency, so the one added by this class is removed
	// here.
	HeroHUDMarkerEntry::OnDestroy();
	if (unitVisibility)
	{
		UnregisterVisibilityDependency(*unitVisibility);
	}
}

} // namespace Zarnok::UI
