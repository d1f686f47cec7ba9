/*
 * Fills the parts that shop cards share and binds the tap. A derived Setup calls SetupCommon,
 * which makes sure the price widget exists, keeps the record, writes name, icon and price, and
 * rewires the button. The derived class then writes its own texts. Name, icon, price images and
 * button are optional, and unset ones are skipped.
 */
#include "ui/meta/shops/ShopItemWidget.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/framework/widgets/GUIIconedLabel.h"
#include "ui/framework/widgets/PriceWidget.h"

#include <utility>

namespace Zarnok::UI
{
namespace
{

GUIIconedLabel* IconedLabelOver(platform::ui::Image* icon)
{
	if (icon == nullptr)
	{
		return nullptr;
	}
	platform::core::SceneObject& object = icon->Object();
	auto* label = object.GetComponent<GUIIconedLabel>();
	// Parts are assigned only to a label added here; one already on the object keeps its own
	// setup.
	if (label == nullptr)
	{
		label = &object.AddComponent<GUIIconedLabel>();
		label->SetParts(icon, object.GetComponentInChildren<platform::ui::Text>(true));
	}
	return label;
}

} // namespace

void ShopItemWidget::Awake()
{
	EnsurePrice();
}

void ShopItemWidget::EnsurePrice()
{
	// Runs from both Awake and SetupCommon, so a card filled before it wakes already has its price
	// widget. This test keeps a second one from being added.
	if (priceWidget)
	{
		return;
	}
	priceWidget = &Object().AddComponent<PriceWidget>();
	priceWidget->SetLabels(IconedLabelOver(_SoftPrice.Get()), IconedLabelOver(_HardPrice.Get()), nullptr);
}

void ShopItemWidget::SetCurrencyIcons(std::shared_ptr<const platform::ui::Sprite> soft,
                                      std::shared_ptr<const platform::ui::Sprite> hard)
{
	if (soft != nullptr && _SoftPrice)
	{
		_SoftPrice->SetSprite(std::move(soft));
	}
	if (hard != nullptr && _HardPrice)
	{
		_HardPrice->SetSprite(std::move(hard));
	}
}

void ShopItemWidget::SetupCommon(std::shared_ptr<const ShopItemWidgetData> shown)
{
	EnsurePrice();
	data = std::move(shown);
	if (_NameText)
	{
		_NameText->SetText(data->Name);
	}
	if (_IconImage)
	{
		_IconImage->SetSprite(data->IconSprite);
	}
	priceWidget->Setup(data->PriceWidgetData);
	if (_WidgetButton)
	{
		// A card can be set up again with another record, so old listeners go first; otherwise one
		// tap would also run the previous record's action. This clears listeners added elsewhere
		// too. A record without an action leaves the tap doing nothing.
		_WidgetButton->OnClick().RemoveAllListeners();
		if (data->WidgetClickAction)
		{
			_WidgetButton->OnClick().AddListener(
				platform::ui::UIEvent<>::Listener::FromCallable([action = data->WidgetClickAction] { action(); }));
		}
	}
}

// Takes pointers to the handles and strings, which need to stay valid only for the duration of the
// call.
void ShopItemWidget::WriteLabels(
	std::initializer_list<std::pair<platform::core::Handle<platform::ui::Text>*, const std::string*>> labels)
{
	for (const auto& [label, text] : labels)
	{
		if (*label)
		{
			(*label)->SetText(*text);
		}
	}
}

} // namespace Zarnok::UI
