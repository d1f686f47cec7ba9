/*
 * Ties a mob's attention mode to the marker queue for as long as the entry is enabled. Enabling
 * looks up the controller and the mob, subscribes and handles the current mode as if it had just
 * changed; disabling undoes this and leaves the queue.
 */
#include "ui/match/markers/AttentionHUDMarkerEntry.h"

#include "match/world/MonsterController.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/Delegate.h"
#include "ui/match/markers/AttentionMarkersController.h"
#include "ui/match/markers/MarkerServices.h"

namespace Zarnok::UI
{

MonsterController* AttentionHUDMarkerEntry::Monster() const
{
	return Object().GetComponent<MonsterController>();
}

void AttentionHUDMarkerEntry::OnEnable()
{
	HUDMarkerEntry::OnEnable();
	controller = ResolveService<AttentionMarkersController>();
	monster = Monster();
	if (MonsterController* mob = monster.Get())
	{
		modeHandler = platform::runtime::BindMethod<&AttentionHUDMarkerEntry::OnAttentionModeChanged>(this);
		mob->onAttentionModeChanged.Add(modeHandler);
		// The event reports changes, so a mob that is already alert has to be queued here. The
		// controller must be resolved by now, or the call does nothing.
		OnAttentionModeChanged(mob->AttentionMode());
	}
}

void AttentionHUDMarkerEntry::OnDisable()
{
	HUDMarkerEntry::OnDisable();
	if (MonsterController* mob = monster.Get())
	{
		mob->onAttentionModeChanged.Remove(modeHandler);
	}
	if (AttentionMarkersController* queue = controller.Get())
	{
		// Leaves the queue whatever the mode, and before the controller handle is cleared.
		queue->DequeueAndDisableMarker(*this);
	}
	monster = nullptr;
	controller = nullptr;
}

void AttentionHUDMarkerEntry::OnAttentionModeChanged(MobAttentionMode mode)
{
	AttentionMarkersController* queue = controller.Get();
	if (queue == nullptr)
	{
		return;
	}
	if (mode == MobAttentionMode::Idle)
	{
		queue->DequeueAndDisableMarker(*this);
	}
	else
	{
		queue->QueueMobMarker(*this);
	}
}

} // namespace Zarnok::UI
