#pragma once

#include "libs/utils/Event.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform::core
{
class Transform;
}

namespace OlvernLib::UI
{
template <class T>
class ChildComponentPool;
}

namespace Zarnok::UI
{

class EquipmentScreenItem;

/// The entries of an item list by allocated id, taken from a pool of copies of one entry under the list's
/// container: entries are hidden and reused, never destroyed, and keep their place among the container's children.
/// Every entry's tap reaches onItemClick, wired once when the entry is first handed out. Main thread.
class ScreenItemPool
{
public:
	/// [Limit: the template and the container outlive the pool]
	ScreenItemPool(const EquipmentScreenItem& entryTemplate, platform::core::Transform& container);
	~ScreenItemPool();
	ScreenItemPool(const ScreenItemPool&) = delete;
	ScreenItemPool& operator=(const ScreenItemPool&) = delete;

	/// (allocated id) of the entry tapped.
	Event<const std::string&> onItemClick;

	/// Returns to the pool every entry whose id is not among ids.
	void KeepOnly(const std::vector<std::string>& ids);
	/// The entry of the id, taken from the pool (and named objectName) when there is none yet.
	EquipmentScreenItem& GetOrCreate(const std::string& allocatedId, const std::string& objectName);
	/// The live entry of the id; null when none.
	EquipmentScreenItem* Item(const std::string& allocatedId) const;
	/// Entries in the order they were first made.
	const std::vector<std::pair<std::string, EquipmentScreenItem*>>& Items() const { return items; }
	/// Only the entry of the id shows its selection (none for an id without entry).
	void SelectSingleItem(const std::string& allocatedId) const;

private:
	const EquipmentScreenItem* entryTemplate;
	std::unique_ptr<OlvernLib::UI::ChildComponentPool<EquipmentScreenItem>> pool;
	std::vector<std::pair<std::string, EquipmentScreenItem*>> items;
	std::vector<EquipmentScreenItem*> wired;
};

} // namespace Zarnok::UI
