#pragma once

#include "platform/math/Vector3.h"

namespace Zarnok
{

class AmmoReserve;

/// What a firearm needs of the unit carrying it. Main thread only.
class IWeaponOwner
{
public:
	virtual ~IWeaponOwner() = default;
	/// Current speed over the run speed, in [0, 1].
	virtual float MovementFactor() const = 0;
	/// The unit's ammunition by type, from which reloads are paid.
	virtual AmmoReserve& Ammo() = 0;
	/// Where the unit stands, for the sounds of the weapon.
	virtual platform::math::Vector3 Position() const = 0;
};

} // namespace Zarnok
