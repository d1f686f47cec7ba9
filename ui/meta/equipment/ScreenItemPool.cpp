/*
 * Keeps a list of ids paired with entries borrowed from a pool. A refresh calls KeepOnly to give
 * back the entries whose id is gone, then GetOrCreate for each wanted id, which finds the live
 * entry or takes one from the pool. Lookup and selection see live entries only.
 */
#include "ui/meta/equipment/ScreenItemPool.h"

#include "platform/core/SceneObject.h"
#include "ui/framework/toolkit/ChildComponentPool.h"
#include "ui/meta/equipment/CopyFonts.h"
#include "ui/meta/equipment/EquipmentScreenItem.h"

#include <algorithm>

namespace Zarnok::UI
{

ScreenItemPool::ScreenItemPool(const EquipmentScreenItem& entryTemplate, platform::core::Transform& container)
	: entryTemplate(&entryTemplate)
	, pool(std::make_unique<OlvernLib::UI::ChildComponentPool<EquipmentScreenItem>>(entryTemplate, container))
{
}

ScreenItemPool::~ScreenItemPool() = default;

void ScreenItemPool::KeepOnly(const std::vector<std::string>& ids)
{
	std::erase_if(items,
	              [&](const std::pair<std::string, EquipmentScreenItem*>& entry)
	              {
					  if (std::find(ids.begin(), ids.end(), entry.first) != ids.end())
					  {
						  return false;
					  }
					  // The entry returns to the pool inside the predicate, just before its pair
					  // is erased, so the list never keeps a returned entry.
					  pool->ReturnObjectToPool(*entry.second, {});
					  return true;
				  });
}

EquipmentScreenItem& ScreenItemPool::GetOrCreate(const std::string& allocatedId, const std::string& objectName)
{
	if (EquipmentScreenItem* existing = Item(allocatedId))
	{
		// A live entry keeps its name; objectName is used only for one newly taken from the pool.
		return *existing;
	}
	EquipmentScreenItem& entry = pool->GetObject();
	CopyFonts(entryTemplate->Object(), entry.Object());
	// A pooled entry can come back under another id. Without this check it would be subscribed
	// again, and one tap would be raised twice.
	if (std::find(wired.begin(), wired.end(), &entry) == wired.end())
	{
		entry.onItemClick.AddCallable([this](const std::string& tapped) { onItemClick.Raise(tapped); });
		wired.push_back(&entry);
	}
	entry.Object().SetName(objectName);
	items.emplace_back(allocatedId, &entry);
	return entry;
}

EquipmentScreenItem* ScreenItemPool::Item(const std::string& allocatedId) const
{
	const auto found =
		std::find_if(items.begin(), items.end(), [&](const auto& entry) { return entry.first == allocatedId; });
	return found != items.end() ? found->second : nullptr;
}

void ScreenItemPool::SelectSingleItem(const std::string& allocatedId) const
{
	for (const auto& [entryId, entry] : items)
	{
		entry->SetSelected(entryId == allocatedId);
	}
}

} // namespace Zarnok::UI
