#include "match/net/protocol/DamageProcessor.h"

#include "match/net/protocol/MathUtils.h"

namespace ZarnokProtocol
{
namespace
{
// Wrapping 32-bit operations: computed in uint32 (defined modulo 2^32) and converted back (C++20 defines the
// conversion as modular).
int32_t WrapMul(int32_t a, int32_t b)
{
	return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

int32_t WrapSub(int32_t a, int32_t b)
{
	return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

/// Truncating division by a positive constant; never overflows.
int32_t DivideBy100(int32_t value)
{
	return value / 100;
}

/// |value| with |INT32_MIN| wrapping to INT32_MIN, as 32-bit negation does.
int32_t WrapAbs(int32_t value)
{
	return value < 0 ? WrapSub(0, value) : value;
}
} // namespace

DamageResult DamageProcessor::CalculateDamage(int32_t curHealth, int32_t curArmor, int32_t armorDmgReduction,
                                              int32_t dmgAmount, int32_t dmgPenetration)
{
	DamageResult result{curHealth, curArmor, dmgAmount, 0};
	if (curHealth <= 0)
	{
		return result;
	}
	if (dmgPenetration >= 0)
	{
		const int32_t absorbed = DivideBy100(WrapMul(armorDmgReduction, dmgAmount));
		const int32_t raw = DivideBy100(WrapMul(WrapSub(100, dmgPenetration), absorbed));
		result.armorDmg = MathUtils::Clamp(WrapAbs(raw), 0, curArmor);
		result.newArmor = WrapSub(curArmor, result.armorDmg);
		if (dmgPenetration < 100)
		{
			result.healthDmg = MathUtils::Clamp(WrapSub(dmgAmount, result.armorDmg), 0, curHealth);
		}
	}
	result.newHealth = WrapSub(curHealth, result.healthDmg);
	return result;
}

} // namespace ZarnokProtocol
