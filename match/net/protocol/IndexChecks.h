#pragma once

#include "match/net/protocol/MemorySlice.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace ZarnokProtocol
{

/// Checks for the ids and indexes that records carry from peers (storage ids, slot indexes, item indexes, noise
/// trigger indexes). Receivers run them before indexing a local table: the wire trusts nothing.
struct IndexChecks
{
	/// True when 0 <= index < count.
	static bool InRange(int32_t index, size_t count) { return index >= 0 && static_cast<size_t>(index) < count; }

	/// True when every element of the slice is below count.
	static bool AllInRange(MemorySlice<uint8_t> indexes, size_t count)
	{
		return std::ranges::all_of(indexes.Span(), [count](uint8_t index) { return index < count; });
	}

	/// True when a transfer's two slot lists pair up and every slot exists in its storage (fromSlots and toSlots
	/// are the slot counts of the source and destination storages).
	static bool TransferFits(MemorySlice<uint8_t> fromIndexes, size_t fromSlots, MemorySlice<uint8_t> toIndexes,
	                         size_t toSlots)
	{
		return fromIndexes.Length() == toIndexes.Length() && AllInRange(fromIndexes, fromSlots) &&
		       AllInRange(toIndexes, toSlots);
	}
};

} // namespace ZarnokProtocol
