/*
 * Ends the strategist's override by telling the BotController on the owner's unit to drop it; a
 * missing unit or controller is a failure.
 */
#include "match/ai/behaviour/BotTasks.h"

#include "match/ai/behaviour/BotController.h"
#include "match/world/Unit.h"

namespace Zarnok
{

platform::bt::TaskStatus RemoveOverride::OnUpdate()
{
	Unit* unit = OwnerUnit();
	BotController* brain = unit != nullptr ? unit->GetComponent<BotController>() : nullptr;
	if (brain == nullptr)
	{
		return platform::bt::TaskStatus::Failure;
	}
	brain->RemoveOverride();
	return platform::bt::TaskStatus::Success;
}

} // namespace Zarnok
