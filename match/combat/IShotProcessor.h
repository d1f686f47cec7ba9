#pragma once

namespace Zarnok
{

class Weapon;

/// How a firearm turns one bullet into something in the world (a flying projectile, an instant line cast). The
/// weapon owns its processor. Main thread only.
class IShotProcessor
{
public:
	virtual ~IShotProcessor() = default;
	/// Called once, before any Shoot, with the weapon that owns the processor.
	virtual void Setup(Weapon& weapon) = 0;
	/// Makes one bullet with its own dispersion from the weapon's current spread.
	virtual void Shoot() = 0;
};

} // namespace Zarnok
