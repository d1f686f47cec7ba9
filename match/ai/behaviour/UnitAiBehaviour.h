#pragma once

#include "libs/utils/Event.h"
#include "match/ai/behaviour/AiMemory.h"
#include "match/ai/behaviour/AiMovement.h"
#include "match/ai/behaviour/BotExploration.h"
#include "match/ai/behaviour/UnitPath.h"
#include "match/net/protocol/ProtocolEnums.h"
#include "match/world/MobIdlePlaces.h"
#include "platform/bt/BehaviorTree.h"
#include "platform/core/Handle.h"
#include "platform/core/Random.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Zarnok
{

class Definitions;
class ExtractionManager;
class LootingManager;
class NavigationGraph;
class NoiseManager;
class StorageManager;
class Unit;
class UnitsManager;
class VitalityComponent;
struct DamageInfoValidated;
struct UnitMovementInput;
namespace Networking
{
class MatchEventChannel;
}

/// The story progress of a running tutorial, one bit per step.
class ITutorialStory
{
public:
	virtual ~ITutorialStory() = default;
	virtual int32_t StoryFlags() const = 0;
};

/// The tree of one bot or mob: the runtime's tree plus what the unit's tasks share, its sight, the target it chose
/// and its path, and the hits it took (remembered on every peer). Each frame, on the peer that owns the unit, it
/// updates what it sees, then its target, forgets old hits, then walks towards movementData's target point on the
/// active navigation mesh; the tasks run when AIManager ticks the tree. Main thread only.
class UnitAiBehaviour : public platform::bt::BehaviorTree
{
public:
	using FactionTags = ZarnokProtocol::FactionTags;

	/// The unit this tree thinks for (the tree object is placed at its origin) and the registry it looks at (the
	/// registry must outlive the component); it listens to the unit's validated damage. The agent radius is the unit's
	/// navigation agent's, 0.5 m without one; the tree's own draws are seeded from the unit's view id.
	void Setup(Unit& thinker, const UnitsManager& registry);
	Unit* OwnerUnit() const { return unit.Get(); }
	/// The map's places the tasks walk to: its navigation graph and its extraction zones; either may be nullptr
	/// (a map without them).
	void SetPlaces(NavigationGraph* graph, ExtractionManager* extraction);
	NavigationGraph* Graph() const { return navigationGraph.Get(); }
	/// What a bot loots with: the inspection of containers and the match storages; either may be nullptr (no
	/// looting on this peer).
	void SetLooting(LootingManager* looting, StorageManager* storage);
	LootingManager* Looting() const;
	/// Asks the authority to move every item of storage storageId into the unit's backpack. False when not sent
	/// (no storages, no backpack, an unknown storage or nothing to move).
	bool PickupItems(int32_t storageId);
	/// The position of the extraction zone nearest to the tree, the first of equals; none without a zone.
	std::optional<platform::math::Vector3> GetClosestExtractionZone() const;
	/// What a scream needs: the raid's noises, the match events that tell the other clients, and the definitions
	/// that name the unit's scream sound; each must outlive the component or the next call, any may be nullptr
	/// (that part of the scream is left out).
	void SetVoice(NoiseManager* noise, Networking::MatchEventChannel* channel, const Definitions* defs);
	/// Screams at the current target, else at the first damager remembered, else at no one: tells the other
	/// clients (MonsterScreamEvent) and makes the scream's noise here.
	void Scream();
	/// The tutorial whose story TutorialFlagCheck reads; nullptr (no tutorial running): no flag is set.
	void SetTutorial(const ITutorialStory* story) { tutorial = story; }
	/// The story flags of the running tutorial; 0 without one.
	int32_t TutorialStoryFlags() const { return tutorial != nullptr ? tutorial->StoryFlags() : 0; }

	/// Forgets what is too old, dead or gone, then adds or refreshes every hostile unit of units in view and in
	/// line of sight at time now.
	void UpdateVisionData(const std::vector<Unit*>& units, float now);
	/// Keeps the current target while it is remembered and alive, else takes the first unit seen.
	void UpdateTargetData(float now);
	/// True with its last sighting when unit is in the vision memory.
	bool DidSeeUnitRecently(const Unit& seen, float& lastTimeSeen) const;
	bool IsHostileTo(FactionTags faction) const;
	/// Remembers a hit at time now when its source is a unit of the registry.
	void OnUnitDamaged(const DamageInfoValidated& info, float now);
	/// Forgets hits older than damageRememberTime.
	void UpdateDamagesData(float now);

	VisionParameters visionSettings;
	FindTargetParameters findTargetSettings;
	FactionTags hostileFactions = FactionTags::Stalkers;
	/// By the seen unit's AI target type; a type beyond it counts as priority 0.
	std::vector<int> targetPriorities;
	/// Highest priority first, then in order of sighting.
	std::vector<AIVisionTargetData> visionData;
	/// By the damager's AI target type; a type beyond it counts as priority 0.
	std::vector<int> damagerPriorities;
	float damageRememberTime = 5.0f;
	/// Highest priority first, then in order of arrival.
	std::vector<AIDamageData> damagesData;
	AITargetData currentTargetData;
	/// A place or player the bot strategist sends this tree to.
	std::optional<AITargetData> targetOverride;
	/// What the tasks ask of the unit's movement.
	AIMovementData movementData;
	/// Where the unit looks each frame before it walks (set by LookAt): the last target position, the loudest
	/// noise heard (cleared when nothing is heard), or straight ahead; the other types leave the look as it is.
	std::optional<MovementType> lookAtMovementType;
	UnitPath path;
	AIMeleeData meleeData;
	MeleeParameters meleeParameters;
	/// Where a bot went on the navigation graph and the loot it found there.
	BotExploration exploration;
	/// What a mob does without a target, from its placement: the route it patrols (at patrolCurrentPointIndex,
	/// -1 before the first point) or the areas it wanders in, and where its wandering goes now.
	MobIdleBehaviour idleBehaviour = MobIdleBehaviour::None;
	int patrolCurrentPointIndex = -1;
	platform::core::Handle<PatrolRoute> patrolRoute;
	std::vector<platform::core::Handle<WanderingBounds>> wanderingBounds;
	platform::math::Vector3 wanderingTargetPosition;
	/// This peer's own draws (task timers, random walks), apart from the match's seeded generator.
	platform::core::Random random{0};
	/// Seconds since the level loaded at this tree's last tick by AIManager; 0 before the first.
	float lastBtUpdateTime = 0.0f;

protected:
	void Update() override;
	void OnDestroy() override;

private:
	void Walk(Unit& self, float now);
	void LookAt(const Unit& self, UnitMovementInput& input);
	bool CanSee(const Unit& observer, const Unit& candidate) const;
	void Unsubscribe();

	platform::core::Handle<Unit> unit;
	const UnitsManager* units = nullptr;
	platform::core::Handle<NavigationGraph> navigationGraph;
	platform::core::Handle<ExtractionManager> extractionManager;
	platform::core::Handle<LootingManager> lootingManager;
	platform::core::Handle<StorageManager> storageManager;
	platform::core::Handle<NoiseManager> noiseManager;
	Networking::MatchEventChannel* matchEvents = nullptr;
	const Definitions* definitions = nullptr;
	const ITutorialStory* tutorial = nullptr;
	float agentRadius = 0.5f;
	platform::core::Handle<VitalityComponent> vitality;
	Event<const DamageInfoValidated&>::Handler damageHandler;
};

} // namespace Zarnok
