/*
 * Shows one slot as either empty or holding an item, and passes taps on as an event carrying the
 * slot's type. Resolve fetches what SetItem needs to turn a definition id into an icon and a name.
 * SetItem calls it too, so filling a slot does not depend on the screen having prepared it. Both
 * setters go through ShowEmptyView, which keeps the icon and the empty view opposite.
 */
#include "ui/meta/mainmenu/MainMenuSlot.h"

#include "platform/core/DocumentTypes.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/Delegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/engine/definitions/ILocalization.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "ui/framework/SpritesDatabase.h"
#include "ui/framework/ZarnokGui.h"

#include <string>

namespace Zarnok::UI
{

void MainMenuSlot::RegisterTypes()
{
	static const bool registered = []
	{
		platform::core::DocumentTypes::RegisterComponent<MainMenuSlot>("MainMenuSlot", "Zarnok.UI.MainMenuSlot")
			.Field("itemType", &MainMenuSlot::itemType)
			.Field("button", &MainMenuSlot::button)
			.Field("icon", &MainMenuSlot::icon)
			.Field("nameText", &MainMenuSlot::nameText)
			.Field("emptyView", &MainMenuSlot::emptyView)
			.Field("selectedView", &MainMenuSlot::selectedView);
		return true;
	}();
	(void)registered;
}

void MainMenuSlot::Resolve()
{
	if (resolved)
	{
		return;
	}
	DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
	defs = container.Resolve<Zarnok::Definitions>();
	loc = container.Resolve<TavrikLib::Localization::ILocalization>();
	if (const std::shared_ptr<ZarnokGui> gui = container.Resolve<ZarnokGui>())
	{
		sprites = gui->Sprites();
	}
	// Set even when something was not found, so a missing service is not looked up again.
	resolved = true;
}

void MainMenuSlot::OnEnable()
{
	if (button)
	{
		button->OnClick().AddListener(platform::runtime::BindMethod<&MainMenuSlot::OnClick>(this));
	}
}

void MainMenuSlot::OnDisable()
{
	if (button)
	{
		button->OnClick().RemoveListener(platform::runtime::BindMethod<&MainMenuSlot::OnClick>(this));
	}
}

void MainMenuSlot::OnClick()
{
	OnSlotClickEvent.Raise(itemType);
}

void MainMenuSlot::SetEmpty()
{
	// The icon keeps its old sprite and is merely hidden; SetItem replaces the sprite when it
	// shows the icon again.
	empty = true;
	shownDefId.clear();
	ShowEmptyView(true);
	if (nameText)
	{
		nameText->SetText("");
	}
}

void MainMenuSlot::SetItem(const ItemState& state)
{
	Resolve();
	empty = false;
	shownDefId = state.DefId;
	ShowEmptyView(false);
	// Find returns a pointer to the stored pointer, hence the double dereference below. It is null
	// for an unknown id.
	const Zarnok::ItemDef* const* item = defs != nullptr ? defs->ItemDefDict.Find(state.DefId) : nullptr;
	if (icon)
	{
		// An unknown item gets a null sprite, so the previous item's icon does not linger.
		icon->SetSprite(item != nullptr && sprites != nullptr ? sprites->GetSprite((*item)->IconName) : nullptr);
	}
	if (nameText)
	{
		// An unknown item uses its definition id as the key, and without localisation the key
		// itself is shown.
		const std::string key = item != nullptr ? (*item)->NameLocKey : state.DefId;
		nameText->SetText(loc != nullptr ? loc->Get(key) : key);
	}
}

void MainMenuSlot::SetSelected(bool selected)
{
	if (selectedView)
	{
		selectedView->SetActive(selected);
	}
}

void MainMenuSlot::ShowEmptyView(bool show)
{
	if (emptyView)
	{
		emptyView->SetActive(show);
	}
	if (icon)
	{
		icon->Object().SetActive(!show);
	}
}

} // namespace Zarnok::UI
