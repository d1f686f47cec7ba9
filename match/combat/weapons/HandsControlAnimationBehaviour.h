#pragma once

#include "platform/anim/StateMachineBehaviour.h"
#include "platform/core/Handle.h"

#include <string_view>

namespace Zarnok
{

class UnitVisuals;
class WeaponView;

/// Carried by the hands' animation states: whether the left hand's IK holds the weapon and whether the weapon model
/// shows while the state plays (a heal puts the gun away and frees the hand; the ready state brings both back). The
/// model's UnitVisuals is found on the animator's object or its parent.
class HandsControlAnimationBehaviour final : public platform::anim::StateMachineBehaviour
{
public:
	/// The behaviour names animator controller documents use.
	static constexpr std::string_view OnWeaponName = "HandsOnWeapon";
	static constexpr std::string_view FreeName = "HandsFree";

	HandsControlAnimationBehaviour(bool ikEnabled, bool weaponEnabled) : ikEnabled(ikEnabled), weaponEnabled(weaponEnabled) {}

	/// Registers both names for controller documents. Once per process.
	static void RegisterBehaviours();

	void OnStateEnter(platform::anim::Animator& animator, const platform::anim::AnimatorStateInfo& state,
	                  int layer) override;
	void OnStateUpdate(platform::anim::Animator& animator, const platform::anim::AnimatorStateInfo& state,
	                   int layer) override;

private:
	UnitVisuals* Visuals(const platform::anim::Animator& animator);
	/// Sets the hands' IK of the model's rig to this state's; the model's weapon view, or nullptr.
	WeaponView* ApplyHandsIK(const platform::anim::Animator& animator);

	bool ikEnabled;
	bool weaponEnabled;
	platform::core::Handle<UnitVisuals> visuals;
};

} // namespace Zarnok
