#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "shared_logic/engine/definitions/DefinitionEnums.h"
#include "ui/meta/ItemState.h"

#include <memory>

namespace platform::core
{
class SceneObject;
}

namespace platform::ui
{
class Button;
class Image;
class Text;
} // namespace platform::ui

namespace TavrikLib::Localization
{
class ILocalization;
}

namespace Zarnok
{
class Definitions;
}

namespace Zarnok::UI
{

class SpritesDatabase;

/// One equipment slot of the main menu: the equipped item's icon and name, or the empty view; a tap
/// raises OnSlotClickEvent with the slot's item type. Main thread only.
class MainMenuSlot final : public platform::core::Component
{
public:
	/// Registers the component for screen templates ("MainMenuSlot"). Once per process.
	static void RegisterTypes();

	/// The equipment type the slot shows.
	Zarnok::ItemType itemType = Zarnok::ItemType::RangeWeapon;
	platform::core::Handle<platform::ui::Button> button;
	platform::core::Handle<platform::ui::Image> icon;
	platform::core::Handle<platform::ui::Text> nameText;
	/// Shown while the slot is empty, hidden while it shows an item.
	platform::core::Handle<platform::core::SceneObject> emptyView;
	/// Shown while the slot is selected.
	platform::core::Handle<platform::core::SceneObject> selectedView;

	Event<Zarnok::ItemType> OnSlotClickEvent;

	/// Takes the definitions, localisation and sprites from the root container once; a missing one stays empty.
	void Resolve();
	void SetEmpty();
	/// The item's icon (by its definition's IconName) and localised name.
	void SetItem(const ItemState& state);
	void SetSelected(bool selected);

	bool IsEmpty() const { return empty; }
	/// The definition id shown; empty while the slot is empty.
	const std::string& ShownDefId() const { return shownDefId; }

protected:
	void OnEnable() override;
	void OnDisable() override;

private:
	void OnClick();
	void ShowEmptyView(bool show);

	std::shared_ptr<Zarnok::Definitions> defs;
	std::shared_ptr<TavrikLib::Localization::ILocalization> loc;
	const SpritesDatabase* sprites = nullptr;
	bool resolved = false;
	bool empty = true;
	std::string shownDefId;
};

} // namespace Zarnok::UI
