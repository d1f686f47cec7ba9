#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace platform::ui
{
class Button;
}

namespace Zarnok::UI
{

/// A button of the map that listens to its clicks while enabled and does nothing with them. Main thread only.
class MapHideButton final : public platform::core::Component
{
public:
	/// Set in the template.
	platform::core::Handle<platform::ui::Button> button;

protected:
	void OnEnable() override;
	void OnDisable() override;

private:
	void OnClick() {}
};

} // namespace Zarnok::UI
