/*
 * Eases a value towards a target that may move meanwhile, since both are references read anew each
 * frame.
 */
#include "ui/framework/widgets/DampedAlpha.h"

#include "platform/core/Time.h"

#include <algorithm>
#include <cmath>

namespace Tools::UI::TabGroup
{

platform::core::Routine DampAlpha(float& current, const float& target, float damping, std::function<void(float)> apply)
{
	while (std::abs(target - current) > AlphaSigma)
	{
		co_await platform::core::WaitFrame{};
		// The clamp stops a long frame from overshooting. With damping 10 and frames of 0.02 s the
		// factor is 0.2, so 0 heading for 1 becomes 0.2, then 0.36.
		current += (target - current) * std::clamp(platform::core::Time::UnscaledDeltaTime() * damping, 0.0f, 1.0f);
		apply(current);
	}
	current = target;
	apply(target);
}

} // namespace Tools::UI::TabGroup
