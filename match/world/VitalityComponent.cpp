/*
 * Applies the server's decisions to one unit's health and armour and turns them into events.
 * Validated damage goes through the two setters first, so change events fire before the damage
 * event, and the death event comes last. The isAlive flag gates both validated paths: once it is
 * false, further damage and heals return without touching anything.
 */
#include "match/world/VitalityComponent.h"

#include "match/ai/effects/ParticleEffect.h"
#include "match/net/protocol/SharedRecords.h"
#include "match/world/Unit.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"

namespace Zarnok
{

namespace
{

// The cast to float comes before the division, since integers would truncate 30 / 120 to 0 instead
// of giving 0.25. Clamping turns 150 / 100 into 1 and a negative value into 0.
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
	// Raised after the store, so a listener reading CurrentHealth sees the new value.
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
	// The maximum goes in before the current value because SetCurrentHealth raises its event at
	// once, and a listener asking for NormalizedHealth must divide by the new maximum.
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
	if (info.SourceType == DamageSourceType::MeleeWeapon)
	{
		ShowMeleeBlood(info.Source);
	}
	OnDamaged_Validated.Raise(info);
	if (info.TargetHealth <= 0)
	{
		// Cleared before the death event so its listeners see IsDead, while OnDamaged_Validated
		// listeners still saw the killing hit on a living unit.
		isAlive = false;
		OnDied_Validated.Raise(info);
	}
}

void VitalityComponent::ShowMeleeBlood(const NetworkEntity* source)
{
	const Unit* target = GetComponent<Unit>();
	if (target == nullptr)
	{
		return;
	}
	const platform::math::Vector3 position = GetTransform().Position();
	platform::math::Vector3 toSource;
	// A direction cannot be normalised from almost no distance, so a missing or coinciding source
	// skips this step.
	if (source != nullptr && (source->GetTransform().Position() - position).Magnitude() > 0.00001f)
	{
		toSource = (source->GetTransform().Position() - position).Normalized();
	}
	// A missing hit box or one that is not a capsule gives radius 0, leaving the blood on the
	// unit's axis.
	const auto* hitBox = dynamic_cast<const platform::physics::CapsuleCollider*>(target->HitBox());
	const float radius = hitBox != nullptr ? hitBox->Radius() : 0.0f;
	ParticleEffect& blood = VisualEffect::GetEffect<ParticleEffect>(std::string(MeleeBloodEffect), false);
	blood.GetTransform().SetPosition(position + toSource * radius + platform::math::Vector3::Up());
	blood.GetTransform().SetRotation(
		platform::math::Quaternion::FromToRotation(platform::math::Vector3::Up(), toSource));
	blood.Play();
	if (platform::audio::AudioSystem* audio = platform::audio::AudioSystem::Current())
	{
		audio->Play3D(UnitImpactSound, blood.GetTransform().Position(), 1.0f);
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
