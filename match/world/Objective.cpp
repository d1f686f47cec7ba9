/*
 * Turns collider contacts of a watched trigger volume into enter and exit events that name the
 * unit. Handlers added by Watch feed presences, which counts each unit's touching colliders and
 * holds its death subscription. The events follow contacts, so a unit with two colliders entering
 * raises two enters. The contest entries and the owner are separate state that contacts never
 * change.
 */
#include "match/world/Objective.h"

#include "libs/utils/FloatExtensions.h"
#include "libs/utils/LayerInfo.h"
#include "match/world/ColliderTriggerEvents.h"
#include "match/world/Unit.h"
#include "match/world/VitalityComponent.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

#include <algorithm>

namespace Zarnok
{

namespace
{

using OlvernLib::Extensions::FloatExtensions;

// Turns a duration into a share per second: 5 s gives 0.2, and a duration near zero gives 1
// instead of a division by zero.
float SpeedOf(float seconds)
{
	return FloatExtensions::ApproximatelyZero(seconds) ? 1.0f : 1.0f / seconds;
}

/// The unit of a collider on the Units layer; nullptr for any other collider.
Unit* UnitOf(platform::physics::Collider& collider)
{
	const platform::core::SceneObject& object = collider.Object();
	return object.Layer() == LayerInfo::Units().index ? object.GetComponentInParent<Unit>() : nullptr;
}

} // namespace

void Objective::Awake()
{
	contestDatas.reserve(3);
}

void Objective::OnDestroy()
{
	// The volume's handlers and the death handlers capture this, so all are removed before the
	// object goes; no exit events are raised.
	StopWatching();
	while (!presences.empty())
	{
		Forget(presences.begin());
	}
}

void Objective::Watch(ColliderTriggerEvents& trigger)
{
	// The handler fields hold one subscription each, so the old ones must be removed before they
	// are overwritten.
	StopWatching();
	watched = &trigger;
	enterHandler = trigger.onTriggerEnter.AddCallable([this](platform::physics::Collider& other) { OnTriggerEnter(other); });
	exitHandler = trigger.onTriggerExit.AddCallable([this](platform::physics::Collider& other) { OnTriggerExit(other); });
}

void Objective::StopWatching()
{
	if (ColliderTriggerEvents* trigger = watched.Get())
	{
		trigger->onTriggerEnter.Remove(enterHandler);
		trigger->onTriggerExit.Remove(exitHandler);
	}
	watched = nullptr;
}

float Objective::CaptureSpeed() const
{
	return SpeedOf(captureTime);
}

float Objective::DecaptureSpeed() const
{
	return SpeedOf(decaptureTime);
}

bool Objective::IsContested() const
{
	return std::ranges::any_of(contestDatas, [](const ContestData& entry) { return entry.isInBounds; });
}

bool Objective::UnitIsInBounds(const Unit& unit) const
{
	return std::ranges::any_of(contestDatas, [&unit](const ContestData& entry)
	                           { return entry.unit == &unit && entry.isInBounds; });
}

const ContestData* Objective::TryGetPrimaryContestData() const
{
	const ContestData* primary = nullptr;
	for (const ContestData& entry : contestDatas)
	{
		// Progress of 0, 0.4 and 0.4 gives the second entry: zero never qualifies and a tie keeps
		// the earlier one.
		if (entry.progress > 0.0f && (primary == nullptr || entry.progress > primary->progress))
		{
			primary = &entry;
		}
	}
	return primary;
}

void Objective::SetOwner(Unit& unit)
{
	owner = &unit;
	const auto entry = std::ranges::find(contestDatas, &unit, &ContestData::unit);
	if (entry != contestDatas.end())
	{
		// Read before the erase, which invalidates entry.
		ownerIsInBounds = entry->isInBounds;
		contestDatas.erase(entry);
	}
}

void Objective::ResetOwner()
{
	if (owner != nullptr && ownerIsInBounds)
	{
		// Needs the owner and its flag, so it comes before both are cleared; progress starts again
		// from 0.
		contestDatas.push_back({owner, true, 0.0f});
	}
	owner = nullptr;
	ownerIsInBounds = false;
}

std::vector<Objective::Presence>::iterator Objective::FindPresence(const Unit& unit)
{
	return std::ranges::find_if(presences, [&unit](const Presence& presence) { return presence.unit.Get() == &unit; });
}

void Objective::Forget(std::vector<Presence>::iterator presence)
{
	if (VitalityComponent* vitality = presence->vitality.Get())
	{
		// The handler is stored in the presence, so it must be used before the erase.
		vitality->OnDied_Validated.Remove(presence->deathHandler);
	}
	presences.erase(presence);
}

void Objective::OnTriggerEnter(platform::physics::Collider& other)
{
	Unit* unit = UnitOf(other);
	if (unit == nullptr)
	{
		return;
	}
	// Clears out units that no longer exist; done before the lookup because erasing invalidates
	// iterators.
	std::erase_if(presences, [](const Presence& presence) { return !presence.unit.IsAlive(); });
	auto presence = FindPresence(*unit);
	if (presence == presences.end())
	{
		// Contacts start at 0 because the increment below serves new and known units alike.
		Presence fresh{unit, unit->Vitality(), 0, {}};
		if (VitalityComponent* vitality = unit->Vitality())
		{
			fresh.deathHandler =
				vitality->OnDied_Validated.AddCallable([this, unit](const DamageInfoValidated&) { OnUnitDied(*unit); });
		}
		presences.push_back(std::move(fresh));
		// The push may reallocate the vector, so the iterator is taken afresh.
		presence = std::prev(presences.end());
	}
	++presence->contacts;
	onUnitEntersBounds.Raise(*this, *unit);
}

void Objective::OnTriggerExit(platform::physics::Collider& other)
{
	Unit* unit = UnitOf(other);
	if (unit == nullptr)
	{
		return;
	}
	const auto presence = FindPresence(*unit);
	if (presence == presences.end())
	{
		return; // its death already counted as leaving
	}
	// With two colliders inside, the first exit leaves 1 and keeps the death watch; the second
	// reaches 0 and drops it.
	if (--presence->contacts == 0)
	{
		Forget(presence);
	}
	onUnitExitsBounds.Raise(*this, *unit);
}

void Objective::OnUnitDied(Unit& unit)
{
	// Dropping the presence first means later exits of the dead unit's colliders find none and
	// raise no second exit.
	Forget(FindPresence(unit));
	onUnitExitsBounds.Raise(*this, unit);
}

} // namespace Zarnok
