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

/// One entry of an item list: icon, name, the equipped and new markers and a selection frame; a tap raises
/// onItemClick with the entry's allocated id.
class EquipmentScreenItem final : public platform::core::Component, public platform::ui::IPointerClickHandler
{
public:
	/// Registers the component for templates ("EquipmentScreenItem": "_icon", "_bg", "_isEquiped", "_isNew",
	/// "_name", "_selector").
	static void RegisterTypes();

	platform::core::Handle<platform::ui::Image> icon;
	platform::core::Handle<platform::ui::Image> bg;
	platform::core::Handle<platform::core::SceneObject> isEquiped;
	platform::core::Handle<platform::core::SceneObject> isNew;
	platform::core::Handle<platform::ui::Text> name;
	platform::core::Handle<platform::ui::Image> selector;

	Event<const std::string&> onItemClick;

	const ItemState& State() const { return state; }
	/// Stores the state and shows it: icon, localised name, the two markers.
	void SetState(const ItemState& value, std::shared_ptr<const platform::ui::Sprite> sprite);
	/// Hides the new-item marker.
	void SetSeen();
	void SetSelected(bool selected);
	bool IsSelected() const;

	void OnPointerClick(platform::ui::PointerEventData& eventData) override;

private:
	ItemState state;
};

} // namespace Zarnok::UI
