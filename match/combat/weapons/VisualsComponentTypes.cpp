/*
 * Describes the parts of a unit model to the document system, so that models can name these
 * components and set the listed fields. One guarded function does it in a single pass: first the
 * behaviours that animator controllers refer to, then components and records with their fields,
 * and last the handlers of animation events. The quoted names are separate from the C++ names, so
 * a member can be renamed here without changing what documents use, while changing a quoted name
 * affects the documents that contain it.
 */
#include "match/combat/weapons/VisualsComponentTypes.h"

#include "match/combat/weapons/DeathDirectionalAnimationLayer.h"
#include "match/combat/weapons/DeathSimpleAnimationLayer.h"
#include "match/combat/weapons/FootstepsSoundController.h"
#include "match/combat/weapons/HandsControlAnimationBehaviour.h"
#include "match/combat/weapons/HitsAnimationLayer.h"
#include "match/combat/weapons/MeleeAttackAnimationLayer.h"
#include "match/combat/weapons/MovementCharacterAnimationLayer.h"
#include "match/combat/weapons/MovementMonsterAnimationLayer.h"
#include "match/combat/weapons/ShootingAnimationLayer.h"
#include "match/combat/weapons/SupplyAnimationLayer.h"
#include "match/combat/weapons/UnitAnimationController.h"
#include "match/combat/weapons/UnitRigController.h"
#include "match/combat/weapons/UnitVisuals.h"
#include "match/combat/weapons/WeaponView.h"
#include "match/world/UnitTeamColors.h"
#include "platform/anim/AnimationEvents.h"
#include "platform/anim/Animator.h"
#include "platform/anim/RigConstraints.h"
#include "platform/core/DocumentTypes.h"
#include "platform/core/ReferenceFieldTraits.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/TypeRegistry.h"

