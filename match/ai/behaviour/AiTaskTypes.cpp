/*
 * Binds task classes to the names and parameter keys that tree documents use for them. Each
 * Register call gives a short and a full name, and the chained Field calls tie a key to a data
 * member of that class. The whole list runs inside the initialiser of a function-local static,
 * which is what limits it to one run per process. A new task needs its header included above and
 * an entry in this list before a document can name it.
 */
#include "match/ai/behaviour/AiTaskTypes.h"

#include "match/ai/behaviour/BotTasks.h"
#include "match/ai/behaviour/ExploreTasks.h"
#include "match/ai/behaviour/HearingConditions.h"
#include "match/ai/behaviour/IdleTasks.h"
#include "match/ai/behaviour/LookTasks.h"
#include "match/ai/behaviour/MobTasks.h"
#include "match/ai/behaviour/MoveTo.h"
#include "match/ai/behaviour/TargetConditions.h"
#include "match/ai/behaviour/UnitConditions.h"
#include "match/ai/behaviour/WeaponTasks.h"
#include "platform/bt/TaskTypes.h"

namespace Zarnok
{

void RegisterAiTaskTypes()
{
	using platform::bt::TaskTypes;
	// The language runs this initialiser on the first call and skips it afterwards, so no separate
	// flag has to be kept.
	static const bool done = []
	{
		// The key targetMask recurs for several conditions, but each registration points at the
		// member of its own class, so equal keys do not share a value.
		TaskTypes::Register<HasTarget>("HasTarget", "Zarnok.AI.HasTarget").Field("targetMask", &HasTarget::targetMask);
		TaskTypes::Register<CanSeeTarget>("CanSeeTarget", "Zarnok.AI.CanSeeTarget")
			.Field("targetMask", &CanSeeTarget::targetMask);
		TaskTypes::Register<GotDamaged>("GotDamaged", "Zarnok.AI.GotDamaged")
			.Field("targetMask", &GotDamaged::targetMask);
		TaskTypes::Register<IsInRange>("IsInRange", "Zarnok.AI.IsInRange").Field("range", &IsInRange::range);
		// Keys repeat the member names letter for letter, lookInMooveDirection included. They are
		// text, so renaming a member in code does not rename its key, and changing the key would
		// leave documents that use the old one without a match.
		TaskTypes::Register<MoveTo>("MoveTo", "Zarnok.AI.MoveTo")
			.Field("movementType", &MoveTo::movementType)
			.Field("moveInLookDirection", &MoveTo::moveInLookDirection)
			.Field("lookInMooveDirection", &MoveTo::lookInMooveDirection)
			.Field("startMoveSpeed", &MoveTo::startMoveSpeed)
			.Field("moveSpeed", &MoveTo::moveSpeed)
			.Field("accelerationTime", &MoveTo::accelerationTime)
			.Field("stopDistance", &MoveTo::stopDistance)
			.Field("randomWalkRadius", &MoveTo::randomWalkRadius)
			.Field("maxPathLength", &MoveTo::maxPathLength)
			.Field("timeout", &MoveTo::timeout);
		// An entry without Field calls exposes no parameters to documents; the task can only be
		// named there.
		TaskTypes::Register<HasRangeWeapon>("HasRangeWeapon", "Zarnok.AI.HasRangeWeapon");
		TaskTypes::Register<RangeWeaponCanAttack>("RangeWeaponCanAttack", "Zarnok.AI.RangeWeaponCanAttack");
		TaskTypes::Register<Shoot>("Shoot", "Zarnok.AI.Shoot");
		TaskTypes::Register<AttackWithRangeWeapon>("AttackWithRangeWeapon", "Zarnok.AI.AttackWithRangeWeapon");
		TaskTypes::Register<AttackWithMeleeWeapon>("AttackWithMeleeWeapon", "Zarnok.AI.AttackWithMeleeWeapon");
		// Parameters that are not bound here stay out of reach of a document, so a member added to
		// a task needs its own Field call as well.
		TaskTypes::Register<MeleeAttack>("MeleeAttack", "Zarnok.AI.MeleeAttack")
			.Field("rangeOverride", &MeleeAttack::rangeOverride)
			.Field("oneTime", &MeleeAttack::oneTime);
		TaskTypes::Register<RemoveOverride>("RemoveOverride", "Zarnok.AI.RemoveOverride");
		// The two health conditions use the same key, healthFactor, and differ in whose health
		// they are registered for, so a document has to pick the right task name.
		TaskTypes::Register<IsMyHealthLowerThan>("IsMyHealthLowerThan", "Zarnok.AI.IsMyHealthLowerThan")
			.Field("healthFactor", &IsMyHealthLowerThan::healthFactor);
		TaskTypes::Register<IsTargetHealthLowerThan>("IsTargetHealthLowerThan", "Zarnok.AI.IsTargetHealthLowerThan")
			.Field("healthFactor", &IsTargetHealthLowerThan::healthFactor);
		TaskTypes::Register<AmIInTheBush>("AmIInTheBush", "Zarnok.AI.AmIInTheBush");
		TaskTypes::Register<IsTotalAmmoMoreThan>("IsTotalAmmoMoreThan", "Zarnok.AI.IsTotalAmmoMoreThan")
			.Field("factor", &IsTotalAmmoMoreThan::factor);
		TaskTypes::Register<RangeWeaponIsLoaded>("RangeWeaponIsLoaded", "Zarnok.AI.RangeWeaponIsLoaded");
		TaskTypes::Register<WaitForReload>("WaitForReload", "Zarnok.AI.WaitForReload");
		TaskTypes::Register<HearedSomething>("HearedSomething", "Zarnok.AI.HearedSomething")
			.Field("noiseMask", &HearedSomething::noiseMask)
			.Field("noiseWeightThreshold", &HearedSomething::noiseWeightThreshold);
		// The key gaz also appears on Patrol, WanderInbounds and WanderAnywhere, bound separately
		// each time; setting it on one task leaves the others alone.
		TaskTypes::Register<Explore>("Explore", "Zarnok.AI.Explore").Field("gaz", &Explore::gaz);
		TaskTypes::Register<WaitExplore>("WaitExplore", "Zarnok.AI.WaitExplore");
		TaskTypes::Register<IdleBehaviourCheck>("IdleBehaviourCheck", "Zarnok.AI.IdleBehaviourCheck")
			.Field("behaviour", &IdleBehaviourCheck::behaviour);
		TaskTypes::Register<Patrol>("Patrol", "Zarnok.AI.Patrol").Field("gaz", &Patrol::gaz);
		TaskTypes::Register<WanderInbounds>("WanderInbounds", "Zarnok.AI.WanderInbounds")
			.Field("gaz", &WanderInbounds::gaz);
		TaskTypes::Register<WanderAnywhere>("WanderAnywhere", "Zarnok.AI.WanderAnywhere")
			.Field("gaz", &WanderAnywhere::gaz)
			.Field("randomRadiusMin", &WanderAnywhere::randomRadiusMin)
			.Field("randomRadiusMax", &WanderAnywhere::randomRadiusMax);
		TaskTypes::Register<ScanNodeForLoot>("ScanNodeForLoot", "Zarnok.AI.ScanNodeForLoot")
			.Field("targetOption", &ScanNodeForLoot::targetOption);
		TaskTypes::Register<Loot>("Loot", "Zarnok.AI.Loot");
		TaskTypes::Register<IsBackPackFull>("IsBackPackFull", "Zarnok.AI.IsBackPackFull");
		TaskTypes::Register<IsAimingTarget>("IsAimingTarget", "Zarnok.AI.IsAimingTarget")
			.Field("angularMargin", &IsAimingTarget::angularMargin)
			.Field("targetMask", &IsAimingTarget::targetMask);
		TaskTypes::Register<TutorialFlagCheck>("TutorialFlagCheck", "Zarnok.AI.TutorialFlagCheck")
			.Field("flag", &TutorialFlagCheck::flag);
		// Its movementType draws on the same MovementType values as MoveTo, here as the place to
		// look at. Renumbering or reusing an enumerator therefore affects both tasks.
		TaskTypes::Register<LookAt>("LookAt", "Zarnok.AI.LookAt")
			.Field("rotationDampingFactor", &LookAt::rotationDampingFactor)
			.Field("movementType", &LookAt::movementType);
		TaskTypes::Register<LookAround>("LookAround", "Zarnok.AI.LookAround")
			.Field("duration", &LookAround::duration)
			.Field("directionsCount", &LookAround::directionsCount);
		TaskTypes::Register<MoveInDirection>("MoveInDirection", "Zarnok.AI.MoveInDirection");
		TaskTypes::Register<HasObstacle>("HasObstacle", "Zarnok.AI.HasObstacle")
			.Field("checkRange", &HasObstacle::checkRange);
		TaskTypes::Register<WanderOnNavmesh>("WanderOnNavmesh", "Zarnok.AI.WanderOnNavmesh")
			.Field("radius", &WanderOnNavmesh::radius)
			.Field("maxPathLength", &WanderOnNavmesh::maxPathLength);
		TaskTypes::Register<MoveToFirePosition>("MoveToFirePosition", "Zarnok.AI.MoveToFirePosition");
		// This key starts with a capital letter, unlike the other keys in the list, because it
		// follows the member's spelling.
		TaskTypes::Register<SetAttentionMode>("SetAttentionMode", "Zarnok.AI.SetAttentionMode")
			.Field("AttentionMode", &SetAttentionMode::AttentionMode);
		TaskTypes::Register<MakeNoise>("MakeNoise", "Zarnok.AI.MakeNoise");
		// The value carries no information; returning completes the initialisation. If a
		// registration threw, the static would stay uninitialised and the next call would run the
		// list again from the top.
		return true;
	}();
	(void)done;
}

} // namespace Zarnok
