#pragma once

#include "platform/runtime/RuntimeErrors.h"

#include <cstdint>
#include <iterator>
#include <limits>
#include <span>
#include <stdexcept>
#include <vector>

namespace TavrikLib::Utils
{

namespace internal
{
struct RingBufferAccess;
}

/// A list of at most Capacity elements; Add on a full buffer overwrites the oldest. Logical index 0 is the oldest
/// element, Count() - 1 the newest. Enumerating a buffer that changed since the enumeration began throws
/// std::logic_error("Collection changed"). [Limit: T default-constructible and copyable]
template <typename T>
class RingBuffer
{
public:
	class Iterator;
	/// Ends an enumeration; see Iterator.
	struct Sentinel
	{
	};

	/// Throws std::invalid_argument("Must be greater than zero (Parameter 'capacity')") for capacity <= 0.
	explicit RingBuffer(int slots) : buffer(CheckedCapacity(slots)), capacity(slots) {}

	int Capacity() const { return capacity; }
	int Count() const { return count; }
	bool IsFull() const { return count == capacity; }
	bool IsReadOnly() const { return false; }

	/// The element at logical index; platform::runtime::IndexOutOfRangeError outside 0 .. Count() - 1.
	const T& operator[](int index) const { return buffer[Slot(CheckedIndex(index, count))]; }
	/// Replaces the element at logical index; platform::runtime::IndexOutOfRangeError outside 0 .. Count() - 1.
	void Set(int index, const T& item)
	{
		buffer[Slot(CheckedIndex(index, count))] = item;
		++version;
	}

	/// Appends item as the newest element; on a full buffer the oldest is overwritten.
	void Add(const T& item)
	{
		ReducePositionAtLimit();
		buffer[Modulo(position)] = item;
		++position;
		if (count < capacity)
		{
			++count;
		}
		++version;
	}

	/// Puts item at logical index 0 .. Count() (platform::runtime::IndexOutOfRangeError otherwise), moving later
	/// elements up. Count() is Add. On a full buffer the newest element is dropped so that item keeps the index asked
	/// for.
	void Insert(int index, const T& item)
	{
		CheckedIndex(index, count + 1);
		if (index == count)
		{
			Add(item);
			return;
		}
		const int last = count < capacity ? count : capacity - 1;
		if (count < capacity)
		{
			ReducePositionAtLimit();
			++count;
			++position;
		}
		for (int i = last; i > index; --i)
		{
			buffer[Slot(i)] = buffer[Slot(i - 1)];
		}
		buffer[Slot(index)] = item;
		++version;
	}

	/// Removes the element at logical index, moving later elements down; platform::runtime::IndexOutOfRangeError
	/// outside 0 .. Count() - 1.
	void RemoveAt(int index)
	{
		CheckedIndex(index, count);
		for (int i = index; i < count - 1; ++i)
		{
			buffer[Slot(i)] = buffer[Slot(i + 1)];
		}
		buffer[Slot(count - 1)] = T{};
		--position;
		--count;
		++version;
	}

	/// Removes the first element equal to item; false (and no change) when there is none.
	bool Remove(const T& item)
	{
		const int index = IndexOf(item);
		if (index < 0)
		{
			return false;
		}
		RemoveAt(index);
		return true;
	}

	/// Drops every element.
	void Clear()
	{
		for (T& slot : buffer)
		{
			slot = T{};
		}
		position = 0;
		count = 0;
		++version;
	}

	/// Logical index of the first element equal to item, oldest first; -1 when absent.
	int IndexOf(const T& item) const
	{
		for (int i = 0; i < count; ++i)
		{
			if (buffer[Slot(i)] == item)
			{
				return i;
			}
		}
		return -1;
	}

	bool Contains(const T& item) const { return IndexOf(item) >= 0; }

	/// Writes the elements oldest first to array[arrayIndex], array[arrayIndex + 1], ...;
	/// platform::runtime::ArgumentOutOfRangeError when arrayIndex is negative or they do not fit.
	void CopyTo(std::span<T> array, int arrayIndex) const
	{
		if (arrayIndex < 0 || static_cast<std::size_t>(arrayIndex) + count > array.size())
		{
			throw platform::runtime::ArgumentOutOfRangeError("Destination array is not long enough.");
		}
		for (int i = 0; i < count; ++i)
		{
			array[arrayIndex + i] = buffer[Slot(i)];
		}
	}

	/// Forward iterator over the elements oldest first. Reaching the end is tested against the current Count()
	/// before the change check, so an enumeration that already reached the end does not throw.
	class Iterator
	{
	public:
		using value_type = T;
		using difference_type = std::ptrdiff_t;

		Iterator() = default;
		const T& operator*() const { return (*owner)[index]; }
		Iterator& operator++()
		{
			++index;
			return *this;
		}
		void operator++(int) { ++index; }
		/// True at the end; throws std::logic_error("Collection changed") when not at the end and the buffer
		/// changed since begin().
		bool operator==(Sentinel) const
		{
			if (index >= owner->count)
			{
				return true;
			}
			if (version != owner->version)
			{
				throw std::logic_error("Collection changed");
			}
			return false;
		}

	private:
		friend class RingBuffer;
		Iterator(const RingBuffer* buffer, int64_t startVersion) : owner(buffer), version(startVersion) {}

		const RingBuffer* owner = nullptr;
		int64_t version = 0;
		int index = 0;
	};

	Iterator begin() const { return Iterator(this, version); }
	Sentinel end() const { return {}; }

private:
	friend struct internal::RingBufferAccess;

	static std::size_t CheckedCapacity(int capacity)
	{
		if (capacity <= 0)
		{
			throw std::invalid_argument("Must be greater than zero (Parameter 'capacity')");
		}
		return static_cast<std::size_t>(capacity);
	}
	static int CheckedIndex(int index, int limit)
	{
		if (index < 0 || index >= limit)
		{
			throw platform::runtime::IndexOutOfRangeError();
		}
		return index;
	}
	// The slot arithmetic only needs the position's remainder, so it is reduced before it could overflow.
	void ReducePositionAtLimit()
	{
		if (position == std::numeric_limits<int32_t>::max())
		{
			position %= capacity;
		}
	}
	std::size_t Modulo(int64_t value) const
	{
		const int64_t remainder = value % capacity;
		return static_cast<std::size_t>(remainder < 0 ? remainder + capacity : remainder);
	}
	std::size_t Slot(int index) const { return Modulo(int64_t{index} + position - count); }

	std::vector<T> buffer;
	int32_t position = 0; // one past the newest element, counted without wrapping
	int64_t version = 0;  // raised on every change
	int capacity = 0;
	int count = 0;
};

} // namespace TavrikLib::Utils
