#pragma once

#include "platform/core/Handle.h"
#include "ui/meta/AScreen.h"

namespace platform::ui
{
class Button;
}

namespace Zarnok
{
class PlayersManager;
}

namespace Zarnok::UI
{

/// The raid's touch controls on the Overlay layer: its template holds the sticks, the ammunition read-out, the
/// inventory buttons, the squat indicator and a settings button; the overlay itself holds no input logic. While
/// enabled other components resolve it from the root container. Main thread only.
class ControlsOverlay final : public AScreen
{
public:
	/// Set in the template.
	platform::core::Handle<platform::ui::Button> settingsButton;

	/// Development builds: the gameplay settings dialog. Otherwise the leave-raid confirmation, whose yes kills the
	/// local hero.
	void OnClickSettings();

protected:
	/// Asserts that the template set the settings button.
	void Awake() override;
	void OnEnable() override;
	void OnDisable() override;

private:
	platform::core::Handle<PlayersManager> playersManager;
};

} // namespace Zarnok::UI
