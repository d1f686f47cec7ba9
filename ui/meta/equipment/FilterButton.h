#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/math/Color.h"
#include "shared_logic/engine/definitions/DefinitionEnums.h"

#include <vector>

namespace platform::ui
{
class Image;
}

namespace Zarnok::UI
{

class NewButton;

/// A filter button of the item lists over one kind of type (item types, weapon module types): shows every entry,
/// the usable ones, or those of its type. Every button of a kind raises the same class-wide events, so a list
/// listens only while it is enabled.
template <class Type>
class TypeFilterButton final : public platform::core::Component
{
public:
	/// Registers the component for templates under name ("_unfilter", "_filterEquipable", "_button",
	/// "_selectors", "_icon", "_selectorColor", "ItemType").
	static void RegisterTypes(const char* name, const char* qualifiedName);

	static inline Event<Type> OnFilterClickEvent;
	static inline Event<> OnUnfilterClickEvent;
	static inline Event<> OnFilterEquipableClickEvent;

	bool unfilter = false;
	bool filterEquipable = false;
	platform::core::Handle<NewButton> button;
	std::vector<platform::core::Handle<platform::ui::Image>> selectors;
	platform::core::Handle<platform::ui::Image> icon;
	platform::math::Color selectorColor = platform::math::Color::White();
	Type itemType{};

	/// Selectors shown and tinted, the icon tinted, when selected; hidden selectors and white otherwise.
	void SetSelected(bool selected);
	bool IsSelected() const { return selected; }

protected:
	void Awake() override;

private:
	void Raise() const;

	bool selected = false;
};

/// The item-type filters of the equipment and craft lists.
using FilterButton = TypeFilterButton<Zarnok::ItemType>;
/// The module-type filters of the weapon-module list.
using FilterButtonWeaponModule = TypeFilterButton<Zarnok::WeaponModuleType>;

extern template class TypeFilterButton<Zarnok::ItemType>;
extern template class TypeFilterButton<Zarnok::WeaponModuleType>;

} // namespace Zarnok::UI
