#pragma once

#include "match/net/protocol/ProtocolEnums.h"

#include <cstdint>

namespace Zarnok
{

class NetworkEntity;
class VitalityComponent;

using ZarnokProtocol::DamageSourceType;

/// A hit a client deals: predicted at once, then asked of the authority.
struct CastDamageInfo
{
	VitalityComponent* Target = nullptr;
	/// nullptr for damage without a dealer (extermination, leaving the raid).
	NetworkEntity* Source = nullptr;
	int32_t DamageAmount = 0;
	bool IsCritical = false;
	/// Percent.
	int32_t ArmorPenetration = 0;
	DamageSourceType SourceType = DamageSourceType::None;
};

/// A heal a client asks for.
struct CastHealInfo
{
	VitalityComponent* Target = nullptr;
	int32_t HealAmount = 0;
};

/// An immediate, predicted loss (feedback only, never a fact).
struct DamageInfoLocal
{
	VitalityComponent* Target = nullptr;
	NetworkEntity* Source = nullptr;
	int32_t HealthDmgAmount = 0;
	int32_t ArmorDmgAmount = 0;
	bool IsCritical = false;
	DamageSourceType SourceType = DamageSourceType::None;
};

/// A loss the authority decided.
struct DamageInfoValidated
{
	VitalityComponent* Target = nullptr;
	NetworkEntity* Source = nullptr;
	/// Health and armour after the hit.
	int32_t TargetHealth = 0;
	int32_t TargetArmor = 0;
	DamageSourceType SourceType = DamageSourceType::None;
	/// What the hit took, in [0, the value before it].
	int32_t HealthDelta = 0;
	int32_t ArmorDelta = 0;
};

struct HealInfoLocal
{
	VitalityComponent* Target = nullptr;
	/// May be negative on peers that learn of a heal from an order below their health.
	int32_t HealAmount = 0;
};

struct HealInfoValidated
{
	VitalityComponent* Target = nullptr;
	int32_t TargetHealth = 0;
};

} // namespace Zarnok
