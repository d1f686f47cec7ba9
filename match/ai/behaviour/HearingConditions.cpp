/*
 * Decides whether the unit has heard enough, using the UnitHearing component beside the tree; a
 * missing component counts as silence, not as an error.
 */
#include "match/ai/behaviour/HearingConditions.h"

#include "match/ai/behaviour/UnitHearing.h"

namespace Zarnok
{

using platform::bt::TaskStatus;

UnitHearing* HearingOf(const UnitAiBehaviour& tree)
{
	return tree.GetComponent<UnitHearing>();
}

TaskStatus HearedSomething::OnUpdate()
{
	const UnitAiBehaviour* brain = UnitOwner();
	const UnitHearing* hearing = brain != nullptr ? HearingOf(*brain) : nullptr;
	const auto mask = static_cast<NoiseType>(noiseMask);
	bool heard = false;
	if (mask == NoiseType::Nothing)
	{
		heard = (hearing != nullptr && !hearing->hearingData.empty()) || noiseWeightThreshold <= 0;
	}
	else
	{
		// Without hearing the weight is 0, so a threshold of 0 or less still succeeds.
		heard = (hearing != nullptr ? hearing->HeardWeight(mask) : 0) >= noiseWeightThreshold;
	}
	return heard ? TaskStatus::Success : TaskStatus::Failure;
}

} // namespace Zarnok
