#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace platform::core
{
class SceneObject;
}

namespace platform::ui
{
class Toggle;
}

namespace Zarnok::UI
{

/// One map of the matchmaking screen: a toggle (the screen's toggles share one group) with a lock marker and
/// selected and deselected looks, each an object shown or hidden. Main thread.
class MatchmakingMapWidget final : public platform::core::Component
{
public:
	platform::core::Handle<platform::ui::Toggle> toggle;
	platform::core::Handle<platform::core::SceneObject> lockerGroup;
	platform::core::Handle<platform::core::SceneObject> selectedGroup;
	platform::core::Handle<platform::core::SceneObject> deselectedGroup;
	/// Raised when the toggle is switched on.
	Event<MatchmakingMapWidget*> onSelected;

	platform::ui::Toggle* Toggle() const { return toggle.Get(); }

	void SetSelectionState(bool isSelected);
	void SetLockerState(bool isLocked);
	void OnToggleChanged(bool isOn);

protected:
	void OnEnable() override;
	void OnDisable() override;
};

} // namespace Zarnok::UI
