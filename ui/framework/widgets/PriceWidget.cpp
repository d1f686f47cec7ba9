/*
 * Switches a price display between three kinds by activating one state object and filling the
 * labels that belong to it. SetStates and SetLabels supply the objects and have to run before
 * Setup, which can be called again with new data. Handles left empty are skipped one by one.
 */
#include "ui/framework/widgets/PriceWidget.h"

#include "platform/core/SceneObject.h"
#include "ui/framework/widgets/GUIIconedLabel.h"

namespace Zarnok::UI
{

void PriceWidget::SetStates(platform::core::SceneObject* ads, platform::core::SceneObject* currency,
                            platform::core::SceneObject* real)
{
	adsState = ads;
	currencyPriceState = currency;
	realPriceState = real;
}

void PriceWidget::SetLabels(GUIIconedLabel* soft, GUIIconedLabel* hard, platform::ui::Text* realPrice)
{
	softIconedLabel = soft;
	hardIconedLabel = hard;
	realPriceText = realPrice;
}

void PriceWidget::Setup(const PriceWidgetData& data)
{
	const auto show = [](const platform::core::Handle<platform::core::SceneObject>& state, bool visible)
	{
		if (state)
		{
			state->SetActive(visible);
		}
	};
	show(adsState, data.priceType == PriceType::Ads);
	show(currencyPriceState, data.priceType == PriceType::Currency);
	show(realPriceState, data.priceType == PriceType::Real);
	if (data.priceType == PriceType::Currency)
	{
		// Both labels start hidden, so a currency absent from the data leaves no amount from an
		// earlier Setup on screen.
		for (const platform::core::Handle<GUIIconedLabel>& label : {softIconedLabel, hardIconedLabel})
		{
			if (label)
			{
				label->Object().SetActive(false);
			}
		}
		for (const CurrencyViewInfo& info : data.CurrencyViewInfos)
		{
			if (!info.currencyType)
			{
				continue;
			}
			// A currency other than soft or hard has no label here; if one currency occurs twice,
			// the later entry overwrites the text.
			GUIIconedLabel* label = *info.currencyType == CurrencyType::Soft   ? softIconedLabel.Get()
			                        : *info.currencyType == CurrencyType::Hard ? hardIconedLabel.Get()
			                                                                   : nullptr;
			if (label == nullptr)
			{
				continue;
			}
			label->Object().SetActive(true);
			label->SetLabelText(info.AmountText);
			// Without a colour the label keeps the one it has.
			if (info.Color)
			{
				label->SetLabelColor(*info.Color);
			}
		}
	}
	else if (data.priceType == PriceType::Real && realPriceText)
	{
		realPriceText->SetText(data.CurrencyViewInfos.empty() ? "" : data.CurrencyViewInfos.front().AmountText);
	}
}

} // namespace Zarnok::UI
