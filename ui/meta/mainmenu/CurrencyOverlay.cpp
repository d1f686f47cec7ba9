/*
 * Connects the bar's three buttons to navigation while the screen is enabled. OnEnable and
 * OnDisable share BindButtons, so what is added is also removed. Both shop buttons open the same
 * premium shop, and without a flow controller a tap does nothing. SetLayout works apart from this,
 * switching only the group object.
 */
#include "ui/meta/mainmenu/CurrencyOverlay.h"

#include "platform/core/DocumentTypes.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/Delegate.h"
#include "platform/ui/Button.h"
#include "ui/framework/GuiScreenType.h"
#include "ui/meta/FlowController.h"

#include <utility>

namespace Zarnok::UI
{

void CurrencyOverlay::RegisterTypes()
{
	static const bool registered = []
	{
		platform::core::DocumentTypes::RegisterComponent<CurrencyOverlay>("CurrencyOverlay", "Zarnok.UI.CurrencyOverlay")
			.Field("interactablesGroup", &CurrencyOverlay::interactablesGroup)
			.Field("settingsButton", &CurrencyOverlay::settingsButton)
			.Field("softShopButton", &CurrencyOverlay::softShopButton)
			.Field("hardShopButton", &CurrencyOverlay::hardShopButton);
		return true;
	}();
	(void)registered;
}

void CurrencyOverlay::OnEnable()
{
	AScreen::OnEnable();
	BindButtons(true);
}

void CurrencyOverlay::OnDisable()
{
	AScreen::OnDisable();
	BindButtons(false);
}

void CurrencyOverlay::BindButtons(bool bind)
{
	using platform::runtime::BindMethod;
	using Listener = platform::ui::UIEvent<>::Listener;
	// One table serves both directions, so a new button added here is bound and unbound together.
	// The listeners are built anew on each call, so removal relies on an equal one matching the
	// one added earlier.
	const std::pair<platform::ui::Button*, Listener> actions[] = {
		{settingsButton.Get(), BindMethod<&CurrencyOverlay::OnClick_GoToSettings>(this)},
		{softShopButton.Get(), BindMethod<&CurrencyOverlay::OnClick_ShopSoft>(this)},
		{hardShopButton.Get(), BindMethod<&CurrencyOverlay::OnClick_ShopHard>(this)}};
	for (const auto& [button, listener] : actions)
	{
		if (button == nullptr)
		{
			// A template may leave a button out; the others are still bound.
			continue;
		}
		// The cast drops RemoveListener's result, because both arms of the conditional must be
		// void.
		bind ? button->OnClick().AddListener(listener) : (void)button->OnClick().RemoveListener(listener);
	}
}

void CurrencyOverlay::OnClick_GoToSettings()
{
	if (flow != nullptr)
	{
		// Shown as a dialog over the current screen, unlike the shop buttons, which go through a
		// navigation call of the controller.
		flow->Show<"MetaSettingsScreen">(GuiScreenType::Dialog);
	}
}

void CurrencyOverlay::OnClick_ShopSoft()
{
	if (flow != nullptr)
	{
		flow->GoToPremiumShop();
	}
}

void CurrencyOverlay::OnClick_ShopHard()
{
	if (flow != nullptr)
	{
		flow->GoToPremiumShop();
	}
}

void CurrencyOverlay::SetLayout(bool interactable)
{
	if (interactablesGroup)
	{
		interactablesGroup->SetActive(interactable);
	}
}

} // namespace Zarnok::UI
