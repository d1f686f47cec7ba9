#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <string>
#include <string_view>

namespace platform::ui
{

/// How a canvas is placed on the screen.
enum class RenderMode
{
	ScreenSpaceOverlay, // on top of everything, in screen pixels
	ScreenSpaceCamera,  // in front of a world camera at a plane distance, same layout as an overlay
	WorldSpace,         // a rect in the world; not fitted to the screen
};

/// The root of a UI tree (on an object with a rect transform, see CreateCanvas). A root screen-space canvas is
/// fitted to the screen in every UI pass: its rect is the screen size divided by the scale factor and its
/// transform scales canvas units to pixels, so world space under it is screen pixels (origin lower left). Canvases
/// draw by sorting layer, then sort order (ties in find order); a nested canvas sorts with its root unless it
/// overrides sorting.
class Canvas final : public core::Component
{
public:
	RenderMode GetRenderMode() const { return renderMode; }
	void SetRenderMode(RenderMode value)
	{
		renderMode = value;
		layoutDirty = true;
	}
	int SortingOrder() const { return sortingOrder; }
	void SetSortingOrder(int value) { sortingOrder = value; }
	bool OverrideSorting() const { return overrideSorting; }
	void SetOverrideSorting(bool value) { overrideSorting = value; }
	/// Distance of the canvas plane from the world camera (camera mode), world units.
	float PlaneDistance() const { return planeDistance; }
	void SetPlaneDistance(float value) { planeDistance = value; }
	/// Camera component for camera mode; none draws like an overlay.
	const core::Handle<core::Component>& WorldCamera() const { return worldCamera; }
	void SetWorldCamera(core::Handle<core::Component> camera) { worldCamera = std::move(camera); }
	const std::string& SortingLayerName() const { return sortingLayerName; }
	void SetSortingLayerName(std::string value) { sortingLayerName = std::move(value); }
	bool PixelPerfect() const { return pixelPerfect; }
	void SetPixelPerfect(bool value) { pixelPerfect = value; }
	int TargetDisplay() const { return targetDisplay; }
	void SetTargetDisplay(int value) { targetDisplay = value; }

	/// Pixels per canvas unit (set by the canvas scaler; 1 without one).
	float ScaleFactor() const { return scaleFactor; }
	/// [Limit: > 0; other values are ignored]
	void SetScaleFactor(float value);

	/// True when no ancestor has a canvas.
	bool IsRootCanvas() const;
	/// The topmost canvas of this tree (itself for a root).
	const Canvas& RootCanvas() const;
	/// The order the canvas draws in: its own when it is a root or overrides sorting, else its root's.
	int EffectiveSortingOrder() const;
	/// Draw rank of the canvas's sorting layer (its own when it is a root or overrides sorting, else its root's):
	/// "Default" 0 below "Particles" 1; an unknown name ranks as "Default".
	int EffectiveSortingLayerRank() const;
	/// The rank of a sorting layer name, as above.
	static int SortingLayerRank(std::string_view name);

	/// Fits a root screen-space canvas to a screen of width x height pixels (scaler first). Nothing for world
	/// space or nested canvases. The UI pass calls it.
	void FitToScreen(int width, int height);

	/// True when something under the canvas changed since the UI pass last laid it out (on when made).
	bool LayoutDirty() const { return layoutDirty; }
	void SetLayoutDirty() { layoutDirty = true; }
	/// The UI pass calls it after laying the canvas out.
	void ClearLayoutDirty() { layoutDirty = false; }

private:
	friend struct UiTypeRegistration;

	core::Handle<core::Component> worldCamera;
	std::string sortingLayerName = "Default";
	RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
	float planeDistance = 100.0f;
	float scaleFactor = 1.0f;
	int sortingOrder = 0;
	int targetDisplay = 0;
	bool overrideSorting = false;
	bool pixelPerfect = false;
	bool layoutDirty = true;
	// The screen of the last fit, to skip refitting a clean canvas to the same screen.
	int fittedWidth = -1;
	int fittedHeight = -1;
};

} // namespace platform::ui
