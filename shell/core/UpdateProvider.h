#pragma once

#include "libs/utils/Event.h"
#include "libs/utils/IUpdateProvider.h"
#include "platform/core/Component.h"

namespace TavrikLib::Utils
{

/// One long-lived component that raises OnUpdate once per frame in the engine's update phase while it is enabled,
/// so that services which are not components share one tick. Its place among the other components' updates is
/// not fixed. A handler that throws skips the handlers after it for that frame; the frame loop logs the error.
class UpdateProvider final : public platform::core::Component, public IUpdateProvider
{
public:
	/// Raised once per frame; starts empty.
	Event<> OnUpdate;

	void SubscribeOnUpdate(Handler handler) override { OnUpdate.Add(std::move(handler)); }
	void UnsubscribeOnUpdate(const Handler& handler) override { OnUpdate.Remove(handler); }

protected:
	void Update() override { OnUpdate.Raise(); }
};

} // namespace TavrikLib::Utils
