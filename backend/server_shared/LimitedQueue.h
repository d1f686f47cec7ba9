#pragma once

#include <cstdint>
#include <deque>
#include <stdexcept>

namespace TavrikLib::ServerShared
{

/// A first-in first-out queue that drops its oldest item to make room beyond its capacity. Not synchronised.
template <class T>
class LimitedQueue
{
public:
	/// Throws std::invalid_argument ("Capacity < 1. Use regular Queue.") for a capacity below 1.
	explicit LimitedQueue(int32_t maxCapacity) : capacity(maxCapacity)
	{
		if (maxCapacity < 1)
		{
			throw std::invalid_argument("Capacity < 1. Use regular Queue.");
		}
	}

	/// Adds at the back, first removing the oldest item when the queue is full.
	void Enqueue(T item)
	{
		if (items.size() >= static_cast<size_t>(capacity))
		{
			items.pop_front();
		}
		items.push_back(std::move(item));
	}

	/// Removes and returns the oldest item. Throws std::out_of_range when empty.
	T Dequeue()
	{
		if (items.empty())
		{
			throw std::out_of_range("LimitedQueue is empty");
		}
		T item = std::move(items.front());
		items.pop_front();
		return item;
	}

	/// The oldest item. Throws std::out_of_range when empty.
	const T& Peek() const
	{
		if (items.empty())
		{
			throw std::out_of_range("LimitedQueue is empty");
		}
		return items.front();
	}

	int32_t Count() const { return static_cast<int32_t>(items.size()); }
	int32_t MaxCapacity() const { return capacity; }
	void Clear() { items.clear(); }
	/// Oldest first.
	auto begin() const { return items.begin(); }
	auto end() const { return items.end(); }

private:
	int32_t capacity;
	std::deque<T> items;
};

} // namespace TavrikLib::ServerShared
