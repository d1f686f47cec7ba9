/*
 * Holds the registry of eyes for the one active world and starts a computation for each of them
 * per Update. The first world to initialise claims instance; Update and OnDestroy do nothing for
 * any other. The hideables and the queue of waiting revealers are static, so both can be filled
 * before a world exists, and Initialise then drains the queue into the registry.
 */
#include "match/ai/fog/FogOfWarWorld.h"

#include "match/ai/fog/FogOfWarHideable.h"
#include "match/ai/fog/FogOfWarRevealer.h"
#include "match/ai/fog/FogOfWarRevealer3D.h"
#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

#include <algorithm>
#include <string>

namespace FOW
{

bool FogOfWarWorld::IsRevealed(platform::math::Vector3 position)
{
	platform::core::Assert(instance != nullptr, "FogOfWarWorld::IsRevealed needs a world");
	return std::any_of(instance->revealers.begin(), instance->revealers.end(),
	                   [position](const FogOfWarRevealer* revealer) { return revealer->TestPoint(position); });
}

void FogOfWarWorld::Awake()
{
	Initialise();
}

void FogOfWarWorld::OnEnable()
{
	Initialise();
}

// Reached from both Awake and OnEnable, so the second call must find instance set and return. A
// world that stayed inert can still take over if it is enabled after the active one was destroyed.
void FogOfWarWorld::Initialise()
{
	if (instance != nullptr)
	{
		return;
	}
	// Must precede the loop below: registerRevealer looks the instance up and would put the
	// revealer back in the queue without it.
	instance = this;
	revealers.clear();
	revealers.reserve(static_cast<std::size_t>(std::max(maxPossibleRevealers, 1)));
	usingBlur = fogType == FogOfWarType::No_Bleed_Soft || fogType == FogOfWarType::Soft;
	const std::vector<FogOfWarRevealer*> queued = std::move(revealersToRegister);
	revealersToRegister.clear();
	for (FogOfWarRevealer* revealer : queued)
	{
		revealer->registerRevealer();
	}
}

void FogOfWarWorld::Update()
{
	if (instance != this)
	{
		return;
	}
	for (FogOfWarRevealer* revealer : revealers)
	{
		revealer->CalculateLineOfSight();
	}
}

// The revealers let go first, which also waits for their pending jobs; then the hideables drop
// their revealers. Only after that are the shared lists and the instance cleared.
void FogOfWarWorld::OnDestroy()
{
	if (instance != this)
	{
		return;
	}
	for (FogOfWarRevealer* revealer : revealers)
	{
		revealer->DetachFromWorld();
	}
	revealers.clear();
	for (FogOfWarHideable* hideable : hiders)
	{
		hideable->ForgetRevealers();
	}
	hiders.clear();
	revealersToRegister.clear();
	FogOfWarRevealer3D::ClearMaskMeshes();
	instance = nullptr;
}

bool FogOfWarWorld::registerRevealer(FogOfWarRevealer& revealer)
{
	if (static_cast<int>(revealers.size()) >= maxPossibleRevealers)
	{
		platform::core::Log::Error("FogOfWarWorld: the registry is full (" + std::to_string(maxPossibleRevealers) +
		                           " revealers); " + revealer.Object().Name() + " is not registered");
		return false;
	}
	revealer.SetIndexID(static_cast<int>(revealers.size()));
	revealers.push_back(&revealer);
	return true;
}

// Fills the gap with the last revealer instead of shifting the rest. Removing B from A, B, C, D
// moves D to slot 1 and sets its index to 1. The slot is checked against the registry first, so a
// revealer that is not in it changes nothing.
void FogOfWarWorld::deRegisterRevealer(FogOfWarRevealer& revealer)
{
	const int slot = revealer.IndexID();
	if (slot < 0 || slot >= static_cast<int>(revealers.size()) || revealers[static_cast<std::size_t>(slot)] != &revealer)
	{
		return;
	}
	FogOfWarRevealer* last = revealers.back();
	revealers.pop_back();
	if (last != &revealer)
	{
		revealers[static_cast<std::size_t>(slot)] = last;
		last->SetIndexID(slot);
	}
	revealer.SetIndexID(-1);
}

void FogOfWarWorld::QueueRevealer(FogOfWarRevealer& revealer)
{
	if (std::find(revealersToRegister.begin(), revealersToRegister.end(), &revealer) == revealersToRegister.end())
	{
		revealersToRegister.push_back(&revealer);
	}
}

void FogOfWarWorld::DequeueRevealer(FogOfWarRevealer& revealer)
{
	std::erase(revealersToRegister, &revealer);
}

bool FogOfWarWorld::AddHider(FogOfWarHideable& hideable)
{
	if (std::find(hiders.begin(), hiders.end(), &hideable) != hiders.end())
	{
		return false;
	}
	hiders.push_back(&hideable);
	return true;
}

bool FogOfWarWorld::RemoveHider(FogOfWarHideable& hideable)
{
	return std::erase(hiders, &hideable) > 0;
}

} // namespace FOW
