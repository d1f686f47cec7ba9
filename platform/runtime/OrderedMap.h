#pragma once

#include "platform/runtime/RuntimeErrors.h"

#include <cstddef>
#include <functional>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform::runtime
{

/// One key and value of an OrderedMap. The key is read-only; `auto& [key, value] = entry` binds both.
template <class K, class V>
class OrderedMapEntry
{
public:
	OrderedMapEntry(K entryKey, V entryValue) : key(std::move(entryKey)), value(std::move(entryValue)) {}

	/// The entry's key (read-only: changing it would break lookups).
	const K& Key() const { return key; }
	/// The entry's value.
	V& Value() { return value; }
	/// The entry's value.
	const V& Value() const { return value; }

	/// Structured-binding access: 0 is the key, 1 the value.
	template <std::size_t Index>
	decltype(auto) get() const
	{
		if constexpr (Index == 0)
		{
			return static_cast<const K&>(key);
		}
		else
		{
			return static_cast<const V&>(value);
		}
	}

	template <std::size_t Index>
	decltype(auto) get()
	{
		if constexpr (Index == 0)
		{
			return static_cast<const K&>(key);
		}
		else
		{
			return static_cast<V&>(value);
		}
	}

private:
	template <class, class, class, class>
	friend class OrderedMap;

	K key;
	V value;
};

/// A map that iterates in insertion order. Assigning to an existing key keeps its place; removing a key keeps the
/// order of the others (later entries move up one index). Lookups are hashed; removal costs O(count).
/// Iterators and entry references are invalidated by any insertion or removal.
template <class K, class V, class Hash = std::hash<K>, class KeyEqual = std::equal_to<K>>
class OrderedMap
{
public:
	using Entry = OrderedMapEntry<K, V>;
	using iterator = typename std::vector<Entry>::iterator;
	using const_iterator = typename std::vector<Entry>::const_iterator;

	/// Number of entries.
	std::size_t Count() const { return entries.size(); }
	/// True when there are no entries.
	bool IsEmpty() const { return entries.empty(); }

	/// The value of `key`, or nullptr when absent.
	V* Find(const K& key)
	{
		auto found = positions.find(key);
		return found != positions.end() ? &entries[found->second].value : nullptr;
	}

	/// The value of `key`, or nullptr when absent.
	const V* Find(const K& key) const { return const_cast<OrderedMap*>(this)->Find(key); }

	/// True when `key` is present.
	bool Contains(const K& key) const { return positions.contains(key); }

	/// The value of `key`. Throws KeyNotFoundError when absent.
	V& At(const K& key)
	{
		V* value = Find(key);
		if (value == nullptr)
		{
			throw KeyNotFoundError();
		}
		return *value;
	}

	/// The value of `key`. Throws KeyNotFoundError when absent.
	const V& At(const K& key) const { return const_cast<OrderedMap*>(this)->At(key); }

	/// Appends a new key. Throws DuplicateKeyError when the key is present (the map is unchanged).
	void Add(K key, V value)
	{
		if (!TryAdd(std::move(key), std::move(value)))
		{
			throw DuplicateKeyError();
		}
	}

	/// Appends a new key; false (and no change) when the key is present.
	bool TryAdd(K key, V value)
	{
		if (positions.contains(key))
		{
			return false;
		}
		Append(std::move(key), std::move(value));
		return true;
	}

	/// Assigns `value` to `key`: an existing key keeps its place, a new one is appended. Returns the stored value.
	V& Set(K key, V value)
	{
		if (V* existing = Find(key))
		{
			*existing = std::move(value);
			return *existing;
		}
		return Append(std::move(key), std::move(value));
	}

	/// Removes `key`; false when absent.
	bool Remove(const K& key)
	{
		auto found = positions.find(key);
		if (found == positions.end())
		{
			return false;
		}
		const std::size_t removed = found->second;
		positions.erase(found);
		entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(removed));
		for (std::size_t index = removed; index < entries.size(); ++index)
		{
			positions[entries[index].key] = index;
		}
		return true;
	}

	/// Removes every entry.
	void Clear()
	{
		entries.clear();
		positions.clear();
	}

	/// The entry at insertion position `index`. Throws IndexOutOfRangeError unless 0 <= index < Count().
	Entry& EntryAt(std::size_t index)
	{
		if (index >= entries.size())
		{
			throw IndexOutOfRangeError();
		}
		return entries[index];
	}

	/// The entry at insertion position `index`. Throws IndexOutOfRangeError unless 0 <= index < Count().
	const Entry& EntryAt(std::size_t index) const { return const_cast<OrderedMap*>(this)->EntryAt(index); }

	/// Iteration in insertion order.
	iterator begin() { return entries.begin(); }
	iterator end() { return entries.end(); }
	const_iterator begin() const { return entries.begin(); }
	const_iterator end() const { return entries.end(); }

private:
	V& Append(K key, V value)
	{
		positions.emplace(key, entries.size());
		entries.emplace_back(std::move(key), std::move(value));
		return entries.back().value;
	}

	std::vector<Entry> entries;
	std::unordered_map<K, std::size_t, Hash, KeyEqual> positions;
};

} // namespace platform::runtime

template <class K, class V>
struct std::tuple_size<platform::runtime::OrderedMapEntry<K, V>> : std::integral_constant<std::size_t, 2>
{
};

template <class K, class V>
struct std::tuple_element<0, platform::runtime::OrderedMapEntry<K, V>>
{
	using type = const K;
};

template <class K, class V>
struct std::tuple_element<1, platform::runtime::OrderedMapEntry<K, V>>
{
	using type = V;
};
