#pragma once

#include <cstdint>

namespace ZarnokProtocol
{

/// The outcome of one hit.
struct DamageResult
{
	int32_t newHealth = 0;
	int32_t newArmor = 0;
	/// Health taken.
	int32_t healthDmg = 0;
	/// Armour taken.
	int32_t armorDmg = 0;

	friend bool operator==(const DamageResult&, const DamageResult&) = default;
};

/// The integer damage formula shared with the room's authority.
class DamageProcessor
{
public:
	/// Splits a hit between armour and health. 32-bit arithmetic that wraps on overflow (as the authority's does),
	/// divisions truncating toward zero. The results are the wire contract and are not clamped further: a
	/// penetration of 100 or more, or below 0, takes the whole hit from health, so newHealth may go negative.
	/// [Units: health and armour points; penetration and reduction in percent]
	static DamageResult CalculateDamage(int32_t curHealth, int32_t curArmor, int32_t armorDmgReduction,
	                                    int32_t dmgAmount, int32_t dmgPenetration);
};

} // namespace ZarnokProtocol
