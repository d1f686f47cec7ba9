/*
 * Makes the combat components available to documents, together with the effect, shooting
 * configuration and unit visuals types they are used with. Calling RegisterWeaponComponentTypes is
 * enough to get the visuals registered as well. Repeated calls pass through the three nested
 * registrations again but add the types of this function once.
 */
#include "match/combat/weapons/WeaponComponentTypes.h"

#include "match/ai/effects/EffectComponentTypes.h"
#include "match/combat/ShootingConfig.h"
#include "match/combat/weapons/AidKitSupply.h"
#include "match/combat/weapons/BodyShape.h"
#include "match/combat/weapons/BulletProjectile.h"
#include "match/combat/weapons/UnitMeleeController.h"
#include "match/combat/weapons/UnitWeaponController.h"
#include "match/combat/weapons/VisualsComponentTypes.h"
#include "match/combat/weapons/WeaponsManager.h"
#include "platform/core/DocumentTypes.h"
#include "platform/runtime/TypeRegistry.h"

namespace Zarnok
{

void RegisterWeaponComponentTypes()
{
	using platform::core::DocumentTypes;
	// These three run on each call, ahead of the guard, so each has to cope with being called
	// again; the visuals one does so with a guard of its own.
	RegisterEffectComponentTypes();
	ShootingConfig::RegisterTypes();
	RegisterUnitVisualsComponentTypes();
	if (platform::runtime::TypeRegistry::Of<UnitWeaponController>() != nullptr)
	{
		return;
	}
	DocumentTypes::RegisterComponent<UnitWeaponController>("UnitWeaponController", "Zarnok.Match.UnitWeaponController");
	DocumentTypes::RegisterComponent<UnitMeleeController>("UnitMeleeController", "Zarnok.Match.UnitMeleeController");
	DocumentTypes::RegisterComponent<AidKitSupply>("AidKitSupply", "Zarnok.Match.AidKitSupply");
	DocumentTypes::RegisterComponent<BodyShape>("BodyShape", "Zarnok.Match.BodyShape");
	DocumentTypes::RegisterComponent<WeaponsManager>("WeaponsManager", "Zarnok.Match.WeaponsManager");
	// Kept before BulletProjectile, whose hit effects are configured next.
	DocumentTypes::RegisterRecord<LayerEffectsPair>("LayerEffectsPair", "Zarnok.Effects.LayerEffectsPair")
		.Field("LayerMask", &LayerEffectsPair::LayerMask)
		.Field("EffectInfos", &LayerEffectsPair::EffectInfos);
	DocumentTypes::RegisterComponent<BulletProjectile>("BulletProjectile", "Zarnok.Effects.BulletProjectile")
		.Field("BulletTraceName", &BulletProjectile::BulletTraceName)
		.Field("CollisionMask", &BulletProjectile::CollisionMask)
		.Field("HitEffects", &BulletProjectile::HitEffects);
}

} // namespace Zarnok
