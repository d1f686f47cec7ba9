#include "match/combat/control/UnitTriggerBounds.h"

#include "match/world/ILocalUnits.h"

namespace Zarnok
{

bool LocalHeroTriggerBounds::IsValid(const Unit& candidate) const
{
	return localUnits != nullptr && localUnits->LocalControlledUnit() == &candidate;
}

} // namespace Zarnok
