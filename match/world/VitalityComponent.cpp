#include "match/world/VitalityComponent.h"

#include "match/net/protocol/SharedRecords.h"
#include "platform/math/Mathf.h"

namespace Zarnok
{

namespace
{

float Fraction(int32_t value, int32_t maximum)
{
	return maximum <= 0 ? 0.0f
	                    : platform::math::Mathf::Clamp01(static_cast<float>(value) / static_cast<float>(maximum));
}

} // namespace

void VitalityComponent::SetCurrentHealth(int32_t value)
{
	if (currentHealth == value)
	{
		return;
	}
	currentHealth = value;
	OnHealthChanged.Raise(value);
}

void VitalityComponent::SetCurrentArmor(int32_t value)
{
	if (currentArmor == value)
	{
		return;
	}
	currentArmor = value;
	OnArmorChanged.Raise(value);
}

float VitalityComponent::NormalizedHealth() const
{
	return Fraction(currentHealth, maxHealth);
}

float VitalityComponent::NormalizedArmor() const
{
	return Fraction(currentArmor, maxArmor);
}

void VitalityComponent::Setup(const ZarnokProtocol::VitalityData& data)
{
	maxHealth = data.maxHealth;
	SetCurrentHealth(data.currentHealth);
	maxArmor = data.currentArmor;
	SetCurrentArmor(data.currentArmor);
	armorDamageReduction = data.armorDamageReduction;
}

void VitalityComponent::ApplyValidatedDamage(const DamageInfoValidated& info)
{
	if (!isAlive)
	{
		return;
	}
	SetCurrentHealth(info.TargetHealth);
	SetCurrentArmor(info.TargetArmor);
	OnDamaged_Validated.Raise(info);
	if (info.TargetHealth <= 0)
	{
		isAlive = false;
		OnDied_Validated.Raise(info);
	}
}

void VitalityComponent::ApplyValidatedHeal(const HealInfoValidated& info)
{
	if (!isAlive)
	{
		return;
	}
	SetCurrentHealth(info.TargetHealth);
	OnHealed_Validated.Raise(info);
}

} // namespace Zarnok
