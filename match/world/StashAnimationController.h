#pragma once

#include "libs/utils/Event.h"
#include "match/world/Lootable.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <string>

namespace platform::anim
{
class Animator;
}

namespace Zarnok
{

/// Opens a stash's lid once anyone in the room has inspected it and closes it on any other state. It plays its
/// clips on the animator of its own object, whose controller carries a trigger named after each clip with a
/// transition to the state that plays that clip. Main thread only.
class StashAnimationController final : public platform::core::Component
{
public:
	std::string openClipName = "open";
	std::string closeClipName = "close";

	/// Follows container's global inspection state; a second attach replaces the first.
	void Attach(Lootable& container);
	void Detach();

protected:
	void Awake() override;
	void OnDestroy() override;

private:
	void OnGlobalInspectionStateChanged(Lootable::InspectionState state);

	platform::core::Handle<platform::anim::Animator> animation;
	platform::core::Handle<Lootable> lootable;
	Event<Lootable::InspectionState>::Handler stateHandler;
};

} // namespace Zarnok
