/*
 * Holds a container's inspection and sensing state and announces changes to it. The setters store
 * the new value before raising the event, so a listener that reads the container back sees the
 * current state, and setting an equal state raises nothing.
 */
#include "match/world/Lootable.h"

#include "libs/utils/FloatExtensions.h"
#include "match/world/StorageController.h"

#include <algorithm>

namespace Zarnok
{

int32_t Lootable::StorageId() const
{
	return storage != nullptr ? storage->StorageId() : -1;
}

void Lootable::SetLocalInspectionTimer(float value)
{
	// The inner max keeps the upper bound from falling below the lower one, which std::clamp does
	// not allow. With an inspection time of 3, a value of 3.2 is stored as 3.0.
	const float clamped = std::clamp(value, 0.0f, static_cast<float>(std::max(0, inspectionTime)));
	const float previous = localInspectionTimer;
	localInspectionTimer = clamped;
	// A change within tolerance is still stored, just not announced, so tiny steps are not lost.
	if (!OlvernLib::Extensions::FloatExtensions::Approximately(previous, clamped))
	{
		onLocalInspectionTimerChanged.Raise(clamped);
		onLocalInspectionProgressChanged.Raise(LocalInspectionProgress());
	}
}

float Lootable::LocalInspectionProgress() const
{
	// After 1.5 of 3 seconds this gives 0.5. The test also avoids a division by zero.
	return inspectionTime > 0 ? localInspectionTimer / static_cast<float>(inspectionTime) : 1.0f;
}

void Lootable::SetLocalInspectionState(InspectionState value)
{
	if (value != localInspectionState)
	{
		localInspectionState = value;
		onLocalInspectionStateChanged.Raise(value);
	}
}

void Lootable::SetGlobalInspectionState(InspectionState value)
{
	if (value != globalInspectionState)
	{
		globalInspectionState = value;
		onGlobalInspectionStateChanged.Raise(value);
	}
}

void Lootable::SetLocalSensed(bool value)
{
	if (value != localSensed)
	{
		localSensed = value;
		onLocalSensedChanged.Raise(value);
	}
}

bool Lootable::HasLooseLoot() const
{
	return aidKits > 0 || currencyHardCount > 0 || std::ranges::any_of(ammo, [](int32_t rounds) { return rounds > 0; });
}

} // namespace Zarnok
