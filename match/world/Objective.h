#pragma once

#include "libs/utils/Event.h"
#include "match/world/VitalityRecords.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <vector>

namespace platform::physics
{
class Collider;
}

namespace Zarnok
{

class ColliderTriggerEvents;
class Unit;
class VitalityComponent;

/// One unit's presence in an objective.
struct ContestData
{
	Unit* unit = nullptr;
	/// Set only when an owner is handed back; entries made by the extraction manager keep false.
	bool isInBounds = false;
	/// Share of the capture done, 0..1.
	float progress = 0.0f;
};

/// An area of the map that units contest by standing in it. It hears the trigger volume it watches: a collider on
/// the Units layer entering or leaving it (or its unit dying while inside) is reported with the unit found on the
/// collider's parent. A unit counts as inside from its first collider's entry to its last collider's exit, and its
/// death is watched only while it is inside, so a death far away raises no exit. Main thread only.
class Objective : public platform::core::Component
{
public:
	/// Seconds.
	float captureTime = 10.0f;
	float decaptureTime = 5.0f;
	bool instantDecapture = false;

	/// Hears the volume's contacts from now on (and no longer the one watched before).
	void Watch(ColliderTriggerEvents& trigger);

	/// 1 / captureTime, or 1 for a capture time of zero.
	float CaptureSpeed() const;
	float DecaptureSpeed() const;
	float CaptureTime() const { return captureTime; }
	float DecaptureTime() const { return decaptureTime; }
	bool InstantDecapture() const { return instantDecapture; }

	std::vector<ContestData>& ContestDatas() { return contestDatas; }
	const std::vector<ContestData>& ContestDatas() const { return contestDatas; }
	/// Some entry has isInBounds set.
	bool IsContested() const;
	/// Some entry of unit has isInBounds set.
	bool UnitIsInBounds(const Unit& unit) const;
	/// The entry with the highest progress above 0, the earlier one on a tie; nullptr when none is above 0.
	const ContestData* TryGetPrimaryContestData() const;

	Unit* Owner() const { return owner; }
	bool OwnerIsInBounds() const { return ownerIsInBounds; }
	/// The unit holds the objective now; its entry, when it has one, goes and gives OwnerIsInBounds.
	void SetOwner(Unit& unit);
	/// Clears the owner; an owner that was inside gets a fresh entry with isInBounds set.
	void ResetOwner();

	Event<Objective&, Unit&> onUnitEntersBounds;
	Event<Objective&, Unit&> onUnitExitsBounds;

protected:
	void Awake() override;
	void OnDestroy() override;

private:
	/// A unit inside: how many of its colliders touch the volume, and the watch on its death.
	struct Presence
	{
		platform::core::Handle<Unit> unit;
		platform::core::Handle<VitalityComponent> vitality;
		int contacts = 0;
		Event<const DamageInfoValidated&>::Handler deathHandler;
	};

	void OnTriggerEnter(platform::physics::Collider& other);
	void OnTriggerExit(platform::physics::Collider& other);
	void OnUnitDied(Unit& unit);
	std::vector<Presence>::iterator FindPresence(const Unit& unit);
	void Forget(std::vector<Presence>::iterator presence);
	void StopWatching();

	std::vector<ContestData> contestDatas;
	std::vector<Presence> presences;
	Unit* owner = nullptr;
	bool ownerIsInBounds = false;
	platform::core::Handle<ColliderTriggerEvents> watched;
	Event<platform::physics::Collider&>::Handler enterHandler;
	Event<platform::physics::Collider&>::Handler exitHandler;
};

} // namespace Zarnok
