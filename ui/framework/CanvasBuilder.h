#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Canvas.h"

namespace Zarnok::UI
{

class CanvasGroupFader;

/// Settings of a canvas made in code: a screen-space canvas with a scaler matching the height of a 1920x1080
/// reference and a graphic raycaster.
struct CanvasSetup
{
	platform::ui::RenderMode RenderMode = platform::ui::RenderMode::ScreenSpaceOverlay;
	bool PixelPerfect = false;
	int SortOrder = 100;
	int TargetDisplay = 0;
	platform::math::Vector2 ReferenceResolution{1920.0f, 1080.0f};
	/// 0 matches the width, 1 the height.
	float MatchWidthOrHeight = 1.0f;
	float ReferencePixelsPerUnit = 100.0f;
	bool IgnoreReversedGraphics = true;
};

/// Colour of the pop-up background that dims the screens beneath a dialog.
struct PopUpBackgroundSetup
{
	platform::math::Color Color{0.0f, 0.0f, 0.0f, 0.8f};
};

/// A new root object "TavrikLib.Canvas" on the layer "UI" with a canvas, a canvas scaler and a graphic raycaster.
platform::ui::Canvas& CreateCanvas(const CanvasSetup& setup);

/// A new root object "TavrikLib.PopUpBackground" stretched over its parent, with an image of the setup's colour,
/// a canvas group (alpha 1, blocking raycasts, so the dimmed screens cannot be touched) and the fader of that
/// group, which it returns.
CanvasGroupFader& MakePopUpBackground(const PopUpBackgroundSetup& setup);

} // namespace Zarnok::UI
