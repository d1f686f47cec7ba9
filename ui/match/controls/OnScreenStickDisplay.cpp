/*
 * Polls the stick's capture state after the updates and starts a fade and a resize when it flips.
 * Enabling applies the current state at once, so a stick that appears does not animate into place.
 * The remembered state and the two tween pointers tie the methods together: the first detects a
 * flip, the others let a new animation or a disable stop the old one.
 */
#include "ui/match/controls/OnScreenStickDisplay.h"

#include "libs/utils/D.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tween.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "ui/match/controls/OnScreenStick.h"

namespace Zarnok::UI
{

using platform::math::Vector2;

void OnScreenStickDisplay::SetState(bool capturing)
{
	const float size = capturing ? SizeCapturing() : SizeIdling();
	viewCanvas->SetAlpha(capturing ? AlphaCapturing() : AlphaIdling());
	backgroundTransform->SetSizeDelta({size, size});
}

void OnScreenStickDisplay::AnimateState(bool capturing)
{
	// Old tweens go first, or two of them would write the same alpha and size.
	KillTweens();
	const float size = capturing ? SizeCapturing() : SizeIdling();
	fadeTween = platform::tween::DOFade(*viewCanvas, capturing ? AlphaCapturing() : AlphaIdling(), fadeDuration);
	fadeTween->SetEase(fadeEase);
	sizeTween = platform::tween::DOSizeDelta(*backgroundTransform, {size, size}, fadeDuration);
	sizeTween->SetEase(fadeEase);
}

void OnScreenStickDisplay::Awake()
{
	// The other methods dereference these handles without a check, so this condition has to cover
	// the ones they use. The pivot and the handle count only when controlHandle is set.
	const bool configured =
		source && viewCanvas && backgroundTransform && (!controlHandle || (pivotTransform && handleTransform));
	if (!configured)
	{
		SetEnabled(false); // stays out of the frame loop
	}
	D::Assert(configured, "OnScreenStickDisplay on " + Object().FullPath() +
	                          ": the source, the canvas group, the background and, for a controlled handle, the "
	                          "pivot and the handle must be set");
}

void OnScreenStickDisplay::OnEnable()
{
	wasCapturing = source->IsCapturing();
	SetState(wasCapturing);
}

void OnScreenStickDisplay::OnDisable()
{
	KillTweens();
}

void OnScreenStickDisplay::LateUpdate()
{
	const bool capturing = source->IsCapturing();
	if (capturing != wasCapturing)
	{
		// Without storing the new state, the tweens would restart on each LateUpdate.
		wasCapturing = capturing;
		AnimateState(capturing);
	}
	if (controlHandle)
	{
		const platform::math::Rect pivot = pivotTransform->GetRect();
		// Half the pivot's size is the handle's reach per axis: a 200 by 100 pivot and the
		// direction (0.6, 0.8) put the handle at (60, 40).
		const Vector2 reach{pivot.width * 0.5f, pivot.height * 0.5f};
		handleTransform->SetAnchoredPosition(capturing ? Vector2::Scale(source->Direction(), reach) : Vector2::Zero());
	}
}

void OnScreenStickDisplay::KillTweens()
{
	for (const std::shared_ptr<platform::tween::Tween>& tween : Tweens())
	{
		if (tween != nullptr)
		{
			tween->Kill(false);
		}
	}
	fadeTween = nullptr;
	sizeTween = nullptr;
}

} // namespace Zarnok::UI
