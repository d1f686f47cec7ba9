#pragma once

#include "match/net/protocol/CombatRecords.h"
#include "match/net/protocol/RaidRecords.h"
#include "match/net/protocol/SharedRecords.h"

#include <type_traits>

namespace ZarnokProtocol
{

template <class... T>
struct TypeList
{
};

/// Every match event record type (the types that carry the event marker), in declaration order. The code table's
/// completeness check walks this list; a new event record is added here and to NetworkEvents::RegisterAllTypes.
using MatchEventTypes =
	TypeList<DamageOrder, DamageRequest, HealRequest, HealOrder, ItemsTransferRequest, ItemsTransferNotification,
             CreateBagRequest, CreateBagNotification, StorageInfo, MapLoadEvent, MapLoadedReport, LevelInfoEvent,
             MapStorageInfoEvent, StartMatchEvent, PlayerInfoEvent, PlayerSpawnEvent, UpdateStorageContentEvent,
             UnitEquipmentEvent, PlayerDespawnEvent, PlayerRespawnRequest, MonsterInfoEvent, MonsterSpawnEvent,
             MonsterScreamEvent, NoiseTriggerEvent, LootContainerEvent, LootContainerAmmoTakenEvent,
             LootContainerAidKitsTakenEvent, LootContainerCurrencyHardTakenEvent, UnitAmmoPickUpEventData,
             ObjectiveCaptureNotification, ObjectiveEnterOrder, ObjectiveExitOrder, ServerExceptionNotification>;

namespace detail
{
template <class T, class List>
struct ListHolds;

template <class T, class... Types>
struct ListHolds<T, TypeList<Types...>> : std::bool_constant<(std::is_same_v<T, Types> || ...)>
{
};
} // namespace detail

/// True for the match event record types (the marker the original gives them as an interface).
template <class T>
concept NetworkEventData = detail::ListHolds<T, MatchEventTypes>::value;

/// Calls visitor.template operator()<T>() for every event type, in declaration order.
template <class Visitor, class... Types>
void ForEachEventType(TypeList<Types...>, Visitor&& visitor)
{
	(visitor.template operator()<Types>(), ...);
}

template <class Visitor>
void ForEachEventType(Visitor&& visitor)
{
	ForEachEventType(MatchEventTypes{}, visitor);
}

} // namespace ZarnokProtocol
