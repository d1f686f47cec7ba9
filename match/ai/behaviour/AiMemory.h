#pragma once

#include "platform/core/Handle.h"
#include "platform/math/Vector3.h"

#include <algorithm>
#include <vector>

namespace Zarnok
{

class Unit;

/// Sight of the unit's registry, in units and seconds since the level loaded.
struct VisionParameters
{
	float Distance = 10.0f;
	/// Full width of the view cone, degrees.
	float Angle = 90.0f;
	float RememberTime = 5.0f;
};

/// How long a target is kept after it was last seen.
struct FindTargetParameters
{
	float RememberTime = 5.0f;
};

/// A unit seen, with its priority (higher first) and when it was last seen.
struct AIVisionTargetData
{
	platform::core::Handle<Unit> unit;
	float LastTimeSeen = 0.0f;
	int priority = 0;
};

/// A hit the unit took: who dealt it, from where, and when.
struct AIDamageData
{
	platform::core::Handle<Unit> damager;
	/// Where the damager stood when the hit arrived.
	platform::math::Vector3 position;
	int priority = 0;
	float timestamp = 0.0f;
};

/// The unit the tree acts on and where it was last known to be.
struct AITargetData
{
	platform::core::Handle<Unit> Target;
	platform::math::Vector3 LastTargetPosition;
	float LastTimeTargetDetected = 0.0f;
	/// Seen in the current frame.
	bool isVisible = false;
};

/// When the target last stood in the strike line and when it did not, and whether the unit is striking.
struct AIMeleeData
{
	float LastTimeWantMelee = 0.0f;
	float LastTimeDontWantMelee = 0.0f;
	bool MeleeAttacking = false;
};

struct MeleeParameters
{
	/// Seconds the target must stay in the strike line before the first strike.
	float MeleeStartDelay = 0.0f;
};

/// Inserts entry before the first entry of lower priority, so the list stays highest first and an entry arriving
/// later goes after earlier ones of equal priority.
template <class Entry>
void InsertByPriority(std::vector<Entry>& list, Entry entry)
{
	auto lower =
		std::find_if(list.begin(), list.end(), [&](const Entry& other) { return other.priority < entry.priority; });
	list.insert(lower, std::move(entry));
}

} // namespace Zarnok
