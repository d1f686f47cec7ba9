#pragma once

#include "match/ai/behaviour/AiMemory.h"
#include "match/ai/behaviour/AiMovement.h"
#include "match/ai/behaviour/UnitPath.h"
#include "match/net/protocol/ProtocolEnums.h"
#include "platform/bt/BehaviorTree.h"
#include "platform/core/Handle.h"
#include "platform/core/Random.h"

#include <optional>
#include <vector>

namespace Zarnok
{

class Unit;
class UnitsManager;

/// The tree of one bot or mob: the runtime's tree plus what the unit's tasks share, its sight, the target it chose
/// and its path. Each frame, on the peer that owns the unit, it updates what it sees, then its target, then walks
/// towards movementData's target point on the active navigation mesh; the tasks run when AIManager ticks the tree.
/// Main thread only.
class UnitAiBehaviour : public platform::bt::BehaviorTree
{
public:
	using FactionTags = ZarnokProtocol::FactionTags;

	/// The unit this tree thinks for and the registry it looks at; both must outlive the component. The agent
	/// radius is the unit's navigation agent's, 0.5 m without one; the tree's own draws are seeded from the unit's
	/// view id.
	void Setup(Unit& thinker, const UnitsManager& registry);
	Unit* OwnerUnit() const { return unit.Get(); }

	/// Forgets what is too old, dead or gone, then adds or refreshes every hostile unit of units in view and in
	/// line of sight at time now.
	void UpdateVisionData(const std::vector<Unit*>& units, float now);
	/// Keeps the current target while it is remembered and alive, else takes the first unit seen.
	void UpdateTargetData(float now);
	/// True with its last sighting when unit is in the vision memory.
	bool DidSeeUnitRecently(const Unit& seen, float& lastTimeSeen) const;
	bool IsHostileTo(FactionTags faction) const;

	VisionParameters visionSettings;
	FindTargetParameters findTargetSettings;
	FactionTags hostileFactions = FactionTags::Stalkers;
	/// By the seen unit's AI target type; a type beyond it counts as priority 0.
	std::vector<int> targetPriorities;
	/// Highest priority first, then in order of sighting.
	std::vector<AIVisionTargetData> visionData;
	AITargetData currentTargetData;
	/// A place or player the bot strategist sends this tree to.
	std::optional<AITargetData> targetOverride;
	/// What the tasks ask of the unit's movement.
	AIMovementData movementData;
	UnitPath path;
	AIMeleeData meleeData;
	MeleeParameters meleeParameters;
	/// This peer's own draws (task timers, random walks), apart from the match's seeded generator.
	platform::core::Random random{0};
	/// Seconds since the level loaded at this tree's last tick by AIManager; 0 before the first.
	float lastBtUpdateTime = 0.0f;

protected:
	void Update() override;

private:
	void Walk(Unit& self, float now);
	bool CanSee(const Unit& observer, const Unit& candidate) const;
	int PriorityOf(const Unit& candidate) const;

	platform::core::Handle<Unit> unit;
	const UnitsManager* units = nullptr;
	float agentRadius = 0.5f;
};

} // namespace Zarnok
