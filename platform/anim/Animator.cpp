/*
 * Plays an animator controller: each layer runs a current state and, during a cross-fade, a next
 * one. An update advances the states, fires their clip events, collects root motion and looks for
 * transitions, then blends the layers into one pose, writes it to the object and calls the IK
 * listeners. SetController builds the runtime layers and the parameter values that conditions and
 * blend trees read. Parameter values, ids and the controller's parameter list share one index and
 * must change together.
 */
#include "platform/anim/Animator.h"

#include "platform/anim/AnimationEvents.h"
#include "platform/anim/internal/AnimationSystem.h"
#include "platform/anim/internal/RootMotion.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform::anim
{
namespace
{

/// Most loops of one clip whose events fire in one update (a huge delta must not stall the frame).
constexpr int MaxEventLoops = 16;

// One property's blended value, held back from the object until the blending is finished.
struct PoseValue
{
	CurveBinding Binding;
	float Value = 0.0f;
};

/// The weighted sum a state's clips give one binding.
struct StateValue
{
	CurveBinding Binding;
	float Sum = 0.0f;
	float Weight = 0.0f;
	const AnimationClip* Clip = nullptr; // the first clip animating it, for warnings
};

// Linear search by full binding. The pointer is good only until the next push_back on the vector.
template <class Entry>
Entry* FindEntry(std::vector<Entry>& entries, const CurveBinding& binding)
{
	for (Entry& entry : entries)
	{
		if (entry.Binding == binding)
		{
			return &entry;
		}
	}
	return nullptr;
}

// Maps unbounded play time into the clip. With a length of 2, a played time of 5 samples at 1 when
// looping and holds at 2 when not; a looping clip at exactly 2 is back at 0.
float ClipTime(const AnimationClip& clip, float played)
{
	if (clip.Length <= 0.0f)
	{
		return 0.0f;
	}
	return clip.Loop ? std::fmod(std::max(played, 0.0f), clip.Length) : std::clamp(played, 0.0f, clip.Length);
}

} // namespace

Animator::~Animator()
{
	// Covers destruction while still enabled, so the animation system does not keep calling a dead
	// object.
	if (registered)
	{
		internal::AnimationSystem::Remove(*this);
	}
}

std::int32_t Animator::StringToHash(std::string_view name)
{
	// Unsigned arithmetic makes the overflow of the multiplication wrap in a defined way.
	std::uint32_t hash = 2166136261u;
	for (const char byte : name)
	{
		// Without the cast, bytes above 127 would be sign-extended where char is signed and hash
		// differently per platform.
		hash ^= static_cast<unsigned char>(byte);
		hash *= 16777619u;
	}
	return static_cast<std::int32_t>(hash);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> newController)
{
	// Running states must exit while the old controller is still in place, because Exit reads
	// their definitions from it. The incoming state of a fade exits before the current one.
	for (std::size_t layer = 0; layer < layers.size(); ++layer)
	{
		if (layers[layer].Next)
		{
			Exit(static_cast<int>(layer), *layers[layer].Next);
		}
		Exit(static_cast<int>(layer), layers[layer].Current);
	}
	std::vector<float> newValues;
	std::vector<std::int32_t> newIds;
	if (newController != nullptr)
	{
		for (const AnimatorParameter& parameter : newController->Parameters)
		{
			float value = parameter.DefaultValue;
			if (controller != nullptr)
			{
				// A parameter found in the old controller with the same name and type keeps its
				// value across the swap; others start at their default.
				const int old = FindParameter(parameter.Name, StringToHash(parameter.Name), parameter.Type);
				if (old >= 0 && controller->Parameters[static_cast<std::size_t>(old)].Type == parameter.Type)
				{
					value = values[static_cast<std::size_t>(old)];
				}
			}
			newValues.push_back(value);
			newIds.push_back(StringToHash(parameter.Name));
		}
	}
	// Everything is replaced before any state is entered, since Enter and the behaviours it calls
	// already read the new definitions and values.
	controller = std::move(newController);
	values = std::move(newValues);
	ids = std::move(newIds);
	layers.clear();
	if (controller == nullptr)
	{
		return;
	}
	layers.resize(controller->Layers.size());
	for (std::size_t layer = 0; layer < layers.size(); ++layer)
	{
		const AnimatorLayer& definition = controller->Layers[layer];
		layers[layer].Weight = layer == 0 ? 1.0f : std::clamp(definition.DefaultWeight, 0.0f, 1.0f);
		// The clamp needs at least one state to have a valid range. With three states, a default
		// of 7 starts state 2.
		if (!definition.States.empty())
		{
			Enter(static_cast<int>(layer), layers[layer].Current,
			      std::clamp(definition.DefaultState, 0, static_cast<int>(definition.States.size()) - 1));
		}
	}
}

// Matches on hash and type; the name serves only the warning. Returns -1 when nothing fits, which
// setters ignore and getters turn into zero.
int Animator::FindParameter(std::string_view name, std::int32_t parameterId, AnimatorParameterType type) const
{
	for (std::size_t index = 0; index < ids.size(); ++index)
	{
		if (ids[index] == parameterId && controller->Parameters[index].Type == type)
		{
			return static_cast<int>(index);
		}
	}
	std::string key = name.empty() ? "id " : "'";
	key.append(name.empty() ? std::to_string(parameterId) : std::string(name));
	key.append(name.empty() ? "" : "'");
	// The set remembers what was reported, so a call repeated every frame logs once per animator.
	if (warnedNames.insert(key).second)
	{
		core::Log::Warning("Animator on " + Object().FullPath() + ": no parameter " + key + " of that type");
	}
	return -1;
}

void Animator::SetValue(std::string_view name, std::int32_t parameterId, AnimatorParameterType type, float value)
{
	if (const int index = FindParameter(name, parameterId, type); index >= 0)
	{
		values[static_cast<std::size_t>(index)] = value;
	}
}

float Animator::GetValue(std::string_view name, std::int32_t parameterId, AnimatorParameterType type) const
{
	const int index = FindParameter(name, parameterId, type);
	return index >= 0 ? values[static_cast<std::size_t>(index)] : 0.0f;
}

void Animator::SetFloat(std::string_view name, float value)
{
	SetValue(name, StringToHash(name), AnimatorParameterType::Float, value);
}
void Animator::SetFloat(std::int32_t parameterId, float value)
{
	SetValue({}, parameterId, AnimatorParameterType::Float, value);
}
float Animator::GetFloat(std::string_view name) const
{
	return GetValue(name, StringToHash(name), AnimatorParameterType::Float);
}
float Animator::GetFloat(std::int32_t parameterId) const
{
	return GetValue({}, parameterId, AnimatorParameterType::Float);
}
void Animator::SetInteger(std::string_view name, int value)
{
	// Values of all types are stored as floats, which hold whole numbers exactly up to 16777216.
	SetValue(name, StringToHash(name), AnimatorParameterType::Int, static_cast<float>(value));
}
void Animator::SetInteger(std::int32_t parameterId, int value)
{
	SetValue({}, parameterId, AnimatorParameterType::Int, static_cast<float>(value));
}
int Animator::GetInteger(std::string_view name) const
{
	return static_cast<int>(GetValue(name, StringToHash(name), AnimatorParameterType::Int));
}
int Animator::GetInteger(std::int32_t parameterId) const
{
	return static_cast<int>(GetValue({}, parameterId, AnimatorParameterType::Int));
}
void Animator::SetBool(std::string_view name, bool value)
{
	// Booleans are stored as 1 or 0, and conditions and GetBool test against zero.
	SetValue(name, StringToHash(name), AnimatorParameterType::Bool, value ? 1.0f : 0.0f);
}
void Animator::SetBool(std::int32_t parameterId, bool value)
{
	SetValue({}, parameterId, AnimatorParameterType::Bool, value ? 1.0f : 0.0f);
}
bool Animator::GetBool(std::string_view name) const
{
	return GetValue(name, StringToHash(name), AnimatorParameterType::Bool) != 0.0f;
}
bool Animator::GetBool(std::int32_t parameterId) const
{
	return GetValue({}, parameterId, AnimatorParameterType::Bool) != 0.0f;
}
void Animator::SetTrigger(std::string_view name)
{
	// The trigger stays set across updates until a transition that names it is taken or it is
	// reset.
	SetValue(name, StringToHash(name), AnimatorParameterType::Trigger, 1.0f);
}
void Animator::SetTrigger(std::int32_t parameterId)
{
	SetValue({}, parameterId, AnimatorParameterType::Trigger, 1.0f);
}
void Animator::ResetTrigger(std::string_view name)
{
	SetValue(name, StringToHash(name), AnimatorParameterType::Trigger, 0.0f);
}
void Animator::ResetTrigger(std::int32_t parameterId)
{
	SetValue({}, parameterId, AnimatorParameterType::Trigger, 0.0f);
}

int Animator::GetLayerIndex(std::string_view name) const
{
	for (int layer = 0; layer < LayerCount(); ++layer)
	{
		if (controller->Layers[static_cast<std::size_t>(layer)].Name == name)
		{
			return layer;
		}
	}
	return -1;
}

float Animator::GetLayerWeight(int layer) const
{
	return layer >= 0 && layer < LayerCount() ? layers[static_cast<std::size_t>(layer)].Weight : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight)
{
	if (layer < 0 || layer >= LayerCount())
	{
		core::Log::Warning("Animator::SetLayerWeight: no layer " + std::to_string(layer));
		return;
	}
	layers[static_cast<std::size_t>(layer)].Weight = std::clamp(weight, 0.0f, 1.0f);
}

std::optional<AnimatorStateInfo> Animator::GetCurrentStateInfo(int layer) const
{
	if (layer < 0 || layer >= LayerCount() || layers[static_cast<std::size_t>(layer)].Current.State < 0)
	{
		return std::nullopt;
	}
	return Info(layer, layers[static_cast<std::size_t>(layer)].Current);
}

std::optional<AnimatorStateInfo> Animator::GetNextStateInfo(int layer) const
{
	if (!IsInTransition(layer))
	{
		return std::nullopt;
	}
	// IsInTransition has already checked the layer range and that a next state exists.
	return Info(layer, *layers[static_cast<std::size_t>(layer)].Next);
}

bool Animator::IsInTransition(int layer) const
{
	return layer >= 0 && layer < LayerCount() && layers[static_cast<std::size_t>(layer)].Next.has_value();
}

// Advances everything by the given time. The order is states, transitions, pose, root motion, IK,
// and each step uses what the ones before it produced.
void Animator::ManualUpdate(float deltaSeconds)
{
	if (controller == nullptr)
	{
		return;
	}
	// A negative delta counts as zero, so a caller cannot run time backwards through it.
	const float delta = std::max(deltaSeconds, 0.0f);
	internal::RootDelta rootMotion;
	for (int layer = 0; layer < LayerCount(); ++layer)
	{
		LayerRuntime& runtime = layers[static_cast<std::size_t>(layer)];
		if (runtime.Current.State < 0)
		{
			continue;
		}
		internal::RootDelta layerMotion;
		Advance(layer, runtime.Current, delta, layerMotion);
		if (runtime.Next)
		{
			internal::RootDelta next;
			Advance(layer, *runtime.Next, delta, next);
			// Fade time runs on the plain delta, while the two states apply their own speeds.
			runtime.TransitionTime += delta;
			const AnimatorTransition& transition = controller->Layers[static_cast<std::size_t>(layer)]
			                                           .Transitions[static_cast<std::size_t>(runtime.Transition)];
			// The duration is above zero here, because CheckTransitions switches at once for zero
			// or less and creates no next state. At 0.1 of 0.25 seconds the blend is 0.4, so
			// motion is 0.6 current plus 0.4 next.
			const float blend = std::clamp(runtime.TransitionTime / transition.Duration, 0.0f, 1.0f);
			const internal::RootDelta current = layerMotion;
			layerMotion = {};
			internal::Accumulate(layerMotion, current, 1.0f - blend);
			internal::Accumulate(layerMotion, next, blend);
			if (runtime.TransitionTime >= transition.Duration)
			{
				// The old state must exit before it is overwritten. The next state is then moved,
				// not entered again, so it keeps its play time and its behaviour instances.
				Exit(layer, runtime.Current);
				runtime.Current = std::move(*runtime.Next);
				runtime.Next.reset();
			}
		}
		// Only the base layer moves the object; the other layers' root motion is dropped.
		if (layer == 0)
		{
			rootMotion = layerMotion;
		}
		// Runs after a fade may have finished, so a new transition can start in the same update.
		// The state it enters is first advanced in the next one.
		CheckTransitions(layer);
	}
	// Root motion is added on top of the transform as the pose leaves it, and IK listeners come
	// last so that they correct the final placement.
	ApplyPose();
	ApplyRootMotionDelta(rootMotion);
	for (int layer = 0; layer < LayerCount(); ++layer)
	{
		if (!controller->Layers[static_cast<std::size_t>(layer)].IkPass)
		{
			continue;
		}
		for (IAnimatorIK* listener : Object().GetComponents<IAnimatorIK>())
		{
			listener->OnAnimatorIK(layer);
		}
	}
}

void Animator::ApplyRootMotionDelta(const internal::RootDelta& motion)
{
	core::Transform& transform = GetTransform();
	// The step is in the object's own frame and is turned into the parent's: after a half turn
	// about y, (0, 0, 1) becomes (0, 0, -1). Both deltas are stored even when they are not
	// applied.
	deltaPosition = transform.LocalRotation() * motion.Position;
	deltaRotation = motion.Rotation;
	const bool moves = deltaPosition != math::Vector3::Zero() || deltaRotation != math::Quaternion::Identity();
	if (applyRootMotion && moves)
	{
		transform.SetLocalPosition(transform.LocalPosition() + deltaPosition);
		// Multiplying on the right applies the turn in the object's own frame.
		transform.SetLocalRotation(transform.LocalRotation() * deltaRotation);
	}
}

void Animator::Awake()
{
	// A document writes the controller field alone, before the object wakes.
	if (controller != nullptr && layers.empty())
	{
		// Emptying the field first makes this a start from nothing. Otherwise the controller would
		// be taken for its own predecessor and each parameter looked up among ids that do not
		// exist yet.
		SetController(std::exchange(controller, nullptr));
	}
}

void Animator::OnEnable()
{
	internal::AnimationSystem::Add(
		*this, [](core::Component& self, float delta) { static_cast<Animator&>(self).ManualUpdate(delta); },
		internal::AnimationStage::Animators);
	// The flag tells the destructor whether the animation system still holds this object.
	registered = true;
}

void Animator::OnDisable()
{
	internal::AnimationSystem::Remove(*this);
	registered = false;
}

// Starts a state in the given slot. The index must be valid, and a state already playing there
// must have been exited first, since its behaviours are discarded without a call.
void Animator::Enter(int layer, PlayingState& playing, int state)
{
	const AnimatorState& definition =
		controller->Layers[static_cast<std::size_t>(layer)].States[static_cast<std::size_t>(state)];
	playing.State = state;
	playing.Time = 0.0f;
	// Lets events at time 0 fire on the first advance.
	playing.Begun = false;
	playing.Behaviours.clear();
	for (const auto& make : definition.Behaviours)
	{
		// Behaviours are made anew on each entry, so they carry nothing over from an earlier
		// visit.
		playing.Behaviours.push_back(make());
	}
	// Built after the slot is filled, since it reads the state index and time from it.
	const AnimatorStateInfo info = Info(layer, playing);
	for (const std::unique_ptr<StateMachineBehaviour>& behaviour : playing.Behaviours)
	{
		behaviour->OnStateEnter(*this, info, layer);
	}
}

void Animator::Exit(int layer, PlayingState& playing)
{
	// An idle slot has nothing to leave, which also makes a second exit harmless.
	if (playing.State < 0)
	{
		return;
	}
	// Taken before the slot is cleared, because Info indexes the states with the slot's state
	// number.
	const AnimatorStateInfo info = Info(layer, playing);
	for (const std::unique_ptr<StateMachineBehaviour>& behaviour : playing.Behaviours)
	{
		behaviour->OnStateExit(*this, info, layer);
	}
	playing.Behaviours.clear();
	playing.State = -1;
}

// The slot must hold a state. Normalized time counts whole loops too: 5 seconds into a clip of 2
// gives 2.5. For a blend tree the length is the weighted mix and looping follows the heaviest
// clip.
AnimatorStateInfo Animator::Info(int layer, const PlayingState& playing) const
{
	const AnimatorState& state =
		controller->Layers[static_cast<std::size_t>(layer)].States[static_cast<std::size_t>(playing.State)];
	AnimatorStateInfo info;
	info.Name = state.Name;
	info.NameHash = StringToHash(state.Name);
	if (state.Tree != nullptr)
	{
		std::vector<WeightedClip> clips;
		StateClips(layer, playing, clips);
		const WeightedClip* heaviest = Heaviest(clips);
		info.Length = StateLength(clips);
		info.Loop = heaviest != nullptr && heaviest->Clip->Loop;
		info.NormalizedTime = playing.Normalized;
	}
	else if (state.Clip != nullptr)
	{
		info.Length = state.Clip->Length;
		info.Loop = state.Clip->Loop;
		info.NormalizedTime = state.Clip->Length > 0.0f ? playing.Time / state.Clip->Length : 0.0f;
	}
	return info;
}

// Lists what the state plays now, with weights and play times in seconds. A plain clip has weight
// 1; a tree's weights follow the current parameter values, so the list can change between updates.
void Animator::StateClips(int layer, const PlayingState& playing, std::vector<WeightedClip>& clips) const
{
	clips.clear();
	const AnimatorState& state =
		controller->Layers[static_cast<std::size_t>(layer)].States[static_cast<std::size_t>(playing.State)];
	if (state.Tree == nullptr)
	{
		if (state.Clip != nullptr)
		{
			clips.push_back({state.Clip.get(), 1.0f, playing.Time});
		}
		return;
	}
	const BlendTree& tree = *state.Tree;
	const float x = GetValue(tree.BlendParameter, StringToHash(tree.BlendParameter), AnimatorParameterType::Float);
	const float y =
		tree.Type == BlendTreeType::FreeformCartesian2D
			? GetValue(tree.BlendParameterY, StringToHash(tree.BlendParameterY), AnimatorParameterType::Float)
			: 0.0f;
	std::vector<float> weights;
	tree.Weights(x, y, weights);
	for (std::size_t child = 0; child < tree.Children.size(); ++child)
	{
		const AnimationClip* clip = tree.Children[child].Clip.get();
		if (clip != nullptr && weights[child] > 0.0f)
		{
			// Children share one normalized time and so stay in phase: at 0.5, clips of 1 and 0.6
			// seconds are at 0.5 and 0.3.
			clips.push_back({clip, weights[child], playing.Normalized * clip->Length});
		}
	}
}

// All conditions must hold, so a transition without conditions passes. Parameters are matched by
// hash alone, whatever their type.
bool Animator::ConditionsHold(const AnimatorTransition& transition) const
{
	for (const TransitionCondition& condition : transition.Conditions)
	{
		const std::int32_t parameterId = StringToHash(condition.Parameter);
		int index = -1;
		for (std::size_t candidate = 0; candidate < ids.size() && index < 0; ++candidate)
		{
			index = ids[candidate] == parameterId ? static_cast<int>(candidate) : -1;
		}
		// An unknown parameter blocks the transition, without a warning.
		if (index < 0)
		{
			return false;
		}
		const float value = values[static_cast<std::size_t>(index)];
		bool holds = false;
		switch (condition.Mode)
		{
			case ConditionMode::If:
				holds = value != 0.0f;
				break;
			case ConditionMode::IfNot:
				holds = value == 0.0f;
				break;
			case ConditionMode::Greater:
				holds = value > condition.Threshold;
				break;
			case ConditionMode::Less:
				holds = value < condition.Threshold;
				break;
			case ConditionMode::Equals:
				// An exact comparison, which suits integers and booleans, stored as whole numbers.
				holds = value == condition.Threshold;
				break;
			case ConditionMode::NotEqual:
				holds = value != condition.Threshold;
				break;
		}
		if (!holds)
		{
			return false;
		}
	}
	return true;
}

// Clears the triggers named by a transition that is being taken. Triggers tested by transitions
// that failed stay set for a later update.
void Animator::ConsumeTriggers(const AnimatorTransition& transition)
{
	for (const TransitionCondition& condition : transition.Conditions)
	{
		const std::int32_t parameterId = StringToHash(condition.Parameter);
		for (std::size_t index = 0; index < ids.size(); ++index)
		{
			if (ids[index] == parameterId && controller->Parameters[index].Type == AnimatorParameterType::Trigger)
			{
				values[index] = 0.0f;
			}
		}
	}
}

void Animator::CheckTransitions(int layer)
{
	LayerRuntime& runtime = layers[static_cast<std::size_t>(layer)];
	if (runtime.Next)
	{
		return; // a running cross-fade is not interrupted
	}
	const AnimatorLayer& definition = controller->Layers[static_cast<std::size_t>(layer)];
	// List order is priority: the first transition that passes is taken and the rest are not
	// looked at, so a call starts at most one.
	for (std::size_t index = 0; index < definition.Transitions.size(); ++index)
	{
		const AnimatorTransition& transition = definition.Transitions[index];
		// An any-state transition is skipped when its target is already playing; otherwise it
		// would restart that state for as long as its conditions hold. A transition from a state
		// to itself is allowed when written explicitly.
		const bool fromHere =
			transition.From == runtime.Current.State ||
			(transition.From == AnimatorTransition::AnyState && transition.To != runtime.Current.State);
		if (!fromHere || transition.To < 0 || transition.To >= static_cast<int>(definition.States.size()))
		{
			continue;
		}
		// Normalized time is not wrapped, so an exit time of 0.9 stays passed in all later loops.
		if (transition.HasExitTime && Info(layer, runtime.Current).NormalizedTime < transition.ExitTime)
		{
			continue;
		}
		if (!ConditionsHold(transition))
		{
			continue;
		}
		ConsumeTriggers(transition);
		if (transition.Duration <= 0.0f)
		{
			// An immediate switch reuses the slot, so the old state must exit before the new one
			// fills it.
			Exit(layer, runtime.Current);
			Enter(layer, runtime.Current, transition.To);
		}
		else
		{
			// The fade is recorded before the state is entered, so behaviours called on entry
			// already see the layer in transition.
			runtime.Next.emplace();
			runtime.Transition = static_cast<int>(index);
			runtime.TransitionTime = 0.0f;
			Enter(layer, *runtime.Next, transition.To);
		}
		return;
	}
}

// Moves one state forward, adds up its root motion, fires the events passed and then updates its
// behaviours, which see the new time.
void Animator::Advance(int layer, PlayingState& playing, float deltaSeconds, internal::RootDelta& motion)
{
	const AnimatorState& state =
		controller->Layers[static_cast<std::size_t>(layer)].States[static_cast<std::size_t>(playing.State)];
	const float step = deltaSeconds * state.Speed;
	if (state.Tree != nullptr)
	{
		std::vector<WeightedClip> clips;
		StateClips(layer, playing, clips);
		const float length = StateLength(clips);
		const float previous = playing.Normalized;
		if (length > 0.0f)
		{
			// Time advances as a share of the mixed length. Equal weights on clips of 1 and 2
			// seconds give a length of 1.5, so a step of 0.3 adds 0.2, which is 0.2 and 0.4
			// seconds in the two clips.
			playing.Normalized += step / length;
		}
		for (const WeightedClip& entry : clips)
		{
			const float clipLength = entry.Clip->Length;
			internal::Accumulate(
				motion, internal::ClipRootDelta(*entry.Clip, previous * clipLength, playing.Normalized * clipLength),
				entry.Weight);
		}
		// Only the heaviest child's events fire, so blended footsteps are not doubled.
		if (const WeightedClip* heaviest = Heaviest(clips))
		{
			const float clipLength = heaviest->Clip->Length;
			FireEvents(*heaviest->Clip, previous * clipLength, playing.Normalized * clipLength, playing.Begun);
		}
	}
	else
	{
		const float previous = playing.Time;
		playing.Time += step;
		if (state.Clip != nullptr)
		{
			motion = internal::ClipRootDelta(*state.Clip, previous, playing.Time);
			FireEvents(*state.Clip, previous, playing.Time, playing.Begun);
		}
	}
	// Set only after the events have fired, because FireEvents uses the old value to recognise the
	// first advance.
	playing.Begun = true;
	const AnimatorStateInfo info = Info(layer, playing);
	for (const std::unique_ptr<StateMachineBehaviour>& behaviour : playing.Behaviours)
	{
		behaviour->OnStateUpdate(*this, info, layer);
	}
}

// Collects the events after the previous time, up to and including now, then calls them. For a
// looping clip of 2 seconds with an event at 0.5, going from 1.8 to 2.6 fires it once, at 2.5 in
// the second loop.
void Animator::FireEvents(const AnimationClip& clip, float previous, float now, bool begun)
{
	if (clip.Length <= 0.0f || clip.Events.empty())
	{
		return;
	}
	std::vector<const AnimationEvent*> due;
	const int firstLoop = static_cast<int>(std::floor(previous / clip.Length));
	// A clip that does not loop has events in loop 0 only. The minimum in the loop below brings a
	// state played far past the end back to loop 0, where nothing is later than the previous time.
	const int lastLoop =
		clip.Loop ? std::min(static_cast<int>(std::floor(now / clip.Length)), firstLoop + MaxEventLoops) : 0;
	for (int loop = std::min(firstLoop, lastLoop); loop <= lastLoop; ++loop)
	{
		std::vector<const AnimationEvent*> inLoop;
		for (const AnimationEvent& event : clip.Events)
		{
			const float at = static_cast<float>(loop) * clip.Length + event.Time;
			// An event at time 0 fires when the state starts playing.
			const bool afterPrevious = at > previous || (!begun && at == 0.0f && loop == 0);
			if (afterPrevious && at <= now && event.Time <= clip.Length)
			{
				inLoop.push_back(&event);
			}
		}
		// Sorting within each loop keeps loops in sequence, and the stable sort keeps events of
		// equal time in their listed order.
		std::stable_sort(inLoop.begin(), inLoop.end(),
		                 [](const AnimationEvent* a, const AnimationEvent* b) { return a->Time < b->Time; });
		due.insert(due.end(), inLoop.begin(), inLoop.end());
	}
	// Handlers run only after the whole list is built.
	for (const AnimationEvent* event : due)
	{
		AnimationEvents::Dispatch(Object(), *event);
	}
}

float Animator::StateLength(const std::vector<WeightedClip>& clips)
{
	float length = 0.0f;
	for (const WeightedClip& entry : clips)
	{
		length += entry.Weight * entry.Clip->Length;
	}
	return length;
}

const Animator::WeightedClip* Animator::Heaviest(const std::vector<WeightedClip>& clips)
{
	const WeightedClip* heaviest = nullptr;
	for (const WeightedClip& entry : clips)
	{
		// A strict comparison gives a tie to the earlier clip; an empty list gives null.
		if (heaviest == nullptr || entry.Weight > heaviest->Weight)
		{
			heaviest = &entry;
		}
	}
	return heaviest;
}

// Builds the pose in three stages: clips into a state, states into a layer, layers into the pose.
// The object is written once at the end, so layers build on each other's results and not on
// half-written fields.
void Animator::ApplyPose()
{
	std::vector<PoseValue> pose;
	// The value under a layer is what lower layers have produced so far or, for a binding they do
	// not touch, what the object holds now.
	const auto baseValue = [this, &pose](const CurveBinding& binding, float& value)
	{
		if (const PoseValue* existing = FindEntry(pose, binding))
		{
			value = existing->Value;
			return true;
		}
		return ReadBinding(Object(), binding, value);
	};
	std::vector<WeightedClip> clips;
	std::vector<StateValue> stateValues;
	for (int layer = 0; layer < LayerCount(); ++layer)
	{
		const LayerRuntime& runtime = layers[static_cast<std::size_t>(layer)];
		const AnimatorLayer& definition = controller->Layers[static_cast<std::size_t>(layer)];
		if (runtime.Current.State < 0)
		{
			continue;
		}
		std::vector<PoseValue> sample;
		const auto addState = [&](const PlayingState& playing, float weight)
		{
			StateClips(layer, playing, clips);
			stateValues.clear();
			for (const WeightedClip& entry : clips)
			{
				for (const ClipCurve& curve : entry.Clip->Curves)
				{
					if (internal::IsRootMotionBinding(curve.Binding))
					{
						continue; // movement, not a pose
					}
					StateValue* value = FindEntry(stateValues, curve.Binding);
					if (value == nullptr)
					{
						stateValues.push_back({curve.Binding, 0.0f, 0.0f, entry.Clip});
						value = &stateValues.back();
					}
					// Sum and weight are kept apart so that the missing share can be filled in
					// below.
					value->Sum += curve.Curve.Evaluate(ClipTime(*entry.Clip, entry.Seconds)) * entry.Weight;
					value->Weight += entry.Weight;
				}
			}
			for (const StateValue& value : stateValues)
			{
				PoseValue* target = FindEntry(sample, value.Binding);
				if (target == nullptr)
				{
					float base = 0.0f;
					// A binding that cannot be resolved is reported and skipped, so it never
					// enters the sample and the other curves still play.
					if (!baseValue(value.Binding, base))
					{
						WarnMissingBinding(*value.Clip, value.Binding);
						continue;
					}
					sample.push_back({value.Binding, base});
					target = &sample.back();
				}
				// Blend-tree children that do not animate the binding leave their share at the value so far.
				const float stateValue = value.Sum + (1.0f - value.Weight) * target->Value;
				// A sum of 3 at weight 0.6 over a value of 10 gives 3 + 0.4 * 10 = 7. The current
				// state then replaces the value outright, and the next state is mixed in by the
				// fade: from 10 towards 20 at 0.25 gives 12.5.
				target->Value = math::Mathf::Lerp(target->Value, stateValue, weight);
			}
		};
		float blend = 0.0f;
		if (runtime.Next)
		{
			const float duration = definition.Transitions[static_cast<std::size_t>(runtime.Transition)].Duration;
			blend = std::clamp(runtime.TransitionTime / duration, 0.0f, 1.0f);
		}
		// The current state goes first at full weight, since the next one blends from its result.
		// A binding only the current state animates keeps its full value during the fade.
		addState(runtime.Current, 1.0f);
		if (runtime.Next)
		{
			addState(*runtime.Next, blend);
		}
		// The base layer counts in full whatever weight is stored for it.
		const float weight = layer == 0 ? 1.0f : runtime.Weight;
		for (const PoseValue& value : sample)
		{
			float base = 0.0f;
			// This cannot fail: a binding enters the sample only after the same lookup has
			// succeeded.
			baseValue(value.Binding, base);
			PoseValue* target = FindEntry(pose, value.Binding);
			if (target == nullptr)
			{
				pose.push_back({value.Binding, base});
				target = &pose.back();
			}
			if (definition.Blending == LayerBlending::Additive)
			{
				// With 10 from below, a value of 4 and a weight of 0.5, an additive layer gives 12
				// and an overriding one 7.
				target->Value = base + value.Value * weight;
			}
			else
			{
				target->Value = math::Mathf::Lerp(base, value.Value, weight);
			}
		}
	}
	for (const PoseValue& value : pose)
	{
		WriteBinding(Object(), value.Binding, value.Value);
	}
}

void Animator::WarnMissingBinding(const AnimationClip& clip, const CurveBinding& binding) const
{
	// The key leaves out the clip, so several clips with the same missing binding give one warning
	// per animator.
	if (warnedNames.insert(binding.Path + ":" + binding.Component + "." + binding.Property).second)
	{
		core::Log::Warning("Animator on " + Object().FullPath() + ": clip '" + clip.Name + "' binds missing " +
		                   binding.Component + "." + binding.Property + " at '" + binding.Path + "'");
	}
}

} // namespace platform::anim
