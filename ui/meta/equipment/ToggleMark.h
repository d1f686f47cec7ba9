#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace platform::ui
{
class Toggle;
}

namespace Zarnok::UI
{

/// Shows its mark exactly while its toggle is on, also after silent changes (checked once a frame). Main thread.
class ToggleMark final : public platform::core::Component
{
public:
	/// Registers the component for templates ("ToggleMark": "toggle", "mark").
	static void RegisterTypes();

	platform::core::Handle<platform::ui::Toggle> toggle;
	platform::core::Handle<platform::core::SceneObject> mark;

protected:
	void LateUpdate() override;
};

} // namespace Zarnok::UI
