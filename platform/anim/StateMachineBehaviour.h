#pragma once

#include <cstdint>
#include <string>

namespace platform::anim
{

class Animator;

/// What a layer plays: the state, its clip length and where playback is.
struct AnimatorStateInfo
{
	/// Animator::StringToHash of the state name.
	std::int32_t NameHash = 0;
	std::string Name;
	/// Seconds of the state's clip (0 without a clip).
	float Length = 0.0f;
	/// Played time divided by the length: 1.5 is halfway through the second loop.
	float NormalizedTime = 0.0f;
	bool Loop = false;
};

/// Code attached to a state; each animator gets its own instance per state. Hooks run inside the animator's
/// update: enter when the state starts (also as a transition's target), update once per update while it plays,
/// exit when it has been left.
class StateMachineBehaviour
{
public:
	virtual ~StateMachineBehaviour() = default;

	virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
	virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
	virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
};

} // namespace platform::anim
