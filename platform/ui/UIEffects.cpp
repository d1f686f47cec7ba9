/*
 * Stores two effect amounts, each clamped to 0..1 before it is kept.
 */
#include "platform/ui/UIEffects.h"

#include "platform/math/Mathf.h"

namespace platform::ui
{

void UIShine::SetFactor(float value)
{
	factor = math::Mathf::Clamp01(value);
}

void UIGrayscale::SetStrength(float value)
{
	strength = math::Mathf::Clamp01(value);
}

} // namespace platform::ui
