#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/EventInterfaces.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Zarnok::UI
{

/// An equipment slot on the main menu: an empty or a filled layout, the item's icon and name, the slot's type.
class EquipmentSlotDisplay final : public platform::core::Component, public platform::ui::IPointerClickHandler
{
public:
	Event<EquipmentSlotDisplay&> onClick;

	/// [Limit: the objects outlive the display]
	void SetLayouts(std::vector<platform::core::SceneObject*> empty, std::vector<platform::core::SceneObject*> filled);
	void SetParts(platform::ui::Image* icon, platform::ui::Text* name, platform::ui::Text* slot);

	/// Shows the empty layout and hides the filled one when isEmpty, the reverse otherwise.
	void SetState(bool isEmpty);
	void SetIcon(std::shared_ptr<const platform::ui::Sprite> sprite);
	void SetName(std::string_view text);
	void SetSlotType(std::string_view text);
	void OnPointerClick(platform::ui::PointerEventData& eventData) override;

private:
	std::vector<platform::core::SceneObject*> emptyLayoutObjects;
	std::vector<platform::core::SceneObject*> filledLayoutObjects;
	platform::core::Handle<platform::ui::Image> iconImage;
	platform::core::Handle<platform::ui::Text> nameText;
	platform::core::Handle<platform::ui::Text> slotText;
};

} // namespace Zarnok::UI
