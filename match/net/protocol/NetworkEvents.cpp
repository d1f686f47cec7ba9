/*
 * Builds the two-way table between event record types and one-byte codes once per process and
 * answers look-ups from it. The first TypesToCodes call binds the types through Register, then
 * walks the declared type list to catch one left out, before a caller sees the table. Both
 * look-ups lead to a position in one entry vector, so entries are only appended, never moved or
 * removed. The authority-only codes are a separate list that does not consult the table.
 */
#include "match/net/protocol/NetworkEvents.h"

#include "libs/utils/D.h"
#include "libs/utils/TypeNames.h"

#include <algorithm>

namespace ZarnokProtocol
{

std::optional<uint8_t> EventCodeTable::CodeOf(platform::runtime::TypeId type) const
{
	const EventTypeEntry* entry = FindByType(type);
	return entry != nullptr ? std::optional<uint8_t>(entry->Code) : std::nullopt;
}

const EventTypeEntry* EventCodeTable::FindByCode(uint8_t code) const
{
	// The array has a slot for every uint8_t, so a code needs no range check first. Code 8 is
	// bound seventh: its slot holds 7 and leads to entries[6].
	const uint8_t slot = indexByCode[code];
	return slot != 0 ? &entries[slot - 1u] : nullptr;
}

const EventTypeEntry* EventCodeTable::FindByType(platform::runtime::TypeId type) const
{
	const auto found = indexByType.find(type);
	return found != indexByType.end() ? &entries[found->second] : nullptr;
}

void EventCodeTable::Register(platform::runtime::TypeId type, uint8_t eventCode)
{
	D::Assert(eventCode != 0, "0 event code is reserverd");
	D::Assert(eventCode <= NetworkEvents::MaxEventCode,
	          "Event code must be less than " + std::to_string(NetworkEvents::MaxEventCode + 1));
	D::Assert(indexByCode[eventCode] == 0, "Network event code: " + std::to_string(eventCode) + " is already used");
	D::Assert(!indexByType.contains(type), "Type <b>T</b> is already registred");
	// The entry goes in first because both indexes derive from the new size: size - 1 by type,
	// size by code.
	entries.push_back(
		{type, eventCode, TavrikLib::Utils::TypeNames::Short(type), TavrikLib::Utils::TypeNames::Full(type)});
	indexByType.emplace(type, entries.size() - 1);
	// The cast cannot truncate: codes are unique within 1..199, so there are at most 199 entries.
	indexByCode[eventCode] = static_cast<uint8_t>(entries.size());
}

const EventCodeTable& NetworkEvents::TypesToCodes()
{
	// The initializer must not call TypesToCodes or CodeOf<T>() itself, since re-entering a
	// static's initialization is undefined; hence both steps take the table as a parameter.
	static const EventCodeTable table = []
	{
		EventCodeTable built;
		RegisterAllTypes(built);
		CheckAllTypesRegistered(built);
		return built;
	}();
	return table;
}

void NetworkEvents::RegisterAllTypes(EventCodeTable& table)
{
	// Codes 7, 19, 24 and 25 are unbound, so FindByCode gives nullptr for them.
	table.RegisterEventType<DamageOrder>(1);
	table.RegisterEventType<DamageRequest>(2);
	table.RegisterEventType<ItemsTransferRequest>(3);
	table.RegisterEventType<ItemsTransferNotification>(4);
	table.RegisterEventType<StorageInfo>(5);
	table.RegisterEventType<MapStorageInfoEvent>(6);
	table.RegisterEventType<MapLoadedReport>(8);
	table.RegisterEventType<MapLoadEvent>(9);
	table.RegisterEventType<MonsterScreamEvent>(10);
	table.RegisterEventType<NoiseTriggerEvent>(11);
	table.RegisterEventType<ObjectiveCaptureNotification>(12);
	table.RegisterEventType<ObjectiveEnterOrder>(13);
	table.RegisterEventType<ObjectiveExitOrder>(14);
	table.RegisterEventType<LootContainerEvent>(15);
	table.RegisterEventType<PlayerSpawnEvent>(16);
	table.RegisterEventType<PlayerDespawnEvent>(17);
	table.RegisterEventType<MonsterInfoEvent>(18);
	table.RegisterEventType<HealOrder>(20);
	table.RegisterEventType<HealRequest>(21);
	table.RegisterEventType<PlayerRespawnRequest>(22);
	table.RegisterEventType<UnitAmmoPickUpEventData>(23);
	table.RegisterEventType<LootContainerAmmoTakenEvent>(26);
	table.RegisterEventType<StartMatchEvent>(27);
	table.RegisterEventType<PlayerInfoEvent>(28);
	table.RegisterEventType<LevelInfoEvent>(29);
	table.RegisterEventType<MonsterSpawnEvent>(30);
	table.RegisterEventType<CreateBagRequest>(31);
	table.RegisterEventType<CreateBagNotification>(32);
	table.RegisterEventType<LootContainerAidKitsTakenEvent>(33);
	table.RegisterEventType<UpdateStorageContentEvent>(34);
	table.RegisterEventType<UnitEquipmentEvent>(35);
	table.RegisterEventType<LootContainerCurrencyHardTakenEvent>(36);
	table.RegisterEventType<ServerExceptionNotification>(199);
}

void NetworkEvents::CheckAllTypesRegistered(const EventCodeTable& table)
{
	ForEachEventType(
		[&table]<class T>()
		{
			const platform::runtime::TypeId type = platform::runtime::TypeId::Of<T>();
			if (!table.CodeOf(type))
			{
				D::Assert(false, "Ивент <b>" + TavrikLib::Utils::TypeNames::Short(type) +
			                         "</b> не был зарегистрирован в <b>NetworkEvents</b>");
			}
		});
}

bool NetworkEvents::IsAuthorityOnly(uint8_t code)
{
	// Kept in step with RegisterAllTypes by hand. The size must equal the number of codes listed,
	// as a spare element would be 0 and make code 0 match.
	static constexpr std::array<uint8_t, 11> AuthorityCodes = {1, 4, 12, 13, 14, 16, 20, 27, 30, 32, 199};
	return std::ranges::find(AuthorityCodes, code) != AuthorityCodes.end();
}

} // namespace ZarnokProtocol
