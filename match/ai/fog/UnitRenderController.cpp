/*
 * Turns the hidden state of a fog hideable into the rendered state of a unit's model. Bind
 * subscribes to the hideable's event for later changes, while Update compares model handles to
 * catch a model that was swapped or came late.
 */
#include "match/ai/fog/UnitRenderController.h"

#include "match/ai/fog/FogOfWarHideable.h"
#include "match/world/Unit.h"
#include "match/world/UnitMeshController.h"
#include "platform/core/SceneObject.h"

namespace Zarnok
{

void UnitRenderController::Bind(Unit& bound)
{
	Unsubscribe();
	unit = bound;
	if (FOW::FogOfWarHideable* own = GetComponent<FOW::FogOfWarHideable>())
	{
		hideable = own;
		stateHandler = own->onStateChanged.AddCallable([this](bool isHidden) { OnHiddenStateChanges(isHidden); });
		// The subscription covers later changes only, so the state held right now is applied by
		// hand.
		OnHiddenStateChanges(own->IsHidden());
	}
}

void UnitRenderController::Unbind(Unit& /*bound*/)
{
	// The outgoing controller leaves the model rendered.
	OnHiddenStateChanges(false);
	// The unit handle is cleared last, because the call above still needs it to reach the model.
	Unsubscribe();
	unit = nullptr;
}

void UnitRenderController::OnHiddenStateChanges(bool isHidden)
{
	const Unit* bound = unit.Get();
	if (bound == nullptr || bound->Visuals == nullptr)
	{
		return;
	}
	// Recorded even when the model has no mesh controller, so Update does not try again every
	// frame.
	appliedVisuals = *bound->Visuals;
	if (UnitMeshController* mesh = bound->Visuals->GetComponent<UnitMeshController>())
	{
		mesh->SetIsRendered(!isHidden);
	}
}

void UnitRenderController::Update()
{
	const Unit* bound = unit.Get();
	const FOW::FogOfWarHideable* own = hideable.Get();
	if (bound != nullptr && own != nullptr && bound->Visuals != nullptr && appliedVisuals.Get() != bound->Visuals)
	{
		OnHiddenStateChanges(own->IsHidden());
	}
}

void UnitRenderController::Unsubscribe()
{
	if (FOW::FogOfWarHideable* own = hideable.Get())
	{
		own->onStateChanged.Remove(stateHandler);
	}
	hideable = nullptr;
	stateHandler = {};
}

void UnitRenderController::OnDestroy()
{
	Unsubscribe();
}

} // namespace Zarnok
