#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector2.h"
#include "platform/ui/EventData.h"

#include <vector>

namespace platform::ui
{

/// Raycasts the graphics of the canvas on its object (nested canvases included) at a screen point.
class GraphicRaycaster final : public core::Component
{
public:
	/// Skip graphics turned away from the viewer (rotated by more than 90 degrees about x or y).
	bool IgnoreReversedGraphics() const { return ignoreReversedGraphics; }
	void SetIgnoreReversedGraphics(bool value) { ignoreReversedGraphics = value; }

	/// Appends the hits at screenPoint nearest first (reverse draw order): active, enabled raycast-target graphics
	/// whose rect contains the point, that pass their own hit test (alpha threshold), lie inside every rect mask
	/// above them and whose canvas groups block raycasts. depthBase offsets the depths written.
	void Raycast(math::Vector2 screenPoint, int depthBase, std::vector<RaycastResult>& results) const;

	/// Number of graphics the canvas draws, for depth offsets across canvases.
	int GraphicCount() const;

private:
	friend struct UiTypeRegistration;

	bool ignoreReversedGraphics = true;
};

} // namespace platform::ui
