/*
 * Keeps a row of pooled entries in step with a list of item states. Fill stores the states and
 * binds each to an entry by allocated id; the pool owns the lookup from id to entry, this class
 * the one from id to state. StateOf, SetSeen and ShowOnly work from the stored copy, so they
 * answer for the last Fill and not for later changes to the inventory.
 */
#include "ui/meta/equipment/EquipmentItemList.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/engine/definitions/ILocalization.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "ui/framework/SpritesDatabase.h"
#include "ui/framework/ZarnokGui.h"
#include "ui/meta/equipment/EquipmentScreenItem.h"
#include "ui/meta/equipment/ScreenItemPool.h"

#include <algorithm>

namespace Zarnok::UI
{

EquipmentItemList::EquipmentItemList(const EquipmentScreenItem& entryTemplate, platform::core::Transform& container)
	: pool(std::make_unique<ScreenItemPool<EquipmentScreenItem>>(entryTemplate, container))
{
	// The handler captures this, which stays valid because the list owns the pool and can be
	// neither copied nor moved.
	pool->onItemClick.AddCallable([this](const std::string& tapped) { onItemClick.Raise(tapped); });
}

// Defined here because deleting the pool needs the complete ScreenItemPool type, which the header
// only forward-declares.
EquipmentItemList::~EquipmentItemList() = default;

std::vector<EquipmentScreenItem*> EquipmentItemList::Fill(std::vector<ItemState> itemStates,
                                                          const ObjectName& objectName)
{
	DependencyInjectionCore::Container& services = DependencyInjectionCore::ContainerHolder::Container();
	const auto defs = services.Resolve<Zarnok::Definitions>();
	const auto gui = services.Resolve<ZarnokGui>();
	const SpritesDatabase* sprites = gui != nullptr ? gui->Sprites() : nullptr;
	// Moved into the member first: the loops below read states, since the parameter no longer
	// holds the list.
	states = std::move(itemStates);
	std::vector<std::string> ids;
	for (const ItemState& state : states)
	{
		ids.push_back(state.AllocatedId);
	}
	// Runs before the loop asks for entries, so ids that left the list give theirs up first. Going
	// from a, b to b, c releases a, and then b and c are requested.
	pool->KeepOnly(ids);
	std::vector<EquipmentScreenItem*> entries;
	for (std::size_t index = 0; index < states.size(); ++index)
	{
		const ItemState& state = states[index];
		EquipmentScreenItem& entry = pool->GetOrCreate(state.AllocatedId, objectName(index, state.AllocatedId));
		const Zarnok::ItemDef* const* def = defs != nullptr ? defs->ItemDefDict.Find(state.DefId) : nullptr;
		// A missing definition or sprite database only costs the icon. The entry still gets its
		// state and its place in the result, which keeps the indexes aligned.
		entry.SetState(state, sprites != nullptr && def != nullptr ? sprites->GetSprite((*def)->IconName) : nullptr);
		entries.push_back(&entry);
	}
	return entries;
}

ItemState EquipmentItemList::StateOf(const std::string& allocatedId) const
{
	const auto found = std::find_if(states.begin(), states.end(),
	                                [&](const ItemState& state) { return state.AllocatedId == allocatedId; });
	return found != states.end() ? *found : ItemState{};
}

EquipmentScreenItem* EquipmentItemList::Item(const std::string& allocatedId) const
{
	return pool->Item(allocatedId);
}

const EquipmentItemList::Entries& EquipmentItemList::Items() const
{
	return pool->Items();
}

void EquipmentItemList::SetSeen(const std::string& allocatedId)
{
	if (EquipmentScreenItem* entry = Item(allocatedId))
	{
		entry->SetSeen();
	}
	// Done even when no live entry was found, and without stopping at the first match. Otherwise
	// StateOf, and any ShowOnly filter on IsNew, would still treat the item as new.
	for (ItemState& state : states)
	{
		if (state.AllocatedId == allocatedId)
		{
			state.IsNew = false;
		}
	}
}

void EquipmentItemList::SelectSingleItem(const std::string& allocatedId) const
{
	pool->SelectSingleItem(allocatedId);
}

std::vector<std::string> EquipmentItemList::ShowOnly(const std::function<bool(const ItemState&)>& keep) const
{
	std::vector<std::string> shown;
	for (const auto& [itemId, entry] : Items())
	{
		// An entry whose id has no stored state is judged on a default ItemState. Each lookup
		// scans the states from the start.
		const bool show = keep(StateOf(itemId));
		entry->Object().SetActive(show);
		if (show)
		{
			shown.push_back(itemId);
		}
	}
	return shown;
}

void EquipmentItemList::SetTitle(platform::ui::Text* title, const std::string& key)
{
	if (title != nullptr)
	{
		const auto loc =
			DependencyInjectionCore::ContainerHolder::Container().Resolve<TavrikLib::Localization::ILocalization>();
		// An empty key skips the localisation and blanks the title.
		title->SetText(loc != nullptr && !key.empty() ? loc->Get(key) : key);
	}
}

} // namespace Zarnok::UI
