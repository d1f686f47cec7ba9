#pragma once

#include "platform/runtime/Enum.h"

#include <cstdint>

namespace Zarnok::UI
{

/// What a floating text shows; picks its design. Documents name the values.
enum class FloatingTextDesignId : int32_t
{
	DEFAULT = 0,
	Ammo = 1,
	Heal = 2,
	/// Damage the local hero takes.
	EnemyDamage = 3,
	/// Damage any other unit takes.
	HeroDamageDefault = 4,
	/// The same, from a critical hit.
	HeroDamageCritical = 5,
	AidKit = 6,
	ReloadAborted = 7,
	HealingAborted = 8,
	NoAmmo = 9,
	CurrencyHard = 10,
	CurrencySoft = 11,
};
ZARNOK_DESCRIBE_ENUM(FloatingTextDesignId, DEFAULT, Ammo, Heal, EnemyDamage, HeroDamageDefault, HeroDamageCritical,
                     AidKit, ReloadAborted, HealingAborted, NoAmmo, CurrencyHard, CurrencySoft);

} // namespace Zarnok::UI
