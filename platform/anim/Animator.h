#pragma once

#include "platform/anim/AnimatorController.h"
#include "platform/anim/StateMachineBehaviour.h"
#include "platform/core/Component.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace platform::anim
{

namespace internal
{
struct RootDelta;
}

/// Implemented by components that set IK goals; called for layers with an IK pass, after the pose.
class IAnimatorIK
{
public:
	virtual ~IAnimatorIK() = default;
	virtual void OnAnimatorIK(int layer) = 0;
};

enum class AnimatorCullingMode
{
	AlwaysAnimate,
	CullUpdateTransforms,
	CullCompletely,
};

/// Plays an animator controller on its object: parameters (by name or by hashed parameterId), per-layer state machines
/// with transitions and cross-fades, layer weights, state behaviours, animation events at clip times and the IK pass.
/// Advanced in the frame loop's animation phase with the scaled delta while enabled, or by hand with ManualUpdate.
/// Main thread only.
class Animator : public core::Component
{
public:
	~Animator() override;

	/// Stable parameterId of a name: FNV-1a 32 of its UTF-8 bytes, as a signed int.
	static std::int32_t StringToHash(std::string_view name);

	/// Swaps the controller; every layer restarts in its default state. Parameters of the new controller keep the
	/// current values of parameters with the same name and type; the others take their defaults.
	void SetController(std::shared_ptr<const AnimatorController> controller);
	const AnimatorController* Controller() const { return controller.get(); }

	/// Parameter access by name or id. An unknown parameter, or one of another type, logs a warning once per name
	/// and reads as 0 / false. A trigger stays set until a transition consumes it or ResetTrigger.
	void SetFloat(std::string_view name, float value);
	void SetFloat(std::int32_t parameterId, float value);
	float GetFloat(std::string_view name) const;
	float GetFloat(std::int32_t parameterId) const;
	void SetInteger(std::string_view name, int value);
	void SetInteger(std::int32_t parameterId, int value);
	int GetInteger(std::string_view name) const;
	int GetInteger(std::int32_t parameterId) const;
	void SetBool(std::string_view name, bool value);
	void SetBool(std::int32_t parameterId, bool value);
	bool GetBool(std::string_view name) const;
	bool GetBool(std::int32_t parameterId) const;
	void SetTrigger(std::string_view name);
	void SetTrigger(std::int32_t parameterId);
	void ResetTrigger(std::string_view name);
	void ResetTrigger(std::int32_t parameterId);

	int LayerCount() const { return static_cast<int>(layers.size()); }
	/// -1 when there is no layer of that name.
	int GetLayerIndex(std::string_view name) const;
	/// Layer weight (0..1, clamped). An index out of range logs and does nothing / reads 0.
	float GetLayerWeight(int layer) const;
	void SetLayerWeight(int layer, float weight);
	/// The state a layer plays (the source during a transition); none for a bad index.
	std::optional<AnimatorStateInfo> GetCurrentStateInfo(int layer) const;
	/// The target of a running transition; none when not in transition.
	std::optional<AnimatorStateInfo> GetNextStateInfo(int layer) const;
	bool IsInTransition(int layer) const;

	/// When set, each update moves and turns the object by the root motion of the first layer's clips (their
	/// curves on the object's own localPosition and localEulerAngles, taken as movement in the object's frame);
	/// otherwise the object is kept in place. Off unless set.
	bool ApplyRootMotion() const { return applyRootMotion; }
	void SetApplyRootMotion(bool value) { applyRootMotion = value; }
	/// The root motion of the last update as a change of local position (parent space) and of local rotation;
	/// computed whether or not it was applied.
	math::Vector3 DeltaPosition() const { return deltaPosition; }
	math::Quaternion DeltaRotation() const { return deltaRotation; }
	AnimatorCullingMode CullingMode() const { return cullingMode; }
	void SetCullingMode(AnimatorCullingMode value) { cullingMode = value; }

	/// Advances by deltaSeconds (>= 0): transitions, state times, behaviours, events, pose, IK pass, in that
	/// order per layer. Does nothing without a controller.
	void ManualUpdate(float deltaSeconds);

protected:
	/// Starts the controller a document set (its layers enter their default states).
	void Awake() override;
	void OnEnable() override;
	void OnDisable() override;

private:
	friend struct AnimDocumentTypes;

	struct PlayingState
	{
		int State = -1;
		float Time = 0.0f;       // clip states: seconds played (times the speed)
		float Normalized = 0.0f; // blend-tree states: normalised time played (the children play in step)
		bool Begun = false;      // advanced at least once: events at time 0 have fired
		std::vector<std::unique_ptr<StateMachineBehaviour>> Behaviours;
	};
	struct LayerRuntime
	{
		PlayingState Current;
		std::optional<PlayingState> Next;
		int Transition = -1;
		float TransitionTime = 0.0f;
		float Weight = 1.0f;
	};

	int FindParameter(std::string_view name, std::int32_t parameterId, AnimatorParameterType type) const;
	void SetValue(std::string_view name, std::int32_t parameterId, AnimatorParameterType type, float value);
	float GetValue(std::string_view name, std::int32_t parameterId, AnimatorParameterType type) const;
	void Enter(int layer, PlayingState& playing, int state);
	void Exit(int layer, PlayingState& playing);
	AnimatorStateInfo Info(int layer, const PlayingState& playing) const;
	bool ConditionsHold(const AnimatorTransition& transition) const;
	void ConsumeTriggers(const AnimatorTransition& transition);
	void CheckTransitions(int layer);
	/// One clip a state plays, with its weight and its play time in seconds.
	struct WeightedClip
	{
		const AnimationClip* Clip = nullptr;
		float Weight = 0.0f;
		float Seconds = 0.0f;
	};

	/// Advances playing and writes the root motion it played into motion.
	void Advance(int layer, PlayingState& playing, float deltaSeconds, internal::RootDelta& motion);
	void FireEvents(const AnimationClip& clip, float previous, float now, bool begun);
	/// The clips of a state with their weights (a blend tree's from the current parameters).
	void StateClips(int layer, const PlayingState& playing, std::vector<WeightedClip>& clips) const;
	/// Seconds of one pass of a state: the clip's length, or the weighted lengths of a tree's children.
	static float StateLength(const std::vector<WeightedClip>& clips);
	/// The clip with the largest weight (the first of equals); nullptr for none.
	static const WeightedClip* Heaviest(const std::vector<WeightedClip>& clips);
	void ApplyPose();
	/// Logs once per binding that clip animates something the object does not have.
	void WarnMissingBinding(const AnimationClip& clip, const CurveBinding& binding) const;
	void ApplyRootMotionDelta(const internal::RootDelta& motion);

	std::shared_ptr<const AnimatorController> controller;
	std::vector<float> values; // per controller parameter
	std::vector<std::int32_t> ids;
	std::vector<LayerRuntime> layers;
	mutable std::set<std::string, std::less<>> warnedNames;
	math::Vector3 deltaPosition;
	math::Quaternion deltaRotation = math::Quaternion::Identity();
	AnimatorCullingMode cullingMode = AnimatorCullingMode::AlwaysAnimate;
	bool applyRootMotion = false;
	bool registered = false;
};

} // namespace platform::anim
