/*
 * Keeps a unit's memory of what it sees, whom it targets and who hurt it, and turns the movement
 * orders of the tree's tasks into input for the unit. Setup binds the brain to its unit and to
 * that unit's damage event; the other setters supply optional services, and features without
 * theirs do nothing or return an empty result. Each Update refreshes vision first, then the target
 * chosen from it, then the damage memory, and finally walks. Tasks such as MoveTo talk to this
 * class through movementData and currentTargetData.
 */
#include "match/ai/behaviour/UnitAiBehaviour.h"

#include "libs/utils/LayerInfo.h"
#include "libs/utils/MathUtils.h"
#include "match/ai/behaviour/UnitHearing.h"
#include "match/ai/noise/NoiseManager.h"
#include "match/net/MatchEventChannel.h"
#include "match/net/protocol/RaidRecords.h"
#include "match/world/ExtractionManager.h"
#include "match/world/ExtractionZone.h"
#include "match/world/LootingManager.h"
#include "match/world/NavigationGraph.h"
#include "match/world/StorageController.h"
#include "match/world/StorageManager.h"
#include "match/world/Unit.h"
#include "match/world/UnitMovementController.h"
#include "match/world/UnitStorages.h"
#include "match/world/UnitsManager.h"
#include "match/world/VitalityComponent.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Physics.h"
#include "shared_logic/engine/definitions/Definitions.h"

#include <algorithm>
#include <cstdint>

