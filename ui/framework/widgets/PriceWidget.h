#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/math/Color.h"
#include "platform/ui/Text.h"
#include "shared_logic/engine/definitions/DefinitionEnums.h"

#include <optional>
#include <string>
#include <vector>

namespace Zarnok::UI
{

class GUIIconedLabel;

enum class PriceType
{
	Real = 0,
	Ads = 1,
	Currency = 2,
};

/// One amount of a price: its currency (none for a real-money price), text and optional colour.
struct CurrencyViewInfo
{
	std::optional<CurrencyType> currencyType;
	std::string AmountText;
	std::optional<platform::math::Color> Color;
};

struct PriceWidgetData
{
	PriceType priceType = PriceType::Currency;
	std::vector<CurrencyViewInfo> CurrencyViewInfos;
};

/// The price of a shop entry: an advert, a real-money text or soft and hard currency amounts, each kind with its
/// own state object.
class PriceWidget final : public platform::core::Component
{
public:
	/// The objects shown per price kind. [Limit: outlive the widget]
	void SetStates(platform::core::SceneObject* ads, platform::core::SceneObject* currency,
	               platform::core::SceneObject* real);
	void SetLabels(GUIIconedLabel* soft, GUIIconedLabel* hard, platform::ui::Text* realPrice);

	void Setup(const PriceWidgetData& data);

private:
	platform::core::Handle<platform::core::SceneObject> adsState;
	platform::core::Handle<platform::core::SceneObject> currencyPriceState;
	platform::core::Handle<platform::core::SceneObject> realPriceState;
	platform::core::Handle<GUIIconedLabel> softIconedLabel;
	platform::core::Handle<GUIIconedLabel> hardIconedLabel;
	platform::core::Handle<platform::ui::Text> realPriceText;
};

} // namespace Zarnok::UI
