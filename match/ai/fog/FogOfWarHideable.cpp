/*
 * Tracks which revealers see an object and derives its hidden state from that list. Revealers add
 * and remove themselves, and SetHidden passes on real changes only, first to the derived class's
 * hook and then to the event.
 */
#include "match/ai/fog/FogOfWarHideable.h"

#include "match/ai/fog/FogOfWarRevealer.h"
#include "match/ai/fog/FogOfWarWorld.h"
#include "platform/core/Transform.h"

#include <algorithm>

namespace FOW
{

platform::math::Vector3 FogOfWarHideable::Position() const
{
	return isStatic ? position : GetTransform().Position();
}

void FogOfWarHideable::Refresh()
{
	OnStateChanges(isHidden);
	onStateChanged.Raise(isHidden);
}

void FogOfWarHideable::UpdateStaticPosition()
{
	position = GetTransform().Position();
}

void FogOfWarHideable::AddRevealer(FogOfWarRevealer& revealer)
{
	seenBy.push_back(&revealer);
	SetHidden(false);
}

void FogOfWarHideable::RemoveRevealer(FogOfWarRevealer& revealer)
{
	std::erase(seenBy, &revealer);
	// Stays visible while another revealer remains in the list.
	if (seenBy.empty())
	{
		SetHidden(true);
	}
}

void FogOfWarHideable::RegisterHideable()
{
	FogOfWarWorld::AddHider(*this);
	SetHidden(true);
}

void FogOfWarHideable::UnregisterHideable()
{
	FogOfWarWorld::RemoveHider(*this);
	if (FogOfWarWorld* world = FogOfWarWorld::Instance())
	{
		// Every registered revealer, not only those in seenBy: a pending computation may hold this hideable.
		for (FogOfWarRevealer* revealer : world->Revealers())
		{
			revealer->ForgetHideable(*this);
		}
	}
	// Cleared directly rather than through RemoveRevealer, so the state is kept and no event is
	// raised.
	seenBy.clear();
}

void FogOfWarHideable::ForgetRevealers()
{
	seenBy.clear();
}

void FogOfWarHideable::OnEnable()
{
	// The position is cached before registration, so the world never holds a static hideable with
	// an outdated one.
	if (isStatic)
	{
		UpdateStaticPosition();
	}
	RegisterHideable();
	// Registration is silent if the object was already hidden; this announces the state in that
	// case too.
	Refresh();
}

void FogOfWarHideable::OnDisable()
{
	UnregisterHideable();
}

void FogOfWarHideable::SetHidden(bool value)
{
	if (value == isHidden)
	{
		return;
	}
	isHidden = value;
	OnStateChanges(value);
	onStateChanged.Raise(value);
}

} // namespace FOW
