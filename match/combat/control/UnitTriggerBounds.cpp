#include "match/combat/control/UnitTriggerBounds.h"

#include "match/world/ILocalUnits.h"
#include "match/world/PlayersManager.h"
#include "platform/core/EngineObject.h"

namespace Zarnok
{

bool LocalHeroTriggerBounds::IsValid(const Unit& candidate) const
{
	// Looked up at each entry: a map scene's bounds may wake before the raid's players manager.
	const ILocalUnits* units =
		localUnits != nullptr ? localUnits : platform::core::EngineObject::FindObjectOfType<PlayersManager>();
	return units != nullptr && units->LocalControlledUnit() == &candidate;
}

} // namespace Zarnok
