#pragma once

#include "libs/utils/Event.h"
#include "match/combat/IFocusable.h"
#include "match/net/protocol/ProtocolEnums.h"
#include "match/world/IUnitFogOfWar.h"
#include "match/world/NetworkEntity.h"
#include "match/world/VitalityRecords.h"
#include "match/world/storage/LooseLoot.h"
#include "platform/core/Handle.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Kuv::Stats
{
class StatsController;
}
namespace platform::physics
{
class Collider;
}

namespace Zarnok
{

class Bush;
class Definitions;
class ILocalUnits;
class IMovementAgent;
class MonoStatsController;
class UnitMovementController;
class UnitMovementSyncController;
class VitalityComponent;
struct UnitDef;
struct UnitVisualsDef;

/// One actor of a raid (a player's hero, a bot, a mob) on a scene object made from the unit template. Its
/// components are wired on the template and found when it wakes; UnitsManager builds it. When it dies (a validated
/// order) it stops moving, streaming and being hit, and stays as a body until despawned, visible for good once an eye
/// has reached it. Main thread only.
class Unit final : public NetworkEntity, public IFocusable
{
public:
	using UnitAssignmentType = ZarnokProtocol::UnitAssignmentType;
	using FactionTags = ZarnokProtocol::FactionTags;

	/// The unit's definition row; set by the build before Initialize.
	const UnitDef* def = nullptr;
	FactionTags factionTag = FactionTags::NONE;
	std::string NickName;
	/// Player units this unit killed.
	int32_t playersKilled = 0;
	bool isExtracting = false;
	bool isExtracted = false;
	/// Bush state, kept by SetInBush: a unit in a bush is seen only from inside the same bush.
	bool isInBush = false;
	bool localPlayerInTheSameBush = false;
	Bush* currentBush = nullptr;
	/// The unit's hidden-unit controller, set by the fog-of-war manager; none while the unit is the revealed one.
	platform::core::Handle<IUnitFogOfWar> fogOfWarHideable;
	/// Row of this unit's type in the AI target types; -1 when none matches.
	int32_t aiTargetTypeId = -1;
	/// World pose written once per frame by the movement controller, for readers that should not ask the engine.
	platform::math::Vector3 position;
	platform::math::Vector3 forward;
	platform::math::Vector3 right;
	/// The loaded model under the unit; nullptr until built or when its visuals could not be loaded.
	platform::core::SceneObject* Visuals = nullptr;
	/// The definition row of the loaded model (its sounds); nullptr until built.
	const UnitVisualsDef* visualsDef = nullptr;

	/// What a mob drops beside its backpack's items when it dies; nothing for heroes and bots.
	LooseLoot looseLoot;

	/// Sets the AI target type from the definition, then initialises the movement controller with agent.
	void Initialize(const Definitions& definitions, const ILocalUnits* localUnits,
	                std::unique_ptr<IMovementAgent> agent);
	/// A bot takes the "bot" AI target type whatever its definition says.
	void SetUnitType(UnitAssignmentType type, const Definitions& definitions);
	UnitAssignmentType UnitType() const { return unitType; }

	UnitMovementController* MovementController() const { return movementController; }
	VitalityComponent* Vitality() const { return vitalityComponent; }
	UnitMovementSyncController* SyncController() const { return syncController; }
	platform::physics::Collider* HitBox() const { return hitbox; }
	/// The unit's stats; nullptr before the build.
	Kuv::Stats::StatsController* Stats() const;
	/// The local player steers this unit.
	bool IsLocalControlled() const;
	/// The camera follows this unit.
	bool IsLocalObserved() const;

	/// The unit's hit box entered (true) or left (false) bush, told before the bush lists or unlists it. When this
	/// is the observed unit, the units already in the bush learn they share it with the local player and are shown
	/// (hidden again when it leaves); otherwise this unit is hidden while it is in a bush without the observed unit,
	/// and its fog hideable is on only outside bushes.
	void SetInBush(bool inBush, Bush& bush);

	/// The aim focus: the transform position, a circle of the definition's selection radius (0 without one).
	platform::math::Vector3 FocusPosition() const override;
	float CircleWidgetRadius() const override;
	platform::math::Vector3 CircleWidgetPosition() const override { return FocusPosition(); }
	/// Outside a bush, or in the bush the local observed unit is in.
	bool CanBeFocused() const override { return !isInBush || localPlayerInTheSameBush; }

	/// Takes the sync controller the build added.
	void SetSyncController(UnitMovementSyncController& controller) { syncController = &controller; }

protected:
	void Awake() override;
	void Start() override;
	void OnDestroy() override;

private:
	void OnDied(const DamageInfoValidated& info);

	const ILocalUnits* localUnits = nullptr;
	UnitAssignmentType unitType = UnitAssignmentType::None;
	UnitMovementController* movementController = nullptr;
	VitalityComponent* vitalityComponent = nullptr;
	UnitMovementSyncController* syncController = nullptr;
	platform::physics::Collider* hitbox = nullptr;
	MonoStatsController* monoStatsController = nullptr;
	Event<const DamageInfoValidated&>::Handler deathHandler;
};

} // namespace Zarnok
