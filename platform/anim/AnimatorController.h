#pragma once

#include "platform/anim/AnimationClip.h"
#include "platform/anim/BlendTree.h"
#include "platform/anim/StateMachineBehaviour.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::anim
{

enum class AnimatorParameterType
{
	Float,
	Int,
	Bool,
	Trigger,
};

/// A parameter with its default value (bools and triggers: 0 or 1).
struct AnimatorParameter
{
	std::string Name;
	AnimatorParameterType Type = AnimatorParameterType::Float;
	float DefaultValue = 0.0f;
};

enum class ConditionMode
{
	If,       // bool or trigger set
	IfNot,    // bool not set
	Greater,  // float or int above Threshold
	Less,     // float or int below Threshold
	Equals,   // int equal to Threshold
	NotEqual, // int not equal to Threshold
};

struct TransitionCondition
{
	std::string Parameter;
	ConditionMode Mode = ConditionMode::If;
	float Threshold = 0.0f;
};

/// From state index From (AnyState: from every state but the target) to state To, when every condition holds and,
/// with HasExitTime, the normalised time of the source reached ExitTime. Triggers in its conditions are consumed
/// when it fires.
struct AnimatorTransition
{
	static constexpr int AnyState = -1;

	int From = AnyState;
	int To = 0;
	std::vector<TransitionCondition> Conditions;
	bool HasExitTime = false;
	float ExitTime = 1.0f;
	/// Cross-fade seconds; 0 switches at once.
	float Duration = 0.0f;
};

/// A state plays a clip or a blend tree. Curves on the animator object's own localPosition and localEulerAngles
/// are root motion: applied as movement when the animator applies root motion (first layer only), never as a pose.
struct AnimatorState
{
	std::string Name;
	/// May be null: the state drives nothing.
	std::shared_ptr<const AnimationClip> Clip;
	float Speed = 1.0f;
	/// Makes one behaviour instance per animator.
	std::vector<std::function<std::unique_ptr<StateMachineBehaviour>()>> Behaviours;
	/// When set, the state plays this tree and Clip is unused.
	std::shared_ptr<const BlendTree> Tree = nullptr;
};

enum class LayerBlending
{
	Override,
	Additive,
};

struct AnimatorLayer
{
	std::string Name;
	/// Weight a new animator starts with (the first layer always counts as 1).
	float DefaultWeight = 1.0f;
	LayerBlending Blending = LayerBlending::Override;
	/// Components implementing IAnimatorIK get OnAnimatorIK(layer) after this layer's pose.
	bool IkPass = false;
	std::vector<AnimatorState> States;
	int DefaultState = 0;
	/// Checked in order; the first that holds fires.
	std::vector<AnimatorTransition> Transitions;
};

/// An animator state machine: parameters and layers. Shared read-only by the animators that use it.
struct AnimatorController
{
	std::string Name;
	std::vector<AnimatorParameter> Parameters;
	std::vector<AnimatorLayer> Layers;
};

} // namespace platform::anim
