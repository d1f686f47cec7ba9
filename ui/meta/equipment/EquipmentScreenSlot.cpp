/*
 * Switches the widgets of one slot between an occupied and an empty look. Resolve attaches the
 * button listener, so taps raise no event before it has run. SetItem and SetEmpty work on the same
 * icon, name, background and empty marker and each has to undo what the other did, while
 * CurrentItemAllocatedId follows them. SetActive and SetSelected touch other widgets and combine
 * with either look. A widget handle that resolves to null just skips its part.
 */
#include "ui/meta/equipment/EquipmentScreenSlot.h"

#include "platform/core/DocumentTypes.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/Enum.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/engine/definitions/ILocalization.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "ui/framework/SpritesDatabase.h"
#include "ui/framework/ZarnokGui.h"
#include "ui/meta/NewButton.h"

namespace Zarnok::UI
{

void EquipmentScreenSlot::RegisterTypes()
{
	static const bool registered = []
	{
		platform::core::DocumentTypes::RegisterComponent<EquipmentScreenSlot>("EquipmentScreenSlot",
		                                                                      "Zarnok.UI.EquipmentScreenSlot")
			.Field("ItemType", &EquipmentScreenSlot::itemType)
			.Field("_canvasGroup", &EquipmentScreenSlot::canvasGroup)
			.Field("_slotIcon", &EquipmentScreenSlot::slotIcon)
			.Field("_slotType", &EquipmentScreenSlot::slotType)
			.Field("_itemName", &EquipmentScreenSlot::itemName)
			.Field("_emptySlot", &EquipmentScreenSlot::emptySlot)
			.Field("_nameBG", &EquipmentScreenSlot::nameBG)
			.Field("_button", &EquipmentScreenSlot::button)
			.Field("_selectors", &EquipmentScreenSlot::selectors);
		return true;
	}();
	(void)registered;
}

void EquipmentScreenSlot::Resolve()
{
	const auto loc = DependencyInjectionCore::ContainerHolder::Container().Resolve<TavrikLib::Localization::ILocalization>();
	// The enum name serves as the localisation key, and as the visible text when no localisation
	// service is registered.
	const std::string key = platform::runtime::EnumToString(itemType);
	if (platform::ui::Text* text = slotType.Get())
	{
		text->SetText(loc != nullptr ? loc->Get(key) : key);
	}
	// The label is rewritten on each call, but the listener is added once; a second one would
	// raise the event twice per tap.
	if (!resolved && button.Get() != nullptr)
	{
		// The callable captures this and reads itemType at the time of the tap, so listeners get
		// the field's current value.
		button->OnClick().AddListener(
			platform::runtime::Delegate<void()>::FromCallable([this] { OnSlotClickEvent.Raise(itemType); }));
	}
	resolved = true;
}

void EquipmentScreenSlot::SetItem(const ItemState& state)
{
	DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
	const auto defs = container.Resolve<Zarnok::Definitions>();
	// Find yields a pointer to the stored definition pointer, hence the double dereference below;
	// null means the id is unknown.
	const Zarnok::ItemDef* const* def = defs != nullptr ? defs->ItemDefDict.Find(state.DefId) : nullptr;
	if (def == nullptr)
	{
		platform::core::Log::Error("no def with id: " + state.DefId);
	}
	else
	{
		if (platform::ui::Image* icon = slotIcon.Get())
		{
			const auto gui = container.Resolve<ZarnokGui>();
			const SpritesDatabase* sprites = gui != nullptr ? gui->Sprites() : nullptr;
			icon->SetSprite(sprites != nullptr ? sprites->GetSprite((*def)->IconName) : nullptr);
			// SetEmpty deactivates the icon's object, so setting a sprite alone would not bring it
			// back.
			icon->Object().SetActive(true);
		}
		if (platform::ui::Text* text = itemName.Get())
		{
			const auto loc = container.Resolve<TavrikLib::Localization::ILocalization>();
			text->SetText(loc != nullptr ? loc->Get((*def)->NameLocKey) : (*def)->NameLocKey);
		}
	}
	// Reached for an unknown definition too: the slot then counts as holding this id, although its
	// icon and name were not updated.
	CurrentItemAllocatedId = state.AllocatedId;
	if (platform::core::SceneObject* empty = emptySlot.Get())
	{
		empty->SetActive(false);
	}
	if (platform::ui::Image* background = nameBG.Get())
	{
		background->SetEnabled(true);
	}
}

void EquipmentScreenSlot::SetEmpty()
{
	// Cleared to no value rather than to an empty string, so an empty slot can be told apart from
	// any id.
	CurrentItemAllocatedId.reset();
	if (platform::core::SceneObject* empty = emptySlot.Get())
	{
		empty->SetActive(true);
	}
	if (platform::ui::Image* icon = slotIcon.Get())
	{
		// The old sprite stays assigned but hidden until SetItem replaces it and activates the
		// object again.
		icon->Object().SetActive(false);
	}
	if (platform::ui::Text* text = itemName.Get())
	{
		text->SetText("");
	}
	if (platform::ui::Image* background = nameBG.Get())
	{
		background->SetEnabled(false);
	}
}

void EquipmentScreenSlot::SetActive(bool active)
{
	if (platform::ui::CanvasGroup* group = canvasGroup.Get())
	{
		group->SetAlpha(active ? 1.0f : 0.5f);
		group->SetInteractable(active);
		group->SetBlocksRaycasts(active);
	}
}

void EquipmentScreenSlot::SetSelected(bool selected)
{
	for (const platform::core::Handle<platform::ui::Image>& frame : selectors)
	{
		if (frame.Get() != nullptr)
		{
			frame->SetEnabled(selected);
		}
	}
}

// Read from the frames themselves, not from a stored flag: one enabled frame is enough. A slot
// without any resolved frame reports false even after SetSelected(true).
bool EquipmentScreenSlot::IsSelected() const
{
	for (const platform::core::Handle<platform::ui::Image>& frame : selectors)
	{
		if (frame.Get() != nullptr && frame->Enabled())
		{
			return true;
		}
	}
	return false;
}

} // namespace Zarnok::UI
