#pragma once

namespace Zarnok
{

class Unit;

/// Which units this client plays and watches (the players manager).
class ILocalUnits
{
public:
	virtual ~ILocalUnits() = default;
	/// The unit the local player steers; nullptr before it spawned.
	virtual Unit* LocalControlledUnit() const = 0;
	/// The unit the camera follows (the controlled one, or another after its death); nullptr when none.
	virtual Unit* LocalObservedUnit() const = 0;
};

} // namespace Zarnok
