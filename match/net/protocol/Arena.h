#pragma once

#include "libs/utils/D.h"
#include "match/net/protocol/MemorySlice.h"

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>

namespace ZarnokProtocol
{

/// One fixed buffer of Capacity elements per element type, handing out consecutive slices that live until the next
/// Reset (once per frame, after the frame's updates). Elements are never cleared: a slice holds what an earlier use
/// left until its taker writes it. Main thread only.
template <class T>
class Arena
{
public:
	static constexpr int32_t Capacity = 2048;

	/// The next `count` elements. A count that does not fit the room left this frame is a programming error
	/// (D::Assert, nothing taken); a negative count throws std::out_of_range. [Limit: 0 <= count <= room left]
	static MemorySlice<T> Allocate(int32_t count)
	{
		CheckCount(count);
		D::Assert(count <= Capacity - currentOffset);
		return Take(count);
	}

	/// The next `count` elements, or nullopt when they do not fit (for counts that come from outside input).
	/// A negative count throws std::out_of_range.
	static std::optional<MemorySlice<T>> TryAllocate(int32_t count)
	{
		CheckCount(count);
		if (count > Capacity - currentOffset)
		{
			return std::nullopt;
		}
		return Take(count);
	}

	/// Gives the whole buffer out again from element 0.
	static void Reset() { currentOffset = 0; }

	/// Elements given out since the last Reset.
	static int32_t CurrentOffset() { return currentOffset; }

private:
	static void CheckCount(int32_t count)
	{
		if (count < 0)
		{
			throw std::out_of_range("Arena::Allocate: count must not be negative");
		}
	}

	static MemorySlice<T> Take(int32_t count)
	{
		MemorySlice<T> slice(buffer.data() + currentOffset, count);
		currentOffset += count;
		return slice;
	}

	static inline std::array<T, Capacity> buffer{};
	static inline int32_t currentOffset = 0;
};

/// Resets the frame arenas of the element types the match records use; the frame loop calls it once per frame in
/// the late update.
struct ArenaAllocatorResetter
{
	/// Resets the arena of 32-bit integers, then of bytes, then of floats.
	static void ResetArenas()
	{
		Arena<int32_t>::Reset();
		Arena<uint8_t>::Reset();
		Arena<float>::Reset();
	}
};

} // namespace ZarnokProtocol
