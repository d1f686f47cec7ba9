#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Component.h"

#include <array>
#include <cstdint>

namespace Zarnok
{

class StorageController;

/// A loot container (a stash or a bag): its storage, the loose loot that is not kept in slots (rounds per
/// ammunition type, aid kits, hard currency) and this client's inspection of it. Its id is its storage's id.
/// Main thread only.
class Lootable final : public platform::core::Component
{
public:
	enum class InspectionState
	{
		Uninspected = 0,
		InProgress = 1,
		Inspected = 2,
	};

	/// Rounds per AmmoType (pistol, rifle, shotgun).
	using Ammo = std::array<int32_t, 3>;

	/// Seconds a local inspection takes.
	int32_t inspectionTime = 3;
	Ammo ammo{};
	int32_t aidKits = 0;
	int32_t currencyHardCount = 0;
	bool isStash = false;

	/// The container's storage; set when the container is created.
	StorageController* Storage() const { return storage; }
	void SetStorage(StorageController& controller) { storage = &controller; }
	/// The storage's id; -1 before the storage is set.
	int32_t StorageId() const;

	float LocalInspectionTimer() const { return localInspectionTimer; }
	/// Clamps to [0, inspectionTime]; a change beyond float tolerance raises the timer, then the progress event.
	void SetLocalInspectionTimer(float value);
	/// Timer / inspection time; 1 for an instant (zero-time) inspection.
	float LocalInspectionProgress() const;

	InspectionState LocalInspectionState() const { return localInspectionState; }
	void SetLocalInspectionState(InspectionState value);
	InspectionState GlobalInspectionState() const { return globalInspectionState; }
	void SetGlobalInspectionState(InspectionState value);
	bool LocalSensed() const { return localSensed; }
	void SetLocalSensed(bool value);

	/// Rounds, aid kits or hard currency are still loose in it.
	bool HasLooseLoot() const;

	Event<float> onLocalInspectionTimerChanged;
	Event<float> onLocalInspectionProgressChanged;
	Event<InspectionState> onLocalInspectionStateChanged;
	Event<InspectionState> onGlobalInspectionStateChanged;
	Event<bool> onLocalSensedChanged;

private:
	StorageController* storage = nullptr;
	float localInspectionTimer = 0.0f;
	InspectionState localInspectionState = InspectionState::Uninspected;
	InspectionState globalInspectionState = InspectionState::Uninspected;
	bool localSensed = false;
};

} // namespace Zarnok
