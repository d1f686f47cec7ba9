#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "shared_logic/modules/EquipmentRecords.h"

#include <string>
#include <vector>

namespace platform::ui
{
class Button;
class Image;
class Text;
} // namespace platform::ui

namespace Zarnok::UI
{

/// One equipment slot of an offer card: the item's name (or the slot's name when the offer brings none) and icon.
struct MercSlotView
{
	TavrikLib::SharedLogic::Modules::SlotType type = TavrikLib::SharedLogic::Modules::SlotType::RangeWeapon;
	platform::core::Handle<platform::ui::Text> nameText;
	platform::core::Handle<platform::ui::Image> iconImage;
};

/// A mercenary offer card: portrait and name of the personality, the four equipment slots, the price (in the
/// error colour when the player cannot pay) and the buy and reroll buttons.
class MercOfferWidget final : public platform::core::Component
{
public:
	platform::core::Handle<platform::core::SceneObject> groupAvailable;
	platform::core::Handle<platform::core::SceneObject> groupEmpty;
	platform::core::Handle<platform::ui::Image> portraitImage;
	platform::core::Handle<platform::ui::Text> nameText;
	platform::core::Handle<platform::ui::Text> priceText;
	platform::core::Handle<platform::ui::Button> buyButton;
	platform::core::Handle<platform::ui::Button> rerollButton;
	std::vector<MercSlotView> displaysConfigs;

	Event<MercOfferWidget*> onClickBuy;
	Event<MercOfferWidget*> onClickReroll;

	/// Throws std::runtime_error naming the offer or personality when the definitions lack it.
	void SetContent(const std::string& offerDefId, const std::string& personalityId);
	/// The empty group without an offer, the offer's group otherwise.
	void SetState(bool isEmpty);

protected:
	void OnEnable() override;
	void OnDisable() override;

private:
	void ClickBuy() { onClickBuy.Raise(this); }
	void ClickReroll() { onClickReroll.Raise(this); }
};

} // namespace Zarnok::UI