namespace Zarnok
{

void RegisterUnitVisualsComponentTypes()
{
	using platform::core::DocumentTypes;
	// UnitVisuals stands for the whole set: once it is known, the rest is taken as registered too.
	// Registering it somewhere else beforehand would therefore skip everything below. A type added
	// to this function belongs after this test.
	if (platform::runtime::TypeRegistry::Of<UnitVisuals>() != nullptr)
	{
		return;
	}
	// Before any unit model loads its animator controller, whose hands' states name these.
	HandsControlAnimationBehaviour::RegisterBehaviours();
	// The two radii are the only values a template sets. The handles to the unit, its weapon host
	// and its weapon view are private run-time state and stay out of the document.
	DocumentTypes::RegisterComponent<UnitVisuals>("UnitVisuals", "Zarnok.Match.UnitVisuals")
		.Field("hitboxRadius", &UnitVisuals::hitboxRadius)
		.Field("navmeshAgentRadius", &UnitVisuals::navmeshAgentRadius);
	// A record is a plain value with fields, not something attached to an object by itself. It is
	// registered ahead of UnitTeamColors; keep a record before the components whose fields hold
	// it.
	DocumentTypes::RegisterRecord<UnitTeamLook>("UnitTeamLook", "Zarnok.UnitTeamLook")
		.Field("color", &UnitTeamLook::color)
		.Field("marker", &UnitTeamLook::marker);
	DocumentTypes::RegisterComponent<UnitTeamColors>("UnitTeamColors", "Zarnok.UnitTeamColors")
		.Field("bodyRenderers", &UnitTeamColors::bodyRenderers)
		.Field("localHero", &UnitTeamColors::localHero)
		.Field("otherHero", &UnitTeamColors::otherHero)
		.Field("bot", &UnitTeamColors::bot);
	DocumentTypes::RegisterComponent<UnitRigController>("UnitRigController", "Zarnok.Match.UnitRigController")
		.Field("rightPalmPoint", &UnitRigController::rightPalmPoint)
		.Field("leftHandConstraint", &UnitRigController::leftHandConstraint)
		.Field("handsIKWeightDamping", &UnitRigController::handsIKWeightDamping);
	// The points are set per weapon model, so each model can place its own grip and muzzle.
	// SetWeaponView replaces the model as a whole and these values come with it.
	DocumentTypes::RegisterComponent<WeaponView>("WeaponView", "Zarnok.Match.WeaponView")
		.Field("firePoint", &WeaponView::firePoint)
		.Field("fireEffectName", &WeaponView::fireEffectName)
		.Field("rightHandHoldingPoint", &WeaponView::rightHandHoldingPoint)
		.Field("leftHandHoldingPoint", &WeaponView::leftHandHoldingPoint);
	DocumentTypes::RegisterComponent<UnitAnimationController>("UnitAnimationController",
	                                                          "Zarnok.Match.UnitAnimationController")
		.Field("root", &UnitAnimationController::root)
		.Field("animator", &UnitAnimationController::animator);
	// Each direction has its own number of variations, so a model can have, say, three front
	// deaths and one for each other side. DeathSimpleAnimationLayer below has a single count for
	// models that make no such difference.
	DocumentTypes::RegisterComponent<DeathDirectionalAnimationLayer>("DeathDirectionalAnimationLayer",
	                                                                 "Zarnok.Match.DeathDirectionalAnimationLayer")
		.Field("frontDeathVariationsCount", &DeathDirectionalAnimationLayer::frontDeathVariationsCount)
		.Field("backDeathVariationsCount", &DeathDirectionalAnimationLayer::backDeathVariationsCount)
		.Field("rightDeathVariationsCount", &DeathDirectionalAnimationLayer::rightDeathVariationsCount)
		.Field("leftDeathVariationsCount", &DeathDirectionalAnimationLayer::leftDeathVariationsCount);
	DocumentTypes::RegisterComponent<DeathSimpleAnimationLayer>("DeathSimpleAnimationLayer",
	                                                            "Zarnok.Match.DeathSimpleAnimationLayer")
		.Field("variationsCount", &DeathSimpleAnimationLayer::variationsCount);
	DocumentTypes::RegisterComponent<HitsAnimationLayer>("HitsAnimationLayer", "Zarnok.Match.HitsAnimationLayer")
		.Field("variationsCount", &HitsAnimationLayer::variationsCount)
		.Field("hitsLayerWeight", &HitsAnimationLayer::hitsLayerWeight);
	DocumentTypes::RegisterComponent<MovementCharacterAnimationLayer>("MovementCharacterAnimationLayer",
	                                                                  "Zarnok.Match.MovementCharacterAnimationLayer")
		.Field("speedMult", &MovementCharacterAnimationLayer::speedMult)
		.Field("runThreshold", &MovementCharacterAnimationLayer::runThreshold);
	// Registered before ShootingAnimationLayer, the component with the list of controller maps.
	DocumentTypes::RegisterRecord<ControllerMap>("ControllerMap", "Zarnok.Match.ControllerMap")
		.Field("controller", &ControllerMap::controller)
		.Field("weaponHoldTypeMask", &ControllerMap::weaponHoldTypeMask);
	DocumentTypes::RegisterComponent<ShootingAnimationLayer>("ShootingAnimationLayer",
	                                                         "Zarnok.Match.ShootingAnimationLayer")
		.Field("controllerMaps", &ShootingAnimationLayer::controllerMaps);
	DocumentTypes::RegisterComponent<MeleeAttackAnimationLayer>("MeleeAttackAnimationLayer",
	                                                            "Zarnok.Match.MeleeAttackAnimationLayer")
		.Field("variationsCount", &MeleeAttackAnimationLayer::variationsCount);
	DocumentTypes::RegisterComponent<MovementMonsterAnimationLayer>("MovementMonsterAnimationLayer",
	                                                                "Zarnok.Match.MovementMonsterAnimationLayer")
		.Field("speedMult", &MovementMonsterAnimationLayer::speedMult);
	// No include above is named after this type; its declaration comes in through one of the other
	// headers, so removing an include that looks unused can break this registration. Unlike the
	// monster layer it has a second multiplier, normSpeedMult.
	DocumentTypes::RegisterComponent<MovementZombieAnimationLayer>("MovementZombieAnimationLayer",
	                                                               "Zarnok.Match.MovementZombieAnimationLayer")
		.Field("speedMult", &MovementZombieAnimationLayer::speedMult)
		.Field("normSpeedMult", &MovementZombieAnimationLayer::normSpeedMult);
	// This component and the next have no fields to set, but still need registering so that a
	// model can carry them by name.
	DocumentTypes::RegisterComponent<SupplyAnimationLayer>("SupplyAnimationLayer", "Zarnok.Match.SupplyAnimationLayer");
	DocumentTypes::RegisterComponent<FootstepsSoundController>("FootstepsSoundController",
	                                                           "Zarnok.Match.FootstepsSoundController");
	// Ties the event names to the member functions that handle them. The text must match the event
	// name exactly, or the handler is not found under it.
	platform::anim::AnimationEvents::Register("ReloadingStartEvent", &ShootingAnimationLayer::OnReloadingStartEvent);
	// The name comes from the class's own constant, so the class and this registration cannot
	// drift apart.
	platform::anim::AnimationEvents::Register(FootstepsSoundController::EventName,
	                                          &FootstepsSoundController::FootstepEvent);
	platform::anim::AnimationEvents::Register("HitEvent", &MeleeAttackAnimationLayer::OnHitEvent);
}

} // namespace Zarnok
