#pragma once

#include "platform/core/Handle.h"
#include "ui/meta/AScreen.h"
#include "ui/meta/ICurrencyLayout.h"

namespace platform::core
{
class SceneObject;
}

namespace platform::ui
{
class Button;
}

namespace Zarnok::UI
{

/// The top bar of the meta screens on the Overlay layer: the settings button and the two buttons of the premium
/// shop, which sit in the group of optional controls (on in the main menu, off in matchmaking). Main thread only.
class CurrencyOverlay final : public AScreen, public ICurrencyLayout
{
public:
	/// Registers the component for screen templates ("CurrencyOverlay"). Once per process.
	static void RegisterTypes();

	/// Holds the optional controls.
	platform::core::Handle<platform::core::SceneObject> interactablesGroup;
	platform::core::Handle<platform::ui::Button> settingsButton;
	platform::core::Handle<platform::ui::Button> softShopButton;
	platform::core::Handle<platform::ui::Button> hardShopButton;

	/// Shows the settings dialog; the current state stays.
	void OnClick_GoToSettings();
	void OnClick_ShopSoft();
	void OnClick_ShopHard();
	/// Activates or deactivates the optional controls.
	void SetLayout(bool interactable) override;

protected:
	void OnEnable() override;
	void OnDisable() override;

private:
	void BindButtons(bool bind);
};

} // namespace Zarnok::UI
