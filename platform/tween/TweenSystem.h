#pragma once

#include "platform/core/FrameLoop.h"
#include "platform/core/Random.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tweener.h"

#include <functional>
#include <memory>
#include <vector>

namespace platform::core
{
class Engine;
class EngineObject;
} // namespace platform::core

namespace platform::tween
{

/// Seed of the shake generator unless set.
inline constexpr int DefaultShakeSeed = 0x5EED;

/// Owns the tweens of one run and advances them once per frame in the frame loop's tween phase, in creation order
/// (tweens made during the pass first advance in the next frame). A tween made before the phase of a frame counts
/// that frame's delta. While it lives it is current: the shortcut functions use it. Exceptions from callbacks are
/// logged and the pass goes on. Main thread only.
class TweenSystem
{
public:
	/// Becomes current and, when an engine is current, hooks Update into its tween phase.
	TweenSystem();
	/// Unhooks (when its engine is still current), drops every tween without completing and restores the
	/// previously current system.
	~TweenSystem();
	TweenSystem(const TweenSystem&) = delete;
	TweenSystem& operator=(const TweenSystem&) = delete;

	/// The current system, nullptr when none.
	static TweenSystem* Current();
	/// The current system; asserts when there is none.
	static TweenSystem& Require();

	/// Tween of a value through getter and setter to end over duration seconds.
	template <typename T>
	std::shared_ptr<Tweener<T>> To(typename Tweener<T>::Getter getter, typename Tweener<T>::Setter setter, T end,
	                               float duration)
	{
		return Add(std::make_shared<Tweener<T>>(std::move(getter), std::move(setter), std::move(end), duration));
	}
	/// An empty sequence, advanced here until it is put into another sequence.
	std::shared_ptr<Sequence> NewSequence() { return Add(std::make_shared<Sequence>()); }
	/// Calls action once seconds of clock have passed (a tween: kill it to cancel).
	std::shared_ptr<Tween> DelayedCall(float seconds, std::function<void()> action, TweenClock clock);
	/// Takes a tween made elsewhere (a shortcut's own kind) and returns it.
	template <typename T>
	std::shared_ptr<T> Add(std::shared_ptr<T> tween)
	{
		tweens.push_back(tween);
		return tween;
	}

	/// Kills every tween bound to target (complete: completing them first). Returns how many.
	int Kill(const core::EngineObject& target, bool complete);
	/// Kills every tween. Returns how many.
	int KillAll(bool complete);
	/// Tweens still active that this system advances (sequenced ones count through their sequence).
	int ActiveCount() const;

	/// Advances every tween by the frame's scaled or unscaled delta (seconds). The tween phase calls it.
	void Update(float scaledDelta, float unscaledDelta);

	/// The generator shakes draw from (never the global one).
	core::Random& ShakeRandom() { return shakeRandom; }

private:
	std::vector<std::shared_ptr<Tween>> tweens;
	core::Random shakeRandom{DefaultShakeSeed};
	core::Engine* hookedEngine = nullptr;
	core::PhaseHookId hook = 0;
	TweenSystem* previous = nullptr;
	bool updating = false;
};

} // namespace platform::tween
