/*
 * Turns a background's fade value into camera blur. Start climbs to the topmost parent, takes the
 * world camera of its canvas and finds or adds the blur there. Until then the blur handle is empty
 * and fade values are only stored.
 */
#include "ui/framework/PopUpBackgroundAnim.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/CameraBlur.h"
#include "platform/ui/Canvas.h"

namespace Zarnok::UI
{

void PopUpBackgroundAnim::Start()
{
	const platform::core::SceneObject* root = &Object();
	while (root->Parent() != nullptr)
	{
		root = root->Parent();
	}
	const auto* canvas = root->GetComponent<platform::ui::Canvas>();
	platform::core::Component* camera = canvas != nullptr ? canvas->WorldCamera().Get() : nullptr;
	if (camera == nullptr)
	{
		return;
	}
	platform::ui::CameraBlur* found = camera->Object().GetComponent<platform::ui::CameraBlur>();
	if (found == nullptr)
	{
		found = &camera->Object().AddComponent<platform::ui::CameraBlur>();
	}
	found->SetEnabled(false);
	blur = found;
	// Applies a value that was set before the blur was available.
	SetCurrentAlpha(currentValue);
}

void PopUpBackgroundAnim::SetPopupBackgroundState(bool active)
{
	CanvasGroupFader::SetPopupBackgroundState(active);
	if (platform::ui::CameraBlur* effect = blur.Get())
	{
		effect->SetEnabled(active);
	}
}

void PopUpBackgroundAnim::SetCurrentAlpha(float value)
{
	currentValue = value;
	if (platform::ui::CameraBlur* effect = blur.Get())
	{
		// With blurCoeff 4, a value of 0.5 gives size 4 in one pass, 0.75 gives 3 in two passes
		// and 1 gives 4 in two.
		const bool strong = value > 0.5f;
		effect->SetBlurSize(strong ? blurCoeff * value : blurCoeff * 2.0f * value);
		effect->SetIterations(strong ? 2 : 1);
	}
}

} // namespace Zarnok::UI
