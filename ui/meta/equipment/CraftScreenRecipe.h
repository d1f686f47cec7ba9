#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/EventInterfaces.h"
#include "ui/meta/ItemState.h"

#include <memory>
#include <string>

namespace platform::ui
{
class Image;
class Sprite;
class Text;
} // namespace platform::ui

namespace Zarnok::UI
{

/// One recipe of the craft list: the crafted item's icon and name, the look of a recipe that cannot be
/// crafted now and a selection frame; a tap raises onItemClick with the recipe id.
class CraftScreenRecipe final : public platform::core::Component, public platform::ui::IPointerClickHandler
{
public:
	/// Registers the component for templates ("CraftScreenRecipe": "_canNotCraft", "_icon", "_isNew", "_name",
	/// "_selector").
	static void RegisterTypes();

	platform::core::Handle<platform::core::SceneObject> canNotCraft;
	platform::core::Handle<platform::ui::Image> icon;
	platform::core::Handle<platform::core::SceneObject> isNew;
	platform::core::Handle<platform::ui::Text> name;
	platform::core::Handle<platform::ui::Image> selector;

	Event<const std::string&> onItemClick;

	const ItemState& State() const { return state; }
	void SetState(const ItemState& value, std::shared_ptr<const platform::ui::Sprite> sprite);
	void SetSelected(bool selected);
	bool IsSelected() const;

	void OnPointerClick(platform::ui::PointerEventData& eventData) override;

private:
	ItemState state;
};

} // namespace Zarnok::UI
