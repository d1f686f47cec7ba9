/*
 * Shows one craftable item as a list entry and reports taps on it. SetState keeps a copy of the
 * item state and pushes it into whichever widgets the template has bound. OnPointerClick later
 * reads the id from that same copy, so a state has to be set before a tap can name a recipe.
 * Selection is kept apart from the state, in the enabled flag of the frame image.
 */
#include "ui/meta/equipment/CraftScreenRecipe.h"

#include "platform/core/DocumentTypes.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/engine/definitions/ILocalization.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"

namespace Zarnok::UI
{

void CraftScreenRecipe::RegisterTypes()
{
	// The static local runs the lambda once, however often RegisterTypes is called, so the
	// component is registered a single time.
	static const bool registered = []
	{
		platform::core::DocumentTypes::RegisterComponent<CraftScreenRecipe>("CraftScreenRecipe",
		                                                                    "Zarnok.UI.CraftScreenRecipe")
			.Field("_canNotCraft", &CraftScreenRecipe::canNotCraft)
			.Field("_icon", &CraftScreenRecipe::icon)
			.Field("_isNew", &CraftScreenRecipe::isNew)
			.Field("_name", &CraftScreenRecipe::name)
			.Field("_selector", &CraftScreenRecipe::selector);
		return true;
	}();
	(void)registered;
}

void CraftScreenRecipe::SetState(const ItemState& value, std::shared_ptr<const platform::ui::Sprite> sprite)
{
	state = value;
	if (platform::ui::Image* image = icon.Get())
	{
		image->SetSprite(std::move(sprite));
	}
	if (platform::core::SceneObject* marker = isNew.Get())
	{
		marker->SetActive(state.IsNew);
	}
	if (platform::core::SceneObject* look = canNotCraft.Get())
	{
		// This object is the "cannot craft" look, so the flag is inverted: a craftable recipe
		// switches it off.
		look->SetActive(!state.IsCraftable);
	}
	DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
	const auto defs = container.Resolve<Zarnok::Definitions>();
	const auto loc = container.Resolve<TavrikLib::Localization::ILocalization>();
	// The recipe is named after the item it crafts, as everywhere else the item is shown.
	const Zarnok::ItemDef* const* item = defs != nullptr ? defs->ItemDefDict.Find(state.DefId) : nullptr;
	// If the definition is not found, the text keeps what it showed before.
	if (item != nullptr && name.Get() != nullptr)
	{
		name->SetText(loc != nullptr ? loc->Get((*item)->NameLocKey) : (*item)->NameLocKey);
	}
}

void CraftScreenRecipe::SetSelected(bool selected)
{
	if (platform::ui::Image* frame = selector.Get())
	{
		frame->SetEnabled(selected);
	}
}

bool CraftScreenRecipe::IsSelected() const
{
	const platform::ui::Image* frame = selector.Get();
	// No separate flag is stored, so an entry without a frame reads as unselected even after
	// SetSelected(true).
	return frame != nullptr && frame->Enabled();
}

void CraftScreenRecipe::OnPointerClick(platform::ui::PointerEventData& /*eventData*/)
{
	onItemClick.Raise(state.AllocatedId);
}

} // namespace Zarnok::UI