namespace Zarnok
{
namespace
{

bool IsAlive(const Unit& unit)
{
	return unit.Vitality() != nullptr && unit.Vitality()->IsAlive();
}

/// priorities[type]; 0 for a type the table does not cover.
int PriorityOf(const std::vector<int>& priorities, const Unit& unit)
{
	// With priorities {5, 10}, type 1 gives 10, while types 2 and -1 give 0.
	const int32_t type = unit.aiTargetTypeId;
	return type >= 0 && static_cast<std::size_t>(type) < priorities.size() ? priorities[type] : 0;
}

} // namespace

void UnitAiBehaviour::Setup(Unit& thinker, const UnitsManager& registry)
{
	// Must run while vitality still names the previous unit, or the old damage handler would stay
	// attached.
	Unsubscribe();
	// The tree sits at the unit's origin: range tests and arrival measure from it.
	GetTransform().SetLocalPositionAndRotation({}, platform::math::Quaternion::Identity());
	unit = thinker;
	units = &registry;
	vitality = thinker.Vitality();
	if (VitalityComponent* health = vitality.Get())
	{
		// The handler captures this, so it has to be removed before the brain goes away; OnDestroy
		// does that.
		damageHandler = health->OnDamaged_Validated.AddCallable(
			[this](const DamageInfoValidated& info)
			{ OnUnitDamaged(info, platform::core::Time::TimeSinceLevelLoad()); });
	}
	// Seeded from the view id, so a given mob draws the same sequence each time and different mobs
	// draw their own.
	random.InitState(thinker.ViewId());
	if (const auto* agent = thinker.GetComponent<platform::nav::NavMeshAgent>())
	{
		agentRadius = agent->Radius();
	}
}

void UnitAiBehaviour::SetPlaces(NavigationGraph* graph, ExtractionManager* extraction)
{
	navigationGraph = graph;
	extractionManager = extraction;
}

void UnitAiBehaviour::SetLooting(LootingManager* looting, StorageManager* storage)
{
	lootingManager = looting;
	storageManager = storage;
}

LootingManager* UnitAiBehaviour::Looting() const
{
	return lootingManager.Get();
}

bool UnitAiBehaviour::PickupItems(int32_t storageId)
{
	StorageManager* storage = storageManager.Get();
	const Unit* self = unit.Get();
	const UnitStorages* own = self != nullptr ? self->GetComponent<UnitStorages>() : nullptr;
	// The unit, its backpack and the storage manager are all needed; without any of them nothing
	// is moved.
	if (storage == nullptr || own == nullptr || own->Backpack == nullptr)
	{
		return false;
	}
	return storage->TransferAllItems(storageId, own->Backpack->StorageId());
}

std::optional<platform::math::Vector3> UnitAiBehaviour::GetClosestExtractionZone() const
{
	const ExtractionManager* extraction = extractionManager.Get();
	if (extraction == nullptr)
	{
		return std::nullopt;
	}
	const platform::math::Vector3 here = GetTransform().Position();
	std::optional<platform::math::Vector3> closest;
	float best = 0.0f;
	for (const ExtractionZone* zone : extraction->Zones())
	{
		const platform::math::Vector3 where = zone->GetTransform().Position();
		const float distance = platform::math::Vector3::Distance(here, where);
		// The first zone is taken unconditionally, so the initial best of 0 is never compared.
		// Distance is a straight line rather than a walking path, and on a tie the earlier zone
		// wins.
		if (!closest || distance < best)
		{
			closest = where;
			best = distance;
		}
	}
	return closest;
}

void UnitAiBehaviour::SetVoice(NoiseManager* noise, Networking::MatchEventChannel* channel, const Definitions* defs)
{
	noiseManager = noise;
	matchEvents = channel;
	definitions = defs;
}

void UnitAiBehaviour::Scream()
{
	Unit* self = unit.Get();
	if (self == nullptr)
	{
		return;
	}
	Unit* target = currentTargetData.Target.Get();
	// Without a current target the scream is aimed at the unit behind the first remembered hit,
	// which may itself be gone. The target then stays null and the event carries 0 in place of a
	// view id.
	if (target == nullptr && !damagesData.empty())
	{
		target = damagesData.front().damager.Get();
	}
	if (matchEvents != nullptr)
	{
		matchEvents->SendToOthers(
			ZarnokProtocol::MonsterScreamEvent{self->ViewId(), target != nullptr ? target->ViewId() : 0});
	}
	// The message to other clients and the local noise are independent, so either happens without
	// the other. Missing visuals still make a scream, with an empty sound name.
	if (NoiseManager* noise = noiseManager.Get())
	{
		const UnitVisualsDef* const* visuals = definitions != nullptr && self->def != nullptr
		                                           ? definitions->UnitVisualsDefDict.Find(self->def->Visuals)
		                                           : nullptr;
		noise->MakeScream(*self, target, visuals != nullptr ? (*visuals)->Sound_Scream : std::string());
	}
}

void UnitAiBehaviour::Update()
{
	Unit* self = unit.Get();
	// Only the client that owns the unit thinks for it.
	if (self == nullptr || units == nullptr || !self->IsMine())
	{
		return;
	}
	const float now = platform::core::Time::TimeSinceLevelLoad();
	// Vision must come before the target and share the same now: UpdateTargetData decides
	// visibility by comparing the time of sighting with now for exact equality.
	UpdateVisionData(units->Units(), now);
	UpdateTargetData(now);
	UpdateDamagesData(now);
	Walk(*self, now);
}

void UnitAiBehaviour::OnDestroy()
{
	Unsubscribe();
	BehaviorTree::OnDestroy();
}

void UnitAiBehaviour::Unsubscribe()
{
	if (VitalityComponent* health = vitality.Get())
	{
		health->OnDamaged_Validated.Remove(damageHandler);
	}
	vitality = nullptr;
}

void UnitAiBehaviour::OnUnitDamaged(const DamageInfoValidated& info, float now)
{
	// Damage whose source can't be resolved to a registered unit is not remembered. The stored
	// position is where the damager stood at the hit, not where it is later.
	Unit* damager = info.Source != nullptr && units != nullptr ? units->TryGetUnit(info.Source->ViewId()) : nullptr;
	if (damager != nullptr)
	{
		InsertByPriority(damagesData,
		                 AIDamageData{*damager, damager->position, PriorityOf(damagerPriorities, *damager), now});
	}
}

void UnitAiBehaviour::UpdateDamagesData(float now)
{
	// With a damageRememberTime of 5, a hit at second 10 is still kept at second 15 and goes just
	// after.
	std::erase_if(damagesData, [&](const AIDamageData& hit) { return now - hit.timestamp > damageRememberTime; });
}

void UnitAiBehaviour::Walk(Unit& self, float now)
{
	UnitMovementController* movement = self.MovementController();
	if (movement == nullptr)
	{
		return;
	}
	LookAt(self, movement->input);
	const PathPose pose{self.position, self.forward, agentRadius};
	// Without an active mesh no path is computed, yet Follow still runs with the path as it
	// stands.
	if (const platform::nav::NavMesh* mesh = platform::nav::NavMesh::Active())
	{
		path.UpdateIfNeeded(movementData, *mesh, pose, now);
	}
	path.Follow(movementData, pose, movement->input, movement->rotationDampingFactor);
}

void UnitAiBehaviour::LookAt(const Unit& self, UnitMovementInput& input)
{
	if (!lookAtMovementType)
	{
		return;
	}
	std::optional<platform::math::Vector3> point;
	switch (*lookAtMovementType)
	{
		case MovementType::LastTargetPos:
			point = currentTargetData.LastTargetPosition;
			break;
		case MovementType::NoisePos:
		case MovementType::DamagerPosition:
		{
			const UnitHearing* hearing = GetComponent<UnitHearing>();
			if (hearing != nullptr && !hearing->hearingData.empty())
			{
				point = hearing->hearingData.front().WorldPos;
				break;
			}
			// Nothing heard: the look-at ends and the unit looks straight ahead this frame.
			lookAtMovementType.reset();
			point = self.position + self.forward;
			break;
		}
		case MovementType::RandomPointsIdle:
		case MovementType::Retreat:
			point = self.position + self.forward;
			break;
		default:
			// No look point of its own: the look stays as it is.
			break;
	}
	if (point)
	{
		// The offset is not normalised, so its length is the distance to the point. Without a
		// point the previous look direction remains.
		input.lookDirection = *point - self.position;
	}
}

bool UnitAiBehaviour::IsHostileTo(FactionTags faction) const
{
	// Factions are bit flags: a hostile mask of binary 110 matches 010 but not 001, and a faction
	// of 0 is hostile to nobody.
	return (static_cast<std::uint8_t>(faction) & static_cast<std::uint8_t>(hostileFactions)) != 0;
}

void UnitAiBehaviour::UpdateVisionData(const std::vector<Unit*>& candidates, float now)
{
	// Forgetting comes before looking, so a unit that expired but is visible again now is inserted
	// as new. Dead or destroyed units go at once, whatever their age.
	std::erase_if(visionData,
	              [&](const AIVisionTargetData& entry)
	              {
					  const Unit* seen = entry.unit.Get();
					  return now - entry.LastTimeSeen > visionSettings.RememberTime || seen == nullptr ||
		                     !IsAlive(*seen);
				  });
	const Unit* observer = unit.Get();
	if (observer == nullptr)
	{
		return;
	}
	for (Unit* candidate : candidates)
	{
		if (candidate == nullptr || !CanSee(*observer, *candidate))
		{
			continue;
		}
		AIVisionTargetData entry{*candidate, now, PriorityOf(targetPriorities, *candidate)};
		auto known = std::find_if(visionData.begin(), visionData.end(),
		                          [&](const AIVisionTargetData& seen) { return seen.unit.Get() == candidate; });
		// A known unit is refreshed in place and keeps its rank in the list; only a newly seen one
		// is inserted by priority.
		if (known != visionData.end())
		{
			*known = entry;
		}
		else
		{
			InsertByPriority(visionData, entry);
		}
	}
}

bool UnitAiBehaviour::CanSee(const Unit& observer, const Unit& candidate) const
{
	// The cheap tests come first, so the raycast runs only for a living, hostile candidate within
	// range and angle.
	if (!IsHostileTo(candidate.factionTag) || !IsAlive(candidate))
	{
		return false;
	}
	// A unit in a bush is seen only from inside the same bush.
	if (candidate.isInBush && candidate.currentBush != observer.currentBush)
	{
		return false;
	}
	const platform::math::Vector3 offset = candidate.position - observer.position;
	const float distance = offset.Magnitude();
	// A zero distance gives no direction to test, and it also keeps the observer from seeing
	// itself.
	if (distance == 0.0f || distance > visionSettings.Distance)
	{
		return false;
	}
	// Angle is the full width of the view cone: 90 allows 45 degrees to either side.
	if (OlvernLib::Utilities::MathUtils::RelativeUnsignedAngleXZ(observer.forward, offset) >
	    visionSettings.Angle * 0.5f)
	{
		return false;
	}
	// The ray starts one unit above the ground position and runs parallel to the offset, so it
	// ends one unit above the candidate. Only terrain blocks it; other units do not.
	const platform::math::Vector3 eye = observer.position + platform::math::Vector3(0.0f, 1.0f, 0.0f);
	return !platform::physics::Physics::Raycast(eye, offset, std::min(visionSettings.Distance, distance),
	                                            LayerInfo::Terrain().mask,
	                                            platform::physics::QueryTriggerInteraction::Collide)
	            .has_value();
}

bool UnitAiBehaviour::DidSeeUnitRecently(const Unit& seen, float& lastTimeSeen) const
{
	auto entry = std::find_if(visionData.begin(), visionData.end(),
	                          [&](const AIVisionTargetData& known) { return known.unit.Get() == &seen; });
	if (entry == visionData.end())
	{
		return false;
	}
	// Written only on success; after a false result the caller's value is unchanged.
	lastTimeSeen = entry->LastTimeSeen;
	return true;
}

void UnitAiBehaviour::UpdateTargetData(float now)
{
	AITargetData& target = currentTargetData;
	if (Unit* current = target.Target.Get())
	{
		float lastSeen = 0.0f;
		// A target gone from the vision memory was not seen this frame either.
		target.isVisible = false;
		if (DidSeeUnitRecently(*current, lastSeen))
		{
			target.LastTimeTargetDetected = lastSeen;
			// The position follows the unit for as long as it stays in the vision memory, even in
			// frames when it is not seen.
			target.LastTargetPosition = current->GetTransform().Position();
			target.isVisible = lastSeen == now;
		}
		// A living target is kept until its memory runs out, even if a unit of higher priority
		// comes into view. With a RememberTime of 3, a target last seen at second 10 is held
		// through second 13.
		if (now - target.LastTimeTargetDetected <= findTargetSettings.RememberTime && IsAlive(*current))
		{
			return;
		}
	}
	target.Target = nullptr;
	// With nobody to choose, LastTargetPosition keeps its old value, so a walk to the last known
	// place can go on.
	if (visionData.empty())
	{
		return;
	}
	const AIVisionTargetData& first = visionData.front();
	target.Target = first.unit;
	target.LastTimeTargetDetected = first.LastTimeSeen;
	if (const Unit* chosen = first.unit.Get())
	{
		target.LastTargetPosition = chosen->GetTransform().Position();
	}
}

} // namespace Zarnok
