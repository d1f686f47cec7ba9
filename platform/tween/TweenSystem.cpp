/*
 * Keeps a list of tweens, advances it through a frame hook and tracks which system is current.
 * Killing or finishing a tween only marks it inactive; the list shrinks solely at the end of
 * Update, so indices stay valid while callbacks add more. Tweens inside a sequence are skipped
 * here.
 */
#include "platform/tween/TweenSystem.h"

#include "platform/core/Assert.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/tween/internal/Wait.h"

#include <algorithm>
#include <exception>

namespace platform::tween
{
namespace
{

TweenSystem*& CurrentSystem()
{
	static TweenSystem* current = nullptr;
	return current;
}

} // namespace

TweenSystem::TweenSystem()
{
	// Systems nest like a stack, so they must be destroyed in reverse order of creation.
	previous = CurrentSystem();
	CurrentSystem() = this;
	if (core::Engine* engine = core::Engine::Current())
	{
		hookedEngine = engine;
		hook = core::FrameLoop::AddPhaseHook(core::FramePhase::Tweens, [this]
		                                     { Update(core::Time::DeltaTime(), core::Time::UnscaledDeltaTime()); });
	}
}

TweenSystem::~TweenSystem()
{
	if (hookedEngine != nullptr && core::Engine::Current() == hookedEngine)
	{
		core::FrameLoop::RemovePhaseHook(hook);
	}
	CurrentSystem() = previous;
}

TweenSystem* TweenSystem::Current()
{
	return CurrentSystem();
}

TweenSystem& TweenSystem::Require()
{
	TweenSystem* current = CurrentSystem();
	core::Assert(current != nullptr, "No tween system is current");
	return *current;
}

std::shared_ptr<Tween> TweenSystem::DelayedCall(float seconds, std::function<void()> action, TweenClock clock)
{
	auto wait = Add(std::make_shared<internal::Wait>(seconds));
	// The action is the completion callback: Kill(true) runs it early, Kill(false) drops it, and a
	// later OnComplete replaces it.
	wait->SetClock(clock).OnComplete(std::move(action));
	return wait;
}

int TweenSystem::Kill(const core::EngineObject& target, bool complete)
{
	int killed = 0;
	// Loops over a copy, since a completion callback may add tweens; those are not killed. A tween
	// already ended by an earlier callback is not counted.
	for (const std::shared_ptr<Tween>& tween : std::vector(tweens))
	{
		if (tween->IsActive() && !tween->inSequence && tween->hasTarget && tween->target == target.Id())
		{
			tween->Kill(complete);
			++killed;
		}
	}
	return killed;
}

int TweenSystem::KillAll(bool complete)
{
	int killed = 0;
	for (const std::shared_ptr<Tween>& tween : std::vector(tweens))
	{
		if (tween->IsActive() && !tween->inSequence)
		{
			tween->Kill(complete);
			++killed;
		}
	}
	return killed;
}

int TweenSystem::ActiveCount() const
{
	// Paused tweens count too.
	return static_cast<int>(std::count_if(tweens.begin(), tweens.end(),
	                                      [](const std::shared_ptr<Tween>& tween)
	                                      { return tween->IsActive() && !tween->inSequence; }));
}

void TweenSystem::Update(float scaledDelta, float unscaledDelta)
{
	// A callback calling Update would otherwise advance tweens twice and erase entries under the
	// running loop.
	if (updating)
	{
		return;
	}
	updating = true;
	const std::size_t count = tweens.size();
	for (std::size_t i = 0; i < count; ++i)
	{
		// Copy: a callback may add tweens and move the list.
		const std::shared_ptr<Tween> tween = tweens[i];
		if (!tween->IsPlaying() || tween->inSequence)
		{
			continue;
		}
		if (!tween->TargetsAlive())
		{
			tween->Kill(false);
			continue;
		}
		const float delta = tween->Clock() == TweenClock::Unscaled ? unscaledDelta : scaledDelta;
		try
		{
			// Goto stores the position before applying the value, so a tween whose setter throws
			// stays active and goes on from there in the next frame.
			tween->Goto(tween->Position() + static_cast<double>(delta));
		}
		catch (const std::exception& error)
		{
			core::Log::Exception(error, "Tween update");
		}
	}
	// Paused tweens stay in the list; sequenced ones leave it, as their sequence holds them.
	std::erase_if(tweens, [](const std::shared_ptr<Tween>& tween) { return !tween->IsActive() || tween->inSequence; });
	updating = false;
}

} // namespace platform::tween
