#pragma once

#include "backend/server_shared/ObjectScopeGuard.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <deque>
#include <limits>
#include <map>
#include <mutex>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace TavrikLib::ServerShared
{

/// A pool of arrays in lengths 2^k - 1. Allocation, freeing and clearing are locked, so one pool may be shared
/// between threads.
template <class T>
class BufferManager
{
public:
	BufferManager() = default;
	/// `limit`: the largest array handed out or taken back.
	explicit BufferManager(int32_t limit) : maxSize(limit) {}

	/// The smallest 2^j - 1 that is at least `size` (1 for 0 or less; 2147483647 from 2^30 up). Integer bit
	/// arithmetic, so exact powers of two never round down.
	static int32_t BucketLength(int32_t size)
	{
		if (size <= 0)
		{
			return 1;
		}
		if (size >= (1 << 30))
		{
			return std::numeric_limits<int32_t>::max();
		}
		const unsigned width = static_cast<unsigned>(std::bit_width(static_cast<uint32_t>(size)));
		return static_cast<int32_t>((uint32_t{1} << width) - 1);
	}

	/// An array of BucketLength(size) default elements, reused when one is free. Throws std::length_error
	/// ("Allocation size N exceeds the limit of M") above the limit.
	std::vector<T> AllocBuffer(int32_t size)
	{
		if (size > maxSize)
		{
			throw std::length_error("Allocation size " + std::to_string(size) + " exceeds the limit of " +
			                        std::to_string(maxSize));
		}
		const int32_t length = BucketLength(size);
		const std::lock_guard guard(lock);
		auto bucket = pool.find(length);
		if (bucket != pool.end() && !bucket->second.empty())
		{
			std::vector<T> reused = std::move(bucket->second.front());
			bucket->second.pop_front();
			return reused;
		}
		return std::vector<T>(static_cast<size_t>(length));
	}

	/// Resets the elements and pools the array under its own length; an array longer than the limit is dropped.
	void FreeBuffer(std::vector<T>&& data)
	{
		if (data.size() > static_cast<size_t>(maxSize))
		{
			return;
		}
		std::fill(data.begin(), data.end(), T{});
		const std::lock_guard guard(lock);
		pool[static_cast<int32_t>(data.size())].push_back(std::move(data));
	}

	/// `buffer` receives AllocBuffer(size); what it held before is freed.
	void AllocExchange(std::vector<T>& buffer, int32_t size)
	{
		std::vector<T> previous = std::exchange(buffer, AllocBuffer(size));
		if (!previous.empty())
		{
			FreeBuffer(std::move(previous));
		}
	}

	/// `old` itself when `newSize` is smaller than it; else a new array holding old's elements first (old freed).
	std::vector<T> Resize(std::vector<T>&& old, int32_t newSize)
	{
		if (static_cast<size_t>(newSize) < old.size())
		{
			return std::move(old);
		}
		std::vector<T> grown = AllocBuffer(newSize);
		std::copy(old.begin(), old.end(), grown.begin());
		FreeBuffer(std::move(old));
		return grown;
	}

	/// A guard over AllocBuffer(size) that frees the array when disposed.
	ObjectScopeGuard<std::vector<T>> AllocBufferGuard(int32_t size)
	{
		return ObjectScopeGuard<std::vector<T>>(AllocBuffer(size),
		                                        [this](std::vector<T>& array) { FreeBuffer(std::move(array)); });
	}

	/// Forgets every pooled array.
	void Clear()
	{
		const std::lock_guard guard(lock);
		pool.clear();
	}

	/// Number of pooled arrays of `length`.
	size_t PooledCount(int32_t length)
	{
		const std::lock_guard guard(lock);
		const auto bucket = pool.find(length);
		return bucket == pool.end() ? 0 : bucket->second.size();
	}

	/// "BufferManager reserved(N):\n" then one "length: count" line per bucket, ascending.
	std::string ToString()
	{
		const std::lock_guard guard(lock);
		int64_t reserved = 0;
		std::string lines;
		for (const auto& [length, arrays] : pool)
		{
			reserved += static_cast<int64_t>(length) * static_cast<int64_t>(arrays.size());
			lines += (lines.empty() ? "" : "\n") + std::to_string(length) + ": " + std::to_string(arrays.size());
		}
		return "BufferManager reserved(" + std::to_string(reserved) + "):\n" + lines;
	}

private:
	int32_t maxSize = std::numeric_limits<int32_t>::max();
	std::map<int32_t, std::deque<std::vector<T>>> pool;
	std::mutex lock;
};

/// One array that grows on demand.
template <class T>
class GrowingBuffer
{
public:
	explicit GrowingBuffer(size_t initialSize) : array(initialSize) {}

	std::vector<T>& Array() { return array; }

	/// Replaces a shorter array by one of exactly `size`, copying the old elements only when `copy` is set.
	void EnsureSize(size_t size, bool copy)
	{
		if (array.size() >= size)
		{
			return;
		}
		std::vector<T> grown(size);
		if (copy)
		{
			std::copy(array.begin(), array.end(), grown.begin());
		}
		array = std::move(grown);
	}

	/// EnsureSize(size, false), then the array: growth loses the old contents.
	std::vector<T>& GetBuffer(size_t size)
	{
		EnsureSize(size, false);
		return array;
	}

	/// A view of `size` elements from `offset`. Throws std::out_of_range outside the array.
	std::span<T> GetSegment(size_t offset, size_t size)
	{
		if (offset > array.size() || size > array.size() - offset)
		{
			throw std::out_of_range("GrowingBuffer: segment outside the array");
		}
		return std::span<T>(array).subspan(offset, size);
	}

private:
	std::vector<T> array;
};

} // namespace TavrikLib::ServerShared
