#pragma once

#include "platform/core/Handle.h"
#include "platform/math/Vector3.h"
#include "platform/ui/CanvasGroup.h"
#include "ui/framework/widgets/TabSwitchAnimation.h"

namespace Tools::UI::TabGroup
{

/// The game's switch look: a selected switch is larger and fully opaque, a deselected one smaller and dimmed.
class ZRKTabSwitchAnimation final : public TabSwitchAnimation
{
public:
	platform::math::Vector3 DeselectedScale{1.0f, 1.0f, 1.0f};
	platform::math::Vector3 SelectedScale{1.1f, 1.1f, 1.1f};
	float DeselectedAlpha = 0.8f;
	float SelectedAlpha = 1.0f;
	void SetCanvasGroup(platform::ui::CanvasGroup* value) { canvasGroup = value; }

	/// alpha is clamped to 0..1.
	void SetAnimationValues(float alpha) override;

private:
	platform::core::Handle<platform::ui::CanvasGroup> canvasGroup;
};

} // namespace Tools::UI::TabGroup
