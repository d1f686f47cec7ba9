/*
 * Keeps storages in a fixed array indexed by id and moves items between their slots by swapping
 * slot values. A transfer is first rehearsed on copies by the same routine that later changes the
 * real slots, so a refusal part-way leaves the table as it was. AllItemsPairs only plans slot
 * lists, which the caller passes on to a transfer. The digest walks the table in array order,
 * which makes equal contents give equal text.
 */
#include "match/world/storage/StorageTable.h"

#include "libs/utils/D.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

namespace Zarnok
{

namespace
{

bool SlotsExist(std::span<const uint8_t> slots, const Storage& storage)
{
	for (const uint8_t slot : slots)
	{
		if (slot >= storage.itemIndexes.size())
		{
			return false;
		}
	}
	return true;
}

/// Runs the positions on `from` and `to` (the same vector when the storages are one); false at the first position
/// that would move nothing.
bool Move(std::vector<int32_t>& from, std::span<const uint8_t> fromSlots, std::vector<int32_t>& to,
          std::span<const uint8_t> toSlots, const std::function<void(size_t position)>& onMoved)
{
	// Each position works on the slots as the earlier ones left them, so order matters. With slots
	// [7, -1, -1] in one storage, the positions 0 to 1 and 1 to 2 carry item 7 on to slot 2; the
	// second would be refused if it ran first.
	for (size_t i = 0; i < fromSlots.size(); ++i)
	{
		const int32_t moved = from[fromSlots[i]];
		const int32_t back = to[toSlots[i]];
		// Positions already run stay run when this returns false, which is why an unchecked
		// transfer must go to copies.
		if (moved == StorageTable::EmptySlot && back == StorageTable::EmptySlot)
		{
			return false;
		}
		from[fromSlots[i]] = back;
		to[toSlots[i]] = moved;
		if (onMoved)
		{
			onMoved(i);
		}
	}
	return true;
}

} // namespace

int32_t StorageTable::AllocateClientId()
{
	// The last id handed out is 255; the check comes before the increment, so a failed assertion
	// leaves the counter unchanged.
	D::Assert(lastClientId + 1 < FirstAuthorityId, "StorageTable: client storage ids exhausted");
	return ++lastClientId;
}

Storage& StorageTable::Create(int32_t id, int32_t slots, int32_t loadCapacity)
{
	D::Assert(slots >= 0 && slots <= MaxSlots, "StorageTable: invalid slot count " + std::to_string(slots));
	return Create(id, std::vector<int32_t>(static_cast<size_t>(slots), EmptySlot), loadCapacity);
}

Storage& StorageTable::Create(int32_t id, std::vector<int32_t> itemIndexes, int32_t loadCapacity)
{
	D::Assert(id >= 0 && id < MaxStorages, "StorageTable: invalid storage id " + std::to_string(id));
	D::Assert(itemIndexes.size() <= MaxSlots, "StorageTable: too many slots for storage " + std::to_string(id));
	// The array never moves its elements, so pointers from Find survive the creation of storages
	// under other ids. Creating under the same id destroys the previous storage and its slots.
	return storages[static_cast<size_t>(id)].emplace(Storage{id, loadCapacity, std::move(itemIndexes)});
}

bool StorageTable::TryResize(int32_t id, int32_t slots, int32_t loadCapacity)
{
	Storage* storage = Find(id);
	if (storage == nullptr || slots < 0 || slots > MaxSlots)
	{
		return false;
	}
	std::vector<int32_t>& items = storage->itemIndexes;
	// The start is capped at the current size, so growing checks an empty range. With items in
	// slots 0 and 4 of six, shrinking to five slots passes and shrinking to four is refused.
	if (std::any_of(items.begin() + std::min<ptrdiff_t>(slots, std::ssize(items)), items.end(),
	                [](int32_t item) { return item != EmptySlot; }))
	{
		return false;
	}
	items.resize(static_cast<size_t>(slots), EmptySlot);
	storage->loadCapacity = loadCapacity;
	return true;
}

Storage* StorageTable::Find(int32_t id)
{
	// Casting const away is sound because this overload is called on a non-const table.
	return const_cast<Storage*>(std::as_const(*this).Find(id));
}

const Storage* StorageTable::Find(int32_t id) const
{
	if (id < 0 || id >= MaxStorages || !storages[static_cast<size_t>(id)].has_value())
	{
		return nullptr;
	}
	return &*storages[static_cast<size_t>(id)];
}

std::vector<const Storage*> StorageTable::All() const
{
	std::vector<const Storage*> all;
	for (const std::optional<Storage>& storage : storages)
	{
		if (storage.has_value())
		{
			all.push_back(&*storage);
		}
	}
	return all;
}

bool StorageTable::IsValidTransfer(int32_t fromId, std::span<const uint8_t> fromSlots, int32_t toId,
                                   std::span<const uint8_t> toSlots) const
{
	const Storage* from = Find(fromId);
	const Storage* to = Find(toId);
	if (from == nullptr || to == nullptr || fromSlots.size() != toSlots.size() || !SlotsExist(fromSlots, *from) ||
	    !SlotsExist(toSlots, *to))
	{
		return false;
	}
	std::vector<int32_t> fromCopy = from->itemIndexes;
	// One copy must play both roles here: with two, a slot filled by an early position would still
	// look empty to a later one.
	if (fromId == toId)
	{
		return Move(fromCopy, fromSlots, fromCopy, toSlots, {});
	}
	std::vector<int32_t> toCopy = to->itemIndexes;
	return Move(fromCopy, fromSlots, toCopy, toSlots, {});
}

bool StorageTable::TryApplyTransfer(int32_t fromId, std::span<const uint8_t> fromSlots, int32_t toId,
                                    std::span<const uint8_t> toSlots, const SlotChanged& onChanged)
{
	if (!IsValidTransfer(fromId, fromSlots, toId, toSlots))
	{
		return false;
	}
	const auto report = [&](size_t position)
	{
		if (onChanged)
		{
			onChanged(fromId, fromSlots[position]);
			onChanged(toId, toSlots[position]);
		}
	};
	// The result needs no check, since the same moves have just succeeded on copies. The callback
	// runs between positions and sees the transfer half done, so it must not resize or replace
	// either storage.
	Move(Find(fromId)->itemIndexes, fromSlots, Find(toId)->itemIndexes, toSlots, report);
	return true;
}

std::optional<StorageTable::SlotPairs> StorageTable::AllItemsPairs(int32_t fromId, int32_t toId) const
{
	const Storage* from = Find(fromId);
	const Storage* to = Find(toId);
	if (from == nullptr || to == nullptr)
	{
		return std::nullopt;
	}
	SlotPairs pairs;
	size_t target = 0;
	for (size_t source = 0; source < from->itemIndexes.size(); ++source)
	{
		if (from->itemIndexes[source] == EmptySlot)
		{
			continue;
		}
		// The target index never goes back, so a chosen slot is not offered twice.
		while (target < to->itemIndexes.size() && to->itemIndexes[target] != EmptySlot)
		{
			++target;
		}
		// A full target ends the plan and leaves the remaining items unpaired: from [5, -1, 7] to
		// [-1, 3] gives the single pair 0 to 0, and item 7 stays.
		if (target == to->itemIndexes.size())
		{
			break;
		}
		pairs.from.push_back(static_cast<uint8_t>(source));
		pairs.to.push_back(static_cast<uint8_t>(target));
		++target;
	}
	return pairs;
}

std::string StorageTable::Digest() const
{
	uint64_t hash = 14695981039346656037ull;
	const auto add = [&hash](int32_t value)
	{
		// Shifting an unsigned value takes the low byte first on any machine, so byte order cannot
		// change the digest.
		const auto bits = static_cast<uint32_t>(value);
		for (int shift = 0; shift < 32; shift += 8)
		{
			hash = (hash ^ ((bits >> shift) & 0xffu)) * 1099511628211ull;
		}
	};
	for (const Storage* storage : All())
	{
		add(storage->id);
		add(static_cast<int32_t>(storage->itemIndexes.size()));
		std::ranges::for_each(storage->itemIndexes, add);
	}
	// Sixteen digits and the terminating zero.
	char text[17];
	std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(hash));
	return text;
}

} // namespace Zarnok
