#pragma once

#include "match/net/protocol/ProtocolEnums.h"
#include "platform/runtime/TypeId.h"
#include "shared_logic/modules/records/RecordLayout.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ZarnokProtocol
{

/// One player in the authority's model.
struct PlayerState
{
	std::optional<std::string> userId;
	int32_t teamId = 0;
	PlayerPhase phase = PlayerPhase::Initial;
	int32_t heroId = 0;

	friend bool operator==(const PlayerState&, const PlayerState&) = default;
};
ZARNOK_WIRE_RECORD(PlayerState, ZARNOK_WIRE_KEY(0, userId), ZARNOK_WIRE_KEY(1, teamId), ZARNOK_WIRE_KEY(2, phase),
                   ZARNOK_WIRE_KEY(3, heroId));
ZARNOK_WIRE_VALUE_RECORD(PlayerState);

/// The map's spawn rotation.
struct MapState
{
	uint8_t spawnsCount = 0;
	/// The spawn point the next AllocateSpawnIndex gives.
	uint8_t spawnIndexNext = 0;

	friend bool operator==(const MapState&, const MapState&) = default;
};
ZARNOK_WIRE_RECORD(MapState, ZARNOK_WIRE_KEY(0, spawnsCount), ZARNOK_WIRE_KEY(1, spawnIndexNext));

/// Base of every per-entity component entry of the model (not written to the wire).
class ComponentState
{
public:
	virtual ~ComponentState() = default;
	int32_t id = 0;
};

/// Base of every relation entry of the model (not written to the wire).
class RelationState
{
public:
	virtual ~RelationState() = default;
};

/// One raid's state as the room's authority keeps it. Entries are held by shared pointer: an entry's identity is
/// the object, so two equal-looking entries are distinct. Tables are keyed by the entry type's short name, so entry
/// types need distinct short names. The wire form (fixarray of 6: the counters, nil, nil, players, map) drops the
/// tables; a nil players list or map reads as missing. Main thread only.
class GameplayState
{
public:
	GameplayState();

	/// lastGenericId + 1, stored and returned (1 on a new state).
	int32_t AllocateGenericId() { return ++lastGenericId; }
	/// lastRoomId + 1, stored and returned.
	int32_t AllocateRoomId() { return ++lastRoomId; }
	/// The next spawn point: spawnIndexNext, then advances it modulo spawnsCount (8-bit wrap when spawnsCount is
	/// 0). A state without a map is a programming error (D::Assert).
	int32_t AllocateSpawnIndex();

	/// Appends state to T's list (made on demand); false when that very object is already in it.
	template <class T>
	bool TryAdd(const std::shared_ptr<T>& state)
	{
		std::vector<std::shared_ptr<void>>& list = ListOf<T>();
		for (const std::shared_ptr<void>& entry : list)
		{
			if (entry.get() == static_cast<const void*>(state.get()))
			{
				return false;
			}
		}
		list.push_back(state);
		return true;
	}

	/// The first entry of T's list for which predicate holds, or nullptr.
	template <class T>
	std::shared_ptr<T> TryGet(const std::function<bool(const T&)>& predicate) const
	{
		const std::vector<std::shared_ptr<void>>* list = FindList<T>();
		if (list != nullptr)
		{
			for (const std::shared_ptr<void>& entry : *list)
			{
				if (predicate(*static_cast<T*>(entry.get())))
				{
					return std::static_pointer_cast<T>(entry);
				}
			}
		}
		return nullptr;
	}

	/// The first component entry of T with this id, or nullptr (relations have no id: always nullptr for them).
	template <class T>
	std::shared_ptr<T> TryGet(int32_t entryId) const
	{
		if constexpr (std::derived_from<T, ComponentState>)
		{
			return TryGet<T>([entryId](const T& entry) { return entry.id == entryId; });
		}
		else
		{
			return nullptr;
		}
	}

	/// A copy of T's list in order, or nullopt when T has no list yet.
	template <class T>
	std::optional<std::vector<std::shared_ptr<T>>> TryGetCollection() const
	{
		const std::vector<std::shared_ptr<void>>* list = FindList<T>();
		if (list == nullptr)
		{
			return std::nullopt;
		}
		std::vector<std::shared_ptr<T>> copy;
		copy.reserve(list->size());
		for (const std::shared_ptr<void>& entry : *list)
		{
			copy.push_back(std::static_pointer_cast<T>(entry));
		}
		return copy;
	}

	/// Removes that very object from T's list; true when it was there.
	template <class T>
	bool TryRemove(const std::shared_ptr<T>& state)
	{
		return RemoveFirst<T>([&state](const std::shared_ptr<void>& entry)
		                      { return entry.get() == static_cast<const void*>(state.get()); }) != nullptr;
	}

	/// Removes and returns the first entry of T's list for which predicate holds, or nullptr.
	template <class T>
	std::shared_ptr<T> TryRemove(const std::function<bool(const T&)>& predicate)
	{
		return RemoveFirst<T>([&predicate](const std::shared_ptr<void>& entry)
		                      { return predicate(*static_cast<T*>(entry.get())); });
	}

	/// Removes and returns the first component entry of T with this id, or nullptr.
	template <class T>
	std::shared_ptr<T> TryRemove(int32_t entryId)
	{
		if constexpr (std::derived_from<T, ComponentState>)
		{
			return TryRemove<T>(
				std::function<bool(const T&)>([entryId](const T& entry) { return entry.id == entryId; }));
		}
		else
		{
			return nullptr;
		}
	}

	int32_t lastGenericId = 0;
	int32_t lastRoomId = 0;
	std::optional<std::vector<PlayerState>> players;
	std::optional<MapState> map;

private:
	using EntryList = std::vector<std::shared_ptr<void>>;
	// Ordered maps: nothing iterates them into bytes, but the model stays deterministic either way.
	using Table = std::map<std::string, EntryList, std::less<>>;

	/// Throws std::invalid_argument with the unsupported-entry message for a type outside both families.
	template <class T>
	static void CheckEntryType()
	{
		if constexpr (!std::derived_from<T, ComponentState> && !std::derived_from<T, RelationState>)
		{
			ThrowUnsupportedEntryType(platform::runtime::TypeId::Of<T>());
		}
	}

	[[noreturn]] static void ThrowUnsupportedEntryType(platform::runtime::TypeId type);
	static std::string ShortName(platform::runtime::TypeId type);

	/// T's list in `self`'s tables, or nullptr; const-correct for both constnesses of `self`.
	template <class T, class Self>
	static auto FindListIn(Self& self) -> decltype(&self.componentsTable.begin()->second)
	{
		const std::string key = ShortName(platform::runtime::TypeId::Of<T>());
		if constexpr (std::derived_from<T, ComponentState>)
		{
			if (const auto found = self.componentsTable.find(key); found != self.componentsTable.end())
			{
				return &found->second;
			}
		}
		if constexpr (std::derived_from<T, RelationState>)
		{
			if (const auto found = self.relationsTable.find(key); found != self.relationsTable.end())
			{
				return &found->second;
			}
		}
		return nullptr;
	}

	template <class T>
	const EntryList* FindList() const
	{
		return FindListIn<T>(*this);
	}

	template <class T>
	EntryList& ListOf()
	{
		CheckEntryType<T>();
		if (EntryList* existing = FindListIn<T>(*this))
		{
			return *existing;
		}
		Table& table = std::derived_from<T, ComponentState> ? componentsTable : relationsTable;
		EntryList& list = table[ShortName(platform::runtime::TypeId::Of<T>())];
		list.reserve(8);
		return list;
	}

	template <class T, class Match>
	std::shared_ptr<T> RemoveFirst(Match&& match)
	{
		EntryList* found = FindListIn<T>(*this);
		if (found == nullptr)
		{
			return nullptr;
		}
		EntryList& list = *found;
		for (auto entry = list.begin(); entry != list.end(); ++entry)
		{
			if (match(*entry))
			{
				std::shared_ptr<T> removed = std::static_pointer_cast<T>(*entry);
				list.erase(entry);
				return removed;
			}
		}
		return nullptr;
	}

	Table componentsTable;
	Table relationsTable;
};

ZARNOK_WIRE_RECORD(GameplayState, ZARNOK_WIRE_KEY(0, lastGenericId), ZARNOK_WIRE_KEY(1, lastRoomId),
                   ZARNOK_WIRE_KEY(4, players), ZARNOK_WIRE_KEY(5, map));

} // namespace ZarnokProtocol
