#pragma once

#include "libs/utils/Event.h"
#include "match/combat/AidKitHealTicks.h"
#include "match/combat/IPlayerActions.h"
#include "match/world/VitalityRecords.h"
#include "platform/audio/SoundHandle.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "shared_logic/engine/definitions/DefinitionRecords.h"

#include <memory>
#include <optional>

namespace Kuv::Stats
{
class BuffBase;
}

namespace Zarnok
{

class Definitions;
class ISupplyInventory;
class Unit;
class VitalityManager;

/// The aid kit of a unit: a use heals its owner over a few seconds in ticks sent to the authority as heals, slows
/// the owner down meanwhile, and spends one "Supply_AidKit" of the player's inventory at the start or at the finish
/// as its definition says. Only the local player's own hero uses it: the inventory is the local player's. Validated
/// damage aborts an interruptible use; an abort spends nothing. Game time, one step per frame. Main thread only.
class AidKitSupply final : public platform::core::Component, public IPlayerSupplyUser
{
public:
	static constexpr const char* AidKitDefId = "Supply_AidKit";
	/// Seconds over which the heal sound fades out when the use ends.
	static constexpr const char* HealSound = "ui_aidkit";
	static constexpr float HealSoundFade = 0.3f;

	struct Services
	{
		const Definitions* Defs = nullptr;
		VitalityManager* Vitality = nullptr;
		ISupplyInventory* Inventory = nullptr;
	};

	/// Takes the services and this kit's rows. Asserts that every service is set, that the object carries a Unit
	/// and that the definitions hold the kit's supply and aid-kit rows.
	void Initialize(const Services& services);

	/// The local hero alive, below its maximum health, not already healing, with an item in the inventory.
	bool CanUse() const;
	/// Starts a use when CanUse; otherwise nothing happens.
	void TryUse() override;
	/// Stops a running use: no further heals, the slow-down removed, OnEffectFinish then OnEffectAbort raised.
	void Abort();

	bool EffectInProgress() const { return effectInProgress; }
	/// Progress of the running use in [0, 1].
	float NormalizedEffectTime() const { return normalizedEffectTime; }
	int32_t ChargesCount() const;

	Event<> OnEffectStart;
	/// At the normal finish and at an abort.
	Event<> OnEffectFinish;
	Event<AidKitSupply&> OnEffectAbort;
	/// Once per frame of the use.
	Event<> OnEffectUpdate;

protected:
	void OnDestroy() override;

private:
	platform::core::Routine UseRoutine();
	void FinishEffect();
	void OnEffectFinished();
	void OnOwnerDamaged(const DamageInfoValidated& info);

	Services services;
	Unit* owner = nullptr;
	std::optional<SupplyDef> supplyDef;
	std::optional<AidKitDef> aidKitDef;
	platform::core::RoutineHandle useRoutine;
	std::shared_ptr<Kuv::Stats::BuffBase> speedBuff;
	platform::audio::SoundHandle healSound;
	bool effectInProgress = false;
	bool damageHandlerSet = false;
	float normalizedEffectTime = 0.0f;
};

} // namespace Zarnok
