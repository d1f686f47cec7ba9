/*
 * Builds two UI roots in code: a canvas configured from a CanvasSetup, and a dimming background
 * whose fader is wired to its own canvas group. Both functions hand back a reference to a
 * component of the new object, through which the caller reaches the rest.
 */
#include "ui/framework/CanvasBuilder.h"

#include "platform/core/LayerMask.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"
#include "ui/framework/CanvasGroupFader.h"

namespace Zarnok::UI
{

platform::ui::Canvas& CreateCanvas(const CanvasSetup& setup)
{
	platform::ui::Canvas& canvas = platform::ui::CreateCanvas("TavrikLib.Canvas", setup.SortOrder);
	platform::core::SceneObject& object = canvas.Object();
	object.SetLayer(platform::core::LayerMask::NameToLayer("UI"));
	canvas.SetRenderMode(setup.RenderMode);
	canvas.SetPixelPerfect(setup.PixelPerfect);
	canvas.SetTargetDisplay(setup.TargetDisplay);
	// The scaler is fetched, not added: this relies on the platform's CreateCanvas having attached
	// it, and the raycaster below likewise.
	auto& scaler = *object.GetComponent<platform::ui::CanvasScaler>();
	scaler.SetReferenceResolution(setup.ReferenceResolution);
	scaler.SetMatchWidthOrHeight(setup.MatchWidthOrHeight);
	scaler.SetReferencePixelsPerUnit(setup.ReferencePixelsPerUnit);
	object.GetComponent<platform::ui::GraphicRaycaster>()->SetIgnoreReversedGraphics(setup.IgnoreReversedGraphics);
	return canvas;
}

CanvasGroupFader& MakePopUpBackground(const PopUpBackgroundSetup& setup)
{
	platform::ui::RectTransform& rect = platform::ui::CreateRect("TavrikLib.PopUpBackground", nullptr);
	// Anchors on opposite corners with a zero size delta give the parent's exact size, for example
	// 1920x1080 under a 1920x1080 parent.
	rect.SetAnchorMin({0.0f, 0.0f});
	rect.SetAnchorMax({1.0f, 1.0f});
	rect.SetSizeDelta({0.0f, 0.0f});
	platform::core::SceneObject& object = rect.Object();
	object.AddComponent<platform::ui::Image>().SetColor(setup.Color);
	auto& group = object.AddComponent<platform::ui::CanvasGroup>();
	group.SetAlpha(1.0f);
	group.SetBlocksRaycasts(true);
	group.SetIgnoreParentGroups(false);
	auto& fader = object.AddComponent<CanvasGroupFader>();
	fader.SetCanvasGroup(platform::core::Handle<platform::ui::CanvasGroup>(&group));
	// The fader's target starts at 0 while the group is at 1, so the background fades out unless
	// the caller makes it active.
	return fader;
}

} // namespace Zarnok::UI
