#pragma once

#include "libs/utils/Event.h"
#include "platform/core/SceneObject.h"
#include "ui/framework/CopyFonts.h"
#include "ui/framework/toolkit/ChildComponentPool.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Zarnok::UI
{

/// The entries of an item list by id, taken from a pool of copies of one entry T under the list's container:
/// entries are hidden and reused, never destroyed, and keep their place among the container's children. Every
/// entry's tap (T::onItemClick) reaches onItemClick, wired once when the entry is first handed out. Main thread.
template <class T>
class ScreenItemPool
{
public:
	/// [Limit: the template and the container outlive the pool]
	ScreenItemPool(const T& entryTemplate, platform::core::Transform& container)
		: entryTemplate(&entryTemplate)
		, pool(std::make_unique<OlvernLib::UI::ChildComponentPool<T>>(entryTemplate, container))
	{
	}
	ScreenItemPool(const ScreenItemPool&) = delete;
	ScreenItemPool& operator=(const ScreenItemPool&) = delete;

	/// (id) of the entry tapped.
	Event<const std::string&> onItemClick;

	/// Returns to the pool every entry whose id is not among ids.
	void KeepOnly(const std::vector<std::string>& ids)
	{
		std::erase_if(items,
		              [&](const std::pair<std::string, T*>& entry)
		              {
						  if (std::find(ids.begin(), ids.end(), entry.first) != ids.end())
						  {
							  return false;
						  }
						  pool->ReturnObjectToPool(*entry.second, {});
						  return true;
					  });
	}
	/// The entry of the id, taken from the pool (and named objectName) when there is none yet.
	T& GetOrCreate(const std::string& id, const std::string& objectName)
	{
		if (T* existing = Item(id))
		{
			return *existing;
		}
		T& entry = pool->GetObject();
		CopyFonts(entryTemplate->Object(), entry.Object());
		if (std::find(wired.begin(), wired.end(), &entry) == wired.end())
		{
			entry.onItemClick.AddCallable([this](const std::string& tapped) { onItemClick.Raise(tapped); });
			wired.push_back(&entry);
		}
		entry.Object().SetName(objectName);
		items.emplace_back(id, &entry);
		return entry;
	}
	/// The live entry of the id; null when none.
	T* Item(const std::string& id) const
	{
		const auto found = std::find_if(items.begin(), items.end(), [&](const auto& entry) { return entry.first == id; });
		return found != items.end() ? found->second : nullptr;
	}
	/// Entries in the order they were first made.
	const std::vector<std::pair<std::string, T*>>& Items() const { return items; }
	/// Only the entry of the id shows its selection (none for an id without entry).
	void SelectSingleItem(const std::string& id) const
	{
		for (const auto& [entryId, entry] : items)
		{
			entry->SetSelected(entryId == id);
		}
	}

private:
	const T* entryTemplate;
	std::unique_ptr<OlvernLib::UI::ChildComponentPool<T>> pool;
	std::vector<std::pair<std::string, T*>> items;
	std::vector<T*> wired;
};

} // namespace Zarnok::UI
