/*
 * Mirrors a toggle in the map's selected and deselected looks and reports when it is switched on,
 * listening only while enabled.
 */
#include "ui/meta/mainmenu/MatchmakingMapWidget.h"

#include "platform/core/SceneObject.h"
#include "platform/runtime/Delegate.h"
#include "platform/ui/Toggle.h"

namespace Zarnok::UI
{
namespace
{

void SetShown(const platform::core::Handle<platform::core::SceneObject>& group, bool shown)
{
	if (group)
	{
		group->SetActive(shown);
	}
}

} // namespace

void MatchmakingMapWidget::SetSelectionState(bool isSelected)
{
	SetShown(selectedGroup, isSelected);
	SetShown(deselectedGroup, !isSelected);
}

void MatchmakingMapWidget::SetLockerState(bool isLocked)
{
	SetShown(lockerGroup, isLocked);
}

void MatchmakingMapWidget::OnToggleChanged(bool isOn)
{
	SetSelectionState(isOn);
	// Switching off changes only the looks, so moving from one map to another reports just the
	// newly chosen one.
	if (isOn)
	{
		onSelected.Raise(this);
	}
}

void MatchmakingMapWidget::OnEnable()
{
	if (toggle)
	{
		// Changes made while disabled did not reach the listener, so the looks are first matched
		// to the toggle.
		SetSelectionState(toggle->IsOn());
		toggle->OnValueChanged().AddListener(
			platform::runtime::BindMethod<&MatchmakingMapWidget::OnToggleChanged>(this));
	}
}

void MatchmakingMapWidget::OnDisable()
{
	if (toggle)
	{
		toggle->OnValueChanged().RemoveListener(
			platform::runtime::BindMethod<&MatchmakingMapWidget::OnToggleChanged>(this));
	}
}

} // namespace Zarnok::UI
