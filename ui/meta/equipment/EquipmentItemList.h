#pragma once

#include "libs/utils/Event.h"
#include "ui/meta/ItemState.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform::core
{
class Transform;
}

namespace platform::ui
{
class Text;
}

namespace Zarnok::UI
{

class EquipmentScreenItem;
template <class T>
class ScreenItemPool;

/// The entries of an equipment list with the item state each one draws: pooled copies of one entry under the
/// list's container, found by allocated id, filtered by state. Every entry's tap reaches onItemClick. Main thread.
class EquipmentItemList
{
public:
	using Entries = std::vector<std::pair<std::string, EquipmentScreenItem*>>;
	using ObjectName = std::function<std::string(std::size_t index, const std::string& allocatedId)>;

	/// [Limit: the template and the container outlive the list]
	EquipmentItemList(const EquipmentScreenItem& entryTemplate, platform::core::Transform& container);
	~EquipmentItemList();
	EquipmentItemList(const EquipmentItemList&) = delete;
	EquipmentItemList& operator=(const EquipmentItemList&) = delete;

	/// (allocated id) of the entry tapped.
	Event<const std::string&> onItemClick;

	/// One entry per state, in order, drawn with the state and its item's icon (named objectName); the entries of
	/// other ids go back to the pool. The entries, index-aligned with the states.
	std::vector<EquipmentScreenItem*> Fill(std::vector<ItemState> itemStates, const ObjectName& objectName);
	/// The states of the last Fill, in list order.
	const std::vector<ItemState>& States() const { return states; }
	/// The state with the id from the last Fill; an empty state when none.
	ItemState StateOf(const std::string& allocatedId) const;
	/// The live entry of the id; null when none.
	EquipmentScreenItem* Item(const std::string& allocatedId) const;
	/// Entries in the order they were first made.
	const Entries& Items() const;
	/// Hides the entry's new marker and clears its state's new flag.
	void SetSeen(const std::string& allocatedId);
	/// Only the entry of the id shows its selection.
	void SelectSingleItem(const std::string& allocatedId) const;
	/// Shows exactly the entries whose state keep accepts; their ids, in list order.
	std::vector<std::string> ShowOnly(const std::function<bool(const ItemState&)>& keep) const;

	/// The localised text of key in title (the key itself without a localisation; nothing without a title).
	static void SetTitle(platform::ui::Text* title, const std::string& key);

private:
	std::unique_ptr<ScreenItemPool<EquipmentScreenItem>> pool;
	std::vector<ItemState> states;
};

} // namespace Zarnok::UI
