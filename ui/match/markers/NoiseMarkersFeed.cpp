/*
 * Mirrors the noise manager's records onto marker entries, matched by record id. Each Update first
 * releases slots whose record or entry is gone, then takes or refreshes one slot per record, so
 * objects freed in the first pass can be reused in the second. Slots move between active and idle,
 * and their objects are switched on and off rather than rebuilt.
 */
#include "ui/match/markers/NoiseMarkersFeed.h"

#include "match/ai/noise/NoiseManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "ui/match/markers/NoiseHUDMarkerEntry.h"

#include <algorithm>

namespace Zarnok::UI
{

std::vector<NoiseHUDMarkerEntry*> NoiseMarkersFeed::ActiveEntries() const
{
	std::vector<NoiseHUDMarkerEntry*> entries;
	for (const Slot& slot : active)
	{
		if (NoiseHUDMarkerEntry* entry = slot.entry.Get())
		{
			entries.push_back(entry);
		}
	}
	return entries;
}

void NoiseMarkersFeed::Update()
{
	const NoiseManager* manager = noise.Get();
	static const std::vector<NoiseMarker> none;
	// Without a manager the list is empty, so the first loop releases every slot.
	const std::vector<NoiseMarker>& records = manager != nullptr ? manager->Markers() : none;
	for (auto slot = active.begin(); slot != active.end();)
	{
		const bool live =
			slot->entry && std::any_of(records.begin(), records.end(),
		                               [&](const NoiseMarker& record) { return record.id == slot->recordId; });
		if (live)
		{
			++slot;
			continue;
		}
		Release(*slot);
		slot = active.erase(slot);
	}
	for (const NoiseMarker& record : records)
	{
		const auto found = std::find_if(active.begin(), active.end(),
		                                [&record](const Slot& slot) { return slot.recordId == record.id; });
		const bool fresh = found == active.end();
		// The entry can be dereferenced: the first loop dropped slots whose entry had died, and
		// Take supplies a live one.
		NoiseHUDMarkerEntry& entry = *(fresh ? Take(record.id) : *found).entry;
		// A noise merged into the record restarted it.
		if (fresh || record.lifetime < entry.Lifetime())
		{
			// An entry at 2 seconds whose record is back at 0.1 restarts from 0.
			entry.ResetLifetime();
		}
		entry.noiseType = record.noiseType;
		entry.Lifespan = record.lifespan;
		entry.scaleFactor = record.scaleFactor;
		entry.GetTransform().SetPosition(record.position);
		// An expired entry is only hidden. Its slot stays active until the record goes, so the
		// record gets no second entry, and a restart shows it again.
		entry.Object().SetActive(entry.Lifetime() < entry.Lifespan);
	}
}

// The returned reference holds only until active next changes.
NoiseMarkersFeed::Slot& NoiseMarkersFeed::Take(std::uint32_t recordId)
{
	// Removes slots with destroyed entries first, so the one taken from the back is usable.
	std::erase_if(idle, [](const Slot& slot) { return !slot.entry; });
	Slot slot;
	if (!idle.empty())
	{
		slot = std::move(idle.back());
		idle.pop_back();
	}
	else
	{
		platform::core::SceneObject& object = platform::core::SceneObject::Create("NoiseMarker", &Object());
		slot.entry = object.AddComponent<NoiseHUDMarkerEntry>();
		// Added once per object; the handler travels with the slot, so reuse adds no second one.
		slot.expiredHandler = slot.entry->onLifetimeExpired.AddCallable([](NoiseHUDMarkerEntry& expired)
		                                                                { expired.Object().SetActive(false); });
	}
	slot.recordId = recordId;
	active.push_back(std::move(slot));
	return active.back();
}

// Leaves the slot moved-from or dead, so the caller must erase it from active.
void NoiseMarkersFeed::Release(Slot& slot)
{
	if (NoiseHUDMarkerEntry* entry = slot.entry.Get())
	{
		entry->Object().SetActive(false);
		idle.push_back(std::move(slot));
	}
}

void NoiseMarkersFeed::OnDestroy()
{
	active.clear();
	idle.clear();
}

} // namespace Zarnok::UI
