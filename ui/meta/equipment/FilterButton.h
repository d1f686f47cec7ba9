#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/math/Color.h"
#include "shared_logic/engine/DefinitionEnums.h"

#include <vector>

namespace platform::ui
{
class Image;
}

namespace Zarnok::UI
{

class NewButton;

/// An item-type filter button of the item lists. Every filter button raises the same class-wide events, so a list
/// listens only while it is enabled.
class FilterButton final : public platform::core::Component
{
public:
	/// Registers the component for templates ("FilterButton": "_unfilter", "_filterEquipable", "_button",
	/// "_selectors", "_icon", "_selectorColor", "ItemType").
	static void RegisterTypes();

	static inline Event<Zarnok::ItemType> OnFilterClickEvent;
	static inline Event<> OnUnfilterClickEvent;
	static inline Event<> OnFilterEquipableClickEvent;

	bool unfilter = false;
	bool filterEquipable = false;
	platform::core::Handle<NewButton> button;
	std::vector<platform::core::Handle<platform::ui::Image>> selectors;
	platform::core::Handle<platform::ui::Image> icon;
	platform::math::Color selectorColor = platform::math::Color::White();
	Zarnok::ItemType itemType{};

	/// Selectors shown and tinted, the icon tinted, when selected; hidden selectors and white otherwise.
	void SetSelected(bool selected);
	bool IsSelected() const { return selected; }

protected:
	void Awake() override;

private:
	void Raise() const;

	bool selected = false;
};

} // namespace Zarnok::UI
