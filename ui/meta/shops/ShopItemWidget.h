#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "ui/meta/shops/ShopItemWidgetData.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

namespace platform::ui
{
class Button;
class Image;
class Sprite;
class Text;
} // namespace platform::ui

namespace Zarnok::UI
{

class PriceWidget;

/// The common part of a shop list entry: name, icon, price and the tap on the whole card. The price labels are an
/// icon image with a text child each (template fields); the widget puts a price widget over them when it wakes.
class ShopItemWidget : public platform::core::Component
{
public:
	platform::core::Handle<platform::ui::Button> _WidgetButton;
	platform::core::Handle<platform::ui::Text> _NameText;
	platform::core::Handle<platform::ui::Image> _IconImage;
	/// The soft and hard price labels: an icon image whose first Text child shows the amount.
	platform::core::Handle<platform::ui::Image> _SoftPrice;
	platform::core::Handle<platform::ui::Image> _HardPrice;

	/// The record last shown; null before the first Setup.
	const ShopItemWidgetData* Data() const { return data.get(); }
	PriceWidget* Price() const { return priceWidget.Get(); }

	/// The currency icons of the two price labels (the shop's sprites; null leaves the icon as it is).
	void SetCurrencyIcons(std::shared_ptr<const platform::ui::Sprite> soft,
	                      std::shared_ptr<const platform::ui::Sprite> hard);

protected:
	void Awake() override;
	/// Keeps data, writes name, icon and price and makes the card's tap run its action (only that one).
	void SetupCommon(std::shared_ptr<const ShopItemWidgetData> shown);
	/// Writes each text into its label; labels the template leaves unset are skipped.
	static void WriteLabels(
		std::initializer_list<std::pair<platform::core::Handle<platform::ui::Text>*, const std::string*>> labels);

private:
	void EnsurePrice();

	std::shared_ptr<const ShopItemWidgetData> data;
	platform::core::Handle<PriceWidget> priceWidget;
};

} // namespace Zarnok::UI
