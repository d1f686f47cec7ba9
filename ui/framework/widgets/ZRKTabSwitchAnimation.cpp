/*
 * Blends a tab switch linearly between its deselected and selected look; at alpha 0.5 the defaults
 * give scale 1.05 and, with a canvas group set, opacity 0.9.
 */
#include "ui/framework/widgets/ZRKTabSwitchAnimation.h"

#include "platform/core/Transform.h"

#include <algorithm>

namespace Tools::UI::TabGroup
{

void ZRKTabSwitchAnimation::SetAnimationValues(float alpha)
{
	const float a = std::clamp(alpha, 0.0f, 1.0f);
	GetTransform().SetLocalScale(DeselectedScale + (SelectedScale - DeselectedScale) * a);
	if (canvasGroup)
	{
		canvasGroup->SetAlpha(DeselectedAlpha + (SelectedAlpha - DeselectedAlpha) * a);
	}
}

} // namespace Tools::UI::TabGroup
