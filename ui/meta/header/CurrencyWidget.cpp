/*
 * Resolves the currency module in Awake, then follows its change event between OnEnable and
 * OnDisable. One handler serves both the event and the first display.
 */
#include "ui/meta/header/CurrencyWidget.h"

#include "platform/runtime/Delegate.h"
#include "platform/ui/Text.h"
#include "shared_logic/modules/CurrencyModule.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"

#include <string>

namespace Zarnok::UI
{

using platform::runtime::BindMethod;

void CurrencyWidget::OnCurrencyChanged(Zarnok::CurrencyType currencyType, int32_t amount)
{
	// The event covers every currency, so the type filter keeps another currency's total out of
	// this label.
	if (currencyType == type && valueText)
	{
		valueText->SetText(std::to_string(amount));
	}
}

void CurrencyWidget::Awake()
{
	currency =
		DependencyInjectionCore::ContainerHolder::Container().Resolve<TavrikLib::SharedLogic::Modules::CurrencyModule>();
}

void CurrencyWidget::OnEnable()
{
	if (currency == nullptr)
	{
		return;
	}
	currency->OnCurrencyChanged.Subscribe(BindMethod<&CurrencyWidget::OnCurrencyChanged>(this));
	// Changes made while the widget was disabled were not heard, so the current count is read on
	// each enable.
	OnCurrencyChanged(type, currency->GetCurrencyCount(type));
}

void CurrencyWidget::OnDisable()
{
	if (currency != nullptr)
	{
		currency->OnCurrencyChanged.Unsubscribe(BindMethod<&CurrencyWidget::OnCurrencyChanged>(this));
	}
}

} // namespace Zarnok::UI
