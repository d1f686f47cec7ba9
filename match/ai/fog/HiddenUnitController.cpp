/*
 * Ties a unit's model and marker to the state of one hideable. Create puts the three components on
 * one object and links them, which has to happen before Attach, since the other methods use those
 * pointers unchecked.
 */
#include "match/ai/fog/HiddenUnitController.h"

#include "match/ai/fog/FogOfWarHideable.h"
#include "match/ai/fog/UnitRenderController.h"
#include "match/world/Unit.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

namespace Zarnok
{

HiddenUnitController& HiddenUnitController::Create(platform::core::SceneObject& object)
{
	FOW::FogOfWarHideable& hideable = object.AddComponent<FOW::FogOfWarHideable>();
	UnitRenderController& render = object.AddComponent<UnitRenderController>();
	HiddenUnitController& controller = object.AddComponent<HiddenUnitController>();
	controller.hideable = &hideable;
	controller.renderController = &render;
	return controller;
}

void HiddenUnitController::Attach(Unit& unit)
{
	renderController->Bind(unit);
	// With no hit box, or one that is not a capsule, the hideable keeps the radius it already has.
	if (const auto* capsule = dynamic_cast<const platform::physics::CapsuleCollider*>(unit.HitBox()))
	{
		hideable->SetRadius(capsule->Radius());
	}
}

void HiddenUnitController::Detach(Unit& unit)
{
	renderController->Unbind(unit);
}

bool HiddenUnitController::ShowMarker() const
{
	return !hideable->IsHidden();
}

bool HiddenUnitController::IsHidden() const
{
	return hideable->IsHidden();
}

void HiddenUnitController::SetHideableEnabled(bool enabled)
{
	hideable->SetEnabled(enabled);
}

void HiddenUnitController::OnHiddenStateChanges(bool isHidden)
{
	renderController->OnHiddenStateChanges(isHidden);
}

void HiddenUnitController::Update()
{
	// The flag is not reset, so a hideable enabled again later is switched off once more when an
	// update finds it visible.
	if (switchOffOnceSeen && hideable->Enabled() && !hideable->IsHidden())
	{
		hideable->SetEnabled(false);
	}
}

} // namespace Zarnok
