#pragma once

#include "match/combat/control/ObjectTriggerBounds.h"
#include "match/world/Unit.h"

namespace Zarnok
{

class ILocalUnits;

/// Trigger bounds over units.
class UnitTriggerBounds : public ObjectTriggerBounds<Unit>
{
};

/// Trigger bounds that count only the unit the local player controls: the one of the local units set, else of the
/// scene's PlayersManager; without either nothing counts.
class LocalHeroTriggerBounds final : public UnitTriggerBounds
{
public:
	void SetLocalUnits(const ILocalUnits* units) { localUnits = units; }

protected:
	bool IsValid(const Unit& candidate) const override;

private:
	const ILocalUnits* localUnits = nullptr;
};

} // namespace Zarnok
