#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <string>

namespace platform::ui
{
class Button;
class Image;
class Text;
} // namespace platform::ui

namespace Zarnok
{
struct PremiumItemDef;
}

namespace Zarnok::UI
{

/// One card of the premium shop: icon, name, the number of items its product grants, a price text and a button
/// that reports the item's id.
class PremiumShopScreenItem final : public platform::core::Component
{
public:
	platform::core::Handle<platform::ui::Text> _name;
	/// May be unset: the card then shows no quantity.
	platform::core::Handle<platform::ui::Text> _desc;
	platform::core::Handle<platform::ui::Text> _price;
	platform::core::Handle<platform::ui::Image> _image;
	platform::core::Handle<platform::ui::Button> _button;

	/// (premium item id) on a tap.
	Event<std::string> OnClick;

	/// Shows def (kept: it must outlive the card) with price as given; a card set up again keeps one tap handler.
	void Init(const Zarnok::PremiumItemDef& def, const std::string& price);
	void Click();
	const Zarnok::PremiumItemDef* Def() const { return def; }

private:
	const Zarnok::PremiumItemDef* def = nullptr;
};

} // namespace Zarnok::UI
