#pragma once

#include "match/net/protocol/MatchEventTypes.h"
#include "platform/runtime/TypeId.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ZarnokProtocol
{

/// One binding of the code table.
struct EventTypeEntry
{
	platform::runtime::TypeId Type;
	uint8_t Code = 0;
	/// "HealOrder".
	std::string ShortName;
	/// "ZarnokProtocol.HealOrder".
	std::string FullName;
};

/// Binds record types to one-byte event codes. Entries keep their registration order; look-ups by type and by code
/// are both direct (a code maps to at most one type, so the reverse index gives the same type as a walk in
/// registration order would). Main thread only.
class EventCodeTable
{
public:
	/// Binds T to eventCode. D::Assert failures, checked in this order, add nothing: code 0 ("0 event code is
	/// reserverd"), code 200 and above ("Event code must be less than 200"), a code already bound ("Network event
	/// code: <code> is already used"), a type already bound ("Type <b>T</b> is already registred").
	template <class T>
	void RegisterEventType(uint8_t eventCode)
	{
		Register(platform::runtime::TypeId::Of<T>(), eventCode);
	}

	/// The code of T, or nullopt when T is not bound.
	template <class T>
	std::optional<uint8_t> CodeOf() const
	{
		return CodeOf(platform::runtime::TypeId::Of<T>());
	}
	/// The code of type, or nullopt when it is not bound.
	std::optional<uint8_t> CodeOf(platform::runtime::TypeId type) const;

	/// The entry bound to code, or nullptr.
	const EventTypeEntry* FindByCode(uint8_t code) const;
	/// The entry of type, or nullptr.
	const EventTypeEntry* FindByType(platform::runtime::TypeId type) const;

	/// Entries in registration order.
	const std::vector<EventTypeEntry>& Entries() const { return entries; }
	/// Number of bindings.
	size_t Count() const { return entries.size(); }

private:
	void Register(platform::runtime::TypeId type, uint8_t eventCode);

	std::vector<EventTypeEntry> entries;
	std::unordered_map<platform::runtime::TypeId, size_t> indexByType;
	/// Entry index + 1 per code; 0 for an unbound code.
	std::array<uint8_t, 256> indexByCode{};
};

/// The process-wide code table of the match events, built on first use and never changed afterwards.
class NetworkEvents
{
public:
	/// The highest code a record may have; 200..255 belong to the room service, 0 is reserved.
	static constexpr uint8_t MaxEventCode = 199;

	/// The built table (33 entries). Building it runs RegisterAllTypes and CheckAllTypesRegistered.
	static const EventCodeTable& TypesToCodes();

	/// The code of T, or nullopt for a type without one.
	template <class T>
	static std::optional<uint8_t> CodeOf()
	{
		return TypesToCodes().CodeOf<T>();
	}

	/// Makes the 33 bindings in ascending code order. A second call on the same table fails at the first entry.
	static void RegisterAllTypes(EventCodeTable& table);

	/// D::Assert for every event record type (declaration order) that the table holds it; the message names the
	/// first type missing: "Ивент <b>Name</b> не был зарегистрирован в <b>NetworkEvents</b>".
	static void CheckAllTypesRegistered(const EventCodeTable& table);

	/// True for the codes only the room's authority may send (orders, notifications, spawn and start events).
	static bool IsAuthorityOnly(uint8_t code);
};

} // namespace ZarnokProtocol
