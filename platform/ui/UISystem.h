#pragma once

#include "platform/core/FrameLoop.h"

#include <string_view>
#include <vector>

namespace platform::core
{
class Engine;
class SceneObject;
class Transform;
} // namespace platform::core

namespace platform::ui
{

class Canvas;
class RectTransform;

/// The UI pass of one run: while it lives it is current and, when an engine is current, it runs in the frame
/// loop's UI phase: every root screen-space canvas is fitted to the screen (Application's screen size) and, when
/// something under it changed since its last pass (rect values, layout inputs, the object tree, the screen; see
/// LayoutRebuilder::MarkLayoutForRebuild), laid out and its rects refreshed; a canvas without a change costs no
/// layout. It also installs the applier of document "rect" values, so UI templates instantiate with rect
/// transforms, and the tree listener that marks canvases. Main thread only.
class UISystem
{
public:
	UISystem();
	/// Unhooks (when its engine is still current), removes the rect applier and restores the previous system.
	~UISystem();
	UISystem(const UISystem&) = delete;
	UISystem& operator=(const UISystem&) = delete;

	static UISystem* Current();

	/// Fits every active root canvas and lays out and refreshes the changed ones now (the UI phase calls it).
	void Update();

	/// Active canvases in draw order: sorting layer, then effective sort order, ties in find order. Raycasts use
	/// the reverse.
	static std::vector<Canvas*> CanvasesInDrawOrder();

private:
	core::Engine* hookedEngine = nullptr;
	core::PhaseHookId hook = 0;
	UISystem* previous = nullptr;
};

/// Makes an active object named name with a rect transform under parent (nullptr: a root).
RectTransform& CreateRect(std::string_view name, core::Transform* parent);
/// Makes a root screen-space overlay canvas with a canvas scaler of the default settings and a graphic raycaster.
Canvas& CreateCanvas(std::string_view name, int sortingOrder);

} // namespace platform::ui
