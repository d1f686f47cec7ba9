#pragma once

namespace Zarnok
{

/// Makes the weapons usable in scene and template documents: UnitWeaponController, UnitMeleeController,
/// AidKitSupply, BodyShape, WeaponsManager and BulletProjectile ("BulletTraceName", "CollisionMask"), with the
/// pooled effects they use and the shooting configuration. Once per process: later calls do nothing. Main thread,
/// at start-up.
void RegisterWeaponComponentTypes();

} // namespace Zarnok
