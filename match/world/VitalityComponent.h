#pragma once

#include "libs/utils/Event.h"
#include "match/world/VitalityRecords.h"
#include "platform/core/Component.h"

#include <cstdint>
#include <string_view>

namespace ZarnokProtocol
{
struct VitalityData;
}

namespace Zarnok
{

/// Health and armour of one unit, with the authority's orders as the only source of change. Alive from
/// construction until a validated damage takes health to 0 or below, once; after that health, armour and the
/// component's events stay frozen. Main thread only.
class VitalityComponent final : public platform::core::Component
{
public:
	/// The pooled blood shown on a unit struck by a melee weapon.
	static constexpr std::string_view MeleeBloodEffect = "Impact_Blood";
	/// Played where a melee strike or a bullet hits a unit.
	static constexpr std::string_view UnitImpactSound = "raid_impact_mob";

	int32_t CurrentHealth() const { return currentHealth; }
	/// Stores and raises OnHealthChanged; an unchanged value does nothing.
	void SetCurrentHealth(int32_t value);
	int32_t MaxHealth() const { return maxHealth; }
	int32_t CurrentArmor() const { return currentArmor; }
	/// Stores and raises OnArmorChanged; an unchanged value does nothing.
	void SetCurrentArmor(int32_t value);
	int32_t MaxArmor() const { return maxArmor; }
	/// Percent of a hit the armour absorbs.
	int32_t ArmorDamageReduction() const { return armorDamageReduction; }
	bool IsAlive() const { return isAlive; }
	bool IsDead() const { return !isAlive; }
	/// CurrentHealth / MaxHealth in [0, 1]; 0 when MaxHealth <= 0.
	float NormalizedHealth() const;
	/// CurrentArmor / MaxArmor in [0, 1]; 0 when MaxArmor <= 0.
	float NormalizedArmor() const;
	/// Markers of dead units hide.
	bool ShowMarker() const { return isAlive; }

	/// Takes the spawn or equipment numbers: the armour given is also the maximum. Does not revive.
	void Setup(const ZarnokProtocol::VitalityData& data);

	/// Ignored when dead. Sets health then armour, shows the blood of a melee hit on a unit, raises
	/// OnDamaged_Validated, and on health <= 0 dies and raises OnDied_Validated.
	void ApplyValidatedDamage(const DamageInfoValidated& info);
	/// Ignored when dead. Sets health and raises OnHealed_Validated.
	void ApplyValidatedHeal(const HealInfoValidated& info);
	void ApplyLocalDamage(const DamageInfoLocal& info) { OnDamaged_Local.Raise(info); }
	void ApplyLocalHeal(const HealInfoLocal& info) { OnHealed_Local.Raise(info); }

	Event<int32_t> OnHealthChanged;
	Event<int32_t> OnArmorChanged;
	Event<const DamageInfoLocal&> OnDamaged_Local;
	Event<const HealInfoLocal&> OnHealed_Local;
	Event<const DamageInfoValidated&> OnDied_Validated;
	Event<const DamageInfoValidated&> OnDamaged_Validated;
	Event<const HealInfoValidated&> OnHealed_Validated;

private:
	/// The melee blood at the unit's hit box toward source, a metre up.
	void ShowMeleeBlood(const NetworkEntity* source);

	int32_t currentHealth = 0;
	int32_t maxHealth = 0;
	int32_t currentArmor = 0;
	int32_t maxArmor = 0;
	int32_t armorDamageReduction = 0;
	bool isAlive = true;
};

} // namespace Zarnok
