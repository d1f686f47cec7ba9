/*
 * Hands out ids made of a slot index and a serial, and turns them back into pointers only while
 * both still match. An id kept after its object is gone thus resolves to nullptr, even once its
 * slot holds another object.
 */
#include "platform/core/internal/ObjectTable.h"

#include <vector>

namespace platform::core::internal
{
namespace
{

struct Slot
{
	EngineObject* Object = nullptr;
	std::uint64_t Serial = 0;
};

struct Table
{
	std::vector<Slot> Slots;
	std::vector<std::uint32_t> FreeSlots;
	std::uint64_t LastSerial = 0;
	std::size_t Live = 0;
};

Table& TheTable()
{
	static Table table;
	return table;
}

} // namespace

ObjectId ObjectTable::Register(EngineObject& object)
{
	Table& table = TheTable();
	std::uint32_t index = 0;
	if (table.FreeSlots.empty())
	{
		index = static_cast<std::uint32_t>(table.Slots.size());
		table.Slots.emplace_back();
	}
	else
	{
		index = table.FreeSlots.back();
		table.FreeSlots.pop_back();
	}
	// Counting starts at 1, so serial 0 can mean an unset id. If slot 4 held serial 9 and is
	// reused with serial 12, the old id {4, 9} no longer matches.
	const std::uint64_t serial = ++table.LastSerial;
	table.Slots[index] = Slot{&object, serial};
	++table.Live;
	return ObjectId{index, serial};
}

void ObjectTable::Unregister(ObjectId id)
{
	// A second call with the same id stops here; otherwise the index would enter the free list
	// twice and two objects would share a slot.
	if (Resolve(id) == nullptr)
	{
		return;
	}
	Table& table = TheTable();
	table.Slots[id.Index] = Slot{};
	table.FreeSlots.push_back(id.Index);
	--table.Live;
}

EngineObject* ObjectTable::Resolve(ObjectId id)
{
	const Table& table = TheTable();
	if (id.Serial == 0 || id.Index >= table.Slots.size())
	{
		return nullptr;
	}
	const Slot& slot = table.Slots[id.Index];
	return slot.Serial == id.Serial ? slot.Object : nullptr;
}

std::size_t ObjectTable::LiveCount()
{
	return TheTable().Live;
}

} // namespace platform::core::internal
