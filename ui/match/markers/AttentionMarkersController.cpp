/*
 * Reveals waiting attention markers one by one. Entries join through QueueMobMarker and leave
 * through DequeueAndDisableMarker, and Update takes at most one off per frame, switching on its
 * ShowMarker flag. A revealed entry is no longer in the queue, so queueing it again makes it wait
 * for another turn. Awake puts the controller in the root container and OnDestroy takes it out.
 */
#include "ui/match/markers/AttentionMarkersController.h"

#include "match/world/PlayersManager.h"
#include "match/world/Unit.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "ui/match/markers/AttentionHUDMarkerEntry.h"
#include "ui/match/markers/MarkerServices.h"

#include <algorithm>

namespace Zarnok::UI
{

using EntryHandle = platform::core::Handle<AttentionHUDMarkerEntry>;

void AttentionMarkersController::Awake()
{
	DependencyInjectionCore::ContainerHolder::Container().RegisterInstance<AttentionMarkersController>(
		platform::core::Handle<AttentionMarkersController>(this));
}

void AttentionMarkersController::Start()
{
	players = ResolveService<PlayersManager>();
}

void AttentionMarkersController::OnDestroy()
{
	DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
	if (container.IsRegistred<AttentionMarkersController>())
	{
		container.UnregisterInstance(this);
	}
}

void AttentionMarkersController::QueueMobMarker(AttentionHUDMarkerEntry& entry)
{
	// Compares the objects behind the handles, so a mob that queues itself repeatedly still takes
	// one turn.
	if (std::none_of(queuedMobs.begin(), queuedMobs.end(),
	                 [&entry](const EntryHandle& queued) { return queued.Get() == &entry; }))
	{
		queuedMobs.emplace_back(&entry);
	}
}

void AttentionMarkersController::DequeueAndDisableMarker(AttentionHUDMarkerEntry& entry)
{
	std::erase_if(queuedMobs, [&entry](const EntryHandle& queued) { return queued.Get() == &entry; });
	entry.ShowMarker = false;
}

void AttentionMarkersController::Update()
{
	// Comes first because the distance sort and the reveal below dereference the handles
	// unchecked.
	std::erase_if(queuedMobs, [](const EntryHandle& queued) { return queued.Get() == nullptr; });
	const float now = platform::core::Time::GameTime();
	// With the default 0.15, a reveal at 10.0 blocks one at 10.1 and permits one at 10.2.
	if (queuedMobs.empty() || now - lastTimeShowMarker < ShowMarkerCD)
	{
		return;
	}
	const PlayersManager* manager = players.Get();
	if (const Unit* hero = manager != nullptr ? manager->LocalControlledUnit() : nullptr)
	{
		const platform::math::Vector3 from = hero->GetTransform().Position();
		const auto distance = [from](const EntryHandle& queued)
		{ return (queued->GetTransform().Position() - from).SqrMagnitude(); };
		// Squared distances order the same as real ones. Equal distances keep their queue order,
		// and without a local unit the longest-waiting entry goes first.
		std::stable_sort(queuedMobs.begin(), queuedMobs.end(),
		                 [&distance](const EntryHandle& a, const EntryHandle& b) { return distance(a) < distance(b); });
	}
	AttentionHUDMarkerEntry* revealed = queuedMobs.front().Get();
	queuedMobs.erase(queuedMobs.begin());
	revealed->ShowMarker = true;
	lastTimeShowMarker = now;
}

} // namespace Zarnok::UI
