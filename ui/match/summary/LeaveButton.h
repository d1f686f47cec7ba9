#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <memory>

namespace platform::ui
{
class Button;
}

namespace Zarnok::UI
{

class IAppManager;

/// Leaves the ended raid for the meta scene when its button is clicked. Main thread only.
class LeaveButton final : public platform::core::Component
{
public:
	/// Set in the template.
	platform::core::Handle<platform::ui::Button> button;

	/// Switches to the meta scene; nothing without the scene switcher.
	void OnClick();

protected:
	/// Resolves the scene switcher.
	void Awake() override;
	void OnEnable() override;
	void OnDisable() override;

private:
	std::shared_ptr<IAppManager> appManager;
};

} // namespace Zarnok::UI
