/*
 * Connects casts made on this client with the orders the server sends back. A cast raises
 * predicted feedback and sends a request without changing health; only an order writes to the
 * target, through its VitalityComponent. For damage, pendingDamage links the two halves: a sent
 * request leaves a (target, source) pair, and the matching order consumes it so the hit is not
 * announced locally a second time. Initialize must run before requests can go out, though local
 * feedback is raised even without a channel.
 */
#include "match/world/VitalityManager.h"

#include "libs/utils/D.h"
#include "match/net/MatchEventChannel.h"
#include "match/net/protocol/CombatRecords.h"
#include "match/net/protocol/DamageProcessor.h"
#include "match/world/NetworkEntitiesManager.h"
#include "match/world/NetworkEntity.h"
#include "match/world/VitalityComponent.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

#include <algorithm>
#include <array>
#include <string>

namespace Zarnok
{

namespace
{

using ZarnokProtocol::DamageOrder;
using ZarnokProtocol::HealOrder;

// Stands in for the view id when a hit has no source. Such a request is recognised only if its
// order carries -1 as well.
constexpr int32_t NoSource = -1;

/// value - after, within [0, value] (a negative value takes nothing).
int32_t Loss(int32_t value, int32_t after)
{
	// Widened to 64 bits because 100 - (-2147483648) does not fit in 32. Going from 80 to 50 gives
	// 30, from 80 to -20 gives 80 rather than 100, and from 50 to 80 gives 0. The max keeps the
	// upper bound from falling below the lower one, which std::clamp requires.
	const int64_t loss = int64_t{value} - after;
	return static_cast<int32_t>(std::clamp<int64_t>(loss, 0, std::max(value, 0)));
}

// A view id of 0 counts as having no network identity, since a request could not name its target.
NetworkEntity& EntityOf(const VitalityComponent* target)
{
	D::Assert(target != nullptr, "Vitality: the target is not set");
	NetworkEntity* entity = target->GetComponent<NetworkEntity>();
	D::Assert(entity != nullptr && entity->ViewId() != 0, "Vitality: the target has no network view");
	return *entity;
}

} // namespace

void VitalityManager::Initialize(Networking::MatchEventChannel& eventChannel, NetworkEntitiesManager& entityList)
{
	// Drops any earlier subscription first, so initialising twice does not leave handlers on the
	// old channel or bind them twice.
	Deinitialize();
	channel = &eventChannel;
	entities = &entityList;
	channel->Subscribe<DamageOrder>(platform::runtime::BindMethod<&VitalityManager::OnDamageOrder>(this));
	channel->Subscribe<HealOrder>(platform::runtime::BindMethod<&VitalityManager::OnHealOrder>(this));
}

void VitalityManager::Deinitialize()
{
	if (channel == nullptr)
	{
		return;
	}
	// The same method and object are bound as in Initialize, which is how the handler to remove is
	// identified.
	channel->Unsubscribe<DamageOrder>(platform::runtime::BindMethod<&VitalityManager::OnDamageOrder>(this));
	channel->Unsubscribe<HealOrder>(platform::runtime::BindMethod<&VitalityManager::OnHealOrder>(this));
	channel = nullptr;
	entities = nullptr;
	// Pairs left from this channel must not match orders arriving after a later Initialize.
	pendingDamage.clear();
}

void VitalityManager::OnDestroy()
{
	Deinitialize();
}

bool VitalityManager::TryCastDamage(const CastDamageInfo& info)
{
	// Checked before the amount, so even a cast of zero damage needs a valid target.
	NetworkEntity& target = EntityOf(info.Target);
	if (info.DamageAmount <= 0)
	{
		return false;
	}
	VitalityComponent& vitality = *info.Target;
	// Reads the current values without changing them, so two casts made before the first order
	// arrives both predict from the same health.
	const ZarnokProtocol::DamageResult predicted = ZarnokProtocol::DamageProcessor::CalculateDamage(
		vitality.CurrentHealth(), vitality.CurrentArmor(), vitality.ArmorDamageReduction(), info.DamageAmount,
		info.ArmorPenetration);
	// The wire formula may predict more than the unit has (full penetration); feedback shows what can be lost.
	const DamageInfoLocal local{info.Target,
	                            info.Source,
	                            std::clamp(predicted.healthDmg, 0, std::max(vitality.CurrentHealth(), 0)),
	                            std::clamp(predicted.armorDmg, 0, std::max(vitality.CurrentArmor(), 0)),
	                            info.IsCritical,
	                            info.SourceType};
	vitality.ApplyLocalDamage(local);
	OnEntityDamaged_Local.Raise(local);

	const int32_t sourceViewId = info.Source != nullptr ? info.Source->ViewId() : NoSource;
	const platform::math::Vector3 position = target.GetTransform().Position();
	// Only x and z are sent; the height y is left out.
	std::array<float, 2> groundPosition{position.x, position.z};
	ZarnokProtocol::DamageRequest request;
	request.targetPVID = target.ViewId();
	request.sourcePVID = sourceViewId;
	request.damageAmount = info.DamageAmount;
	request.armorPenetration = info.ArmorPenetration;
	request.dmgIsCritical = info.IsCritical;
	request.targetPosition = ZarnokProtocol::MemorySlice<float>::Of(groundPosition);
	request.sourceType = info.SourceType;
	// False here means the request did not go out, yet the local events above have already been
	// raised.
	if (channel == nullptr || !channel->SendToServer(request))
	{
		return false;
	}
	// Remembered only after a successful send. A pair for an unsent request would linger and could
	// silence the feedback of a later order with the same target and source.
	pendingDamage.emplace_back(request.targetPVID, sourceViewId);
	if (pendingDamage.size() > PendingRequestLimit)
	{
		pendingDamage.pop_front();
	}
	return true;
}

void VitalityManager::TryCastHeal(const CastHealInfo& info)
{
	D::Assert(info.HealAmount > 0, "Vitality: a heal must be positive, got " + std::to_string(info.HealAmount));
	NetworkEntity& target = EntityOf(info.Target);
	const HealInfoLocal local{info.Target, info.HealAmount};
	info.Target->ApplyLocalHeal(local);
	OnEntityHealed_Local.Raise(local);
	// No pair is stored for heals; OnHealOrder decides by ownership of the target instead.
	if (channel != nullptr)
	{
		channel->SendToServer(ZarnokProtocol::HealRequest{target.ViewId(), info.HealAmount});
	}
}

void VitalityManager::OnDamageOrder(const DamageOrder& damageOrder)
{
	NetworkEntity* target = entities != nullptr ? entities->TryGetEntity(damageOrder.targetPVID) : nullptr;
	VitalityComponent* vitality = target != nullptr ? target->GetComponent<VitalityComponent>() : nullptr;
	if (vitality == nullptr)
	{
		platform::core::Log::Warning("Vitality: damage order for unknown unit " + std::to_string(damageOrder.targetPVID) +
		                             " ignored");
		return;
	}
	NetworkEntity* source = entities->TryGetEntity(damageOrder.sourcePVID);
	// Read before the order is applied, because ApplyValidatedDamage overwrites them and both
	// losses are measured from the old values.
	const int32_t health = vitality->CurrentHealth();
	const int32_t armor = vitality->CurrentArmor();
	// TakePending stands first so a matching pair is consumed even when health does not drop. An
	// order that lowers only armour raises no local event.
	if (!TakePending(damageOrder.targetPVID, damageOrder.sourcePVID) && health - int64_t{damageOrder.targetHealth} > 0)
	{
		const DamageInfoLocal local{vitality,
		                            source,
		                            Loss(health, damageOrder.targetHealth),
		                            Loss(armor, damageOrder.targetArmor),
		                            damageOrder.dmgIsCritical,
		                            damageOrder.sourceType};
		vitality->ApplyLocalDamage(local);
		OnEntityDamaged_Local.Raise(local);
	}
	const DamageInfoValidated validated{vitality,
	                                    source,
	                                    damageOrder.targetHealth,
	                                    damageOrder.targetArmor,
	                                    damageOrder.sourceType,
	                                    Loss(health, damageOrder.targetHealth),
	                                    Loss(armor, damageOrder.targetArmor)};
	// Captured beforehand because the call below may kill the unit. A target already dead ends
	// here silently; the killing order passes and raises both the damage and the death event.
	const bool wasAlive = vitality->IsAlive();
	vitality->ApplyValidatedDamage(validated);
	if (!wasAlive)
	{
		return;
	}
	OnEntityDamaged_Validated.Raise(validated);
	if (vitality->IsDead())
	{
		OnEntityDied_Validated.Raise(validated);
	}
}

void VitalityManager::OnHealOrder(const HealOrder& healOrder)
{
	NetworkEntity* target = entities != nullptr ? entities->TryGetEntity(healOrder.targetPVID) : nullptr;
	VitalityComponent* vitality = target != nullptr ? target->GetComponent<VitalityComponent>() : nullptr;
	if (vitality == nullptr)
	{
		platform::core::Log::Warning("Vitality: heal order for unknown unit " + std::to_string(healOrder.targetPVID) +
		                             " ignored");
		return;
	}
	// The client owning the target skips this feedback. Elsewhere the amount is the difference
	// from current health: 40 going to 65 gives 25.
	if (!target->IsMine())
	{
		const HealInfoLocal local{vitality,
		                          static_cast<int32_t>(int64_t{healOrder.targetHealth} - vitality->CurrentHealth())};
		vitality->ApplyLocalHeal(local);
		OnEntityHealed_Local.Raise(local);
	}
	const HealInfoValidated validated{vitality, healOrder.targetHealth};
	vitality->ApplyValidatedHeal(validated);
	OnEntityHealed_Validated.Raise(validated);
}

bool VitalityManager::TakePending(int32_t targetViewId, int32_t sourceViewId)
{
	// New pairs are appended at the back, so this finds the oldest match. Erasing one pair per
	// order lets two identical hits in flight be answered by two orders.
	const auto found = std::ranges::find(pendingDamage, std::pair{targetViewId, sourceViewId});
	if (found == pendingDamage.end())
	{
		return false;
	}
	pendingDamage.erase(found);
	return true;
}

} // namespace Zarnok
