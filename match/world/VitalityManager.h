#pragma once

#include "libs/utils/Event.h"
#include "match/world/VitalityRecords.h"
#include "platform/core/Component.h"

#include <cstdint>
#include <deque>
#include <utility>

namespace ZarnokProtocol
{
struct DamageOrder;
struct HealOrder;
} // namespace ZarnokProtocol
namespace Zarnok::Networking
{
class MatchEventChannel;
}

namespace Zarnok
{

class NetworkEntitiesManager;

/// Casts damage and heals to the raid's authority and applies its orders on every client. The caster predicts a
/// hit with the shared damage formula and raises the local events at once; when the order comes back every other
/// client raises them from the order's loss, and every client then applies the order and raises the validated
/// events. A client recognises its own hits by the requests it sent, not by who owns the source, so sourceless
/// damage (extermination, leaving) is never announced twice. Orders for entities this client does not know are
/// dropped with a log line: a unit can leave while a hit on it is in flight. Main thread only.
class VitalityManager final : public platform::core::Component
{
public:
	/// Requests remembered for recognising their orders; the oldest is forgotten beyond this (the authority may
	/// drop a request without an answer).
	static constexpr size_t PendingRequestLimit = 64;

	/// Subscribes the order handlers. Both references must outlive the manager or its Deinitialize.
	void Initialize(Networking::MatchEventChannel& channel, NetworkEntitiesManager& entities);
	/// Unsubscribes; a second call does nothing.
	void Deinitialize();

	/// The caster's side of a hit: predicts, raises the local events and sends the request. A cast of no damage
	/// (0 or less) does nothing and gives false. Asserts that the target is set and is a network entity with a
	/// view id.
	bool TryCastDamage(const CastDamageInfo& info);
	/// The caster's side of a heal. Asserts a positive amount and a target that is a network entity.
	void TryCastHeal(const CastHealInfo& info);

	void OnDamageOrder(const ZarnokProtocol::DamageOrder& damageOrder);
	void OnHealOrder(const ZarnokProtocol::HealOrder& healOrder);

	Event<const DamageInfoLocal&> OnEntityDamaged_Local;
	Event<const HealInfoLocal&> OnEntityHealed_Local;
	/// Raised once per unit, on the order that kills it.
	Event<const DamageInfoValidated&> OnEntityDied_Validated;
	/// Raised for orders on living targets only: a corpse's orders carry no facts.
	Event<const DamageInfoValidated&> OnEntityDamaged_Validated;
	Event<const HealInfoValidated&> OnEntityHealed_Validated;

protected:
	void OnDestroy() override;

private:
	/// Takes out one pending request for (target, source); false when this client sent none.
	bool TakePending(int32_t targetViewId, int32_t sourceViewId);

	Networking::MatchEventChannel* channel = nullptr;
	NetworkEntitiesManager* entities = nullptr;
	/// (target view id, source view id or -1) of the damage requests sent and not yet answered, oldest first.
	std::deque<std::pair<int32_t, int32_t>> pendingDamage;
};

} // namespace Zarnok
