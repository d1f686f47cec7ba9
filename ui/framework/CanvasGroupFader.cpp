/*
 * Moves a canvas group's alpha toward a target a step per frame; the setters choose the target and
 * Update does the moving and the final switch-off.
 */
#include "ui/framework/CanvasGroupFader.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"

#include <algorithm>

namespace Zarnok::UI
{

void CanvasGroupFader::SetActive(bool active)
{
	targetAlpha = active ? 1.0f : 0.0f;
	if (active && !Object().ActiveSelf())
	{
		SetCurrentAlpha(0.0f);
		SetPopupBackgroundState(true);
	}
}

void CanvasGroupFader::SetActiveNow(bool active)
{
	targetAlpha = active ? 1.0f : 0.0f;
	SetCurrentAlpha(targetAlpha);
}

void CanvasGroupFader::SetPopupBackgroundState(bool active)
{
	Object().SetActive(active);
}

float CanvasGroupFader::CurrentAlpha() const
{
	const platform::ui::CanvasGroup* group = canvasGroup.Get();
	return group != nullptr ? group->Alpha() : 0.0f;
}

void CanvasGroupFader::SetCurrentAlpha(float value)
{
	if (platform::ui::CanvasGroup* group = canvasGroup.Get())
	{
		group->SetAlpha(value);
	}
}

void CanvasGroupFader::Update()
{
	const float current = CurrentAlpha();
	// Exact comparison works because the last step assigns the target itself.
	if (current == 0.0f && targetAlpha == 0.0f)
	{
		SetPopupBackgroundState(false);
		return;
	}
	const float frame =
		useUnscaledDeltaTime ? platform::core::Time::UnscaledDeltaTime() : platform::core::Time::DeltaTime();
	// A zero or negative smoothTime gives a step of 1, the whole range, and avoids the division.
	const float step = smoothTime > 0.0f ? frame / smoothTime : 1.0f;
	const float distance = targetAlpha - current;
	// Clamping prevents overshoot: with step 0.2, going from 0.9 to 1 lands on 1, not 1.1.
	SetCurrentAlpha(std::abs(distance) <= step ? targetAlpha : current + (distance > 0.0f ? step : -step));
}

} // namespace Zarnok::UI
