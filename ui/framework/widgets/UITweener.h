#pragma once

#include "platform/core/Component.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

#include <memory>

namespace Zarnok::UI
{

/// Builds one tween of a UI element (a fade, a scale, a shake, a shine sweep, a colour sequence); a group plays
/// several at once. A tweener holds at most one running tween: every play kills the previous one without
/// completing it and starts again from the set-up values; disabling the object kills it where it is. The tweens
/// run on the current tween system's frame clock. Main thread.
class UITweener : public platform::core::Component
{
public:
	/// Stop, set up the start values, make and start the tween.
	void PlaySingle();
	/// PlaySingle repeating without end as loopType (the game passes yoyo).
	void PlayLooped(platform::tween::LoopType loopType);
	/// Kills the running tween without completing it; the element keeps its value. Nothing when none runs.
	virtual void Stop();
	/// The tween running now, or null.
	const std::shared_ptr<platform::tween::Tween>& RunningTween() const { return tween; }

protected:
	/// Puts the element at its start values. [Default: nothing]
	virtual void SetupPlay() {}
	/// A new tween, already started by the tween system; null when the element is missing.
	virtual std::shared_ptr<platform::tween::Tween> CreateTween() = 0;
	void OnDisable() override { Stop(); }

private:
	std::shared_ptr<platform::tween::Tween> tween;
};

/// A tweener with a duration and an ease.
class GenericTweener : public UITweener
{
public:
	/// Seconds. [Limit: >= 0]
	float duration = 1.0f;
	/// Unset: the tween library's default ease.
	platform::tween::Ease ease = platform::tween::Ease::Unset;

protected:
	/// Applies the ease to tween (when set) and returns it.
	std::shared_ptr<platform::tween::Tween> Eased(std::shared_ptr<platform::tween::Tween> made) const;
};

} // namespace Zarnok::UI
