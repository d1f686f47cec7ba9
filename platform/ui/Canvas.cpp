/*
 * Fits root canvases to the screen and works out which canvas's sorting applies. Nested canvases
 * climb the parent chain to find their root on each query, as nothing is cached. FitToScreen takes
 * the scale from the scaler, then sets the whole rect.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"

namespace platform::ui
{

void Canvas::SetScaleFactor(float value)
{
	// FitToScreen divides by the factor, so it must stay above 0. An equal value leaves the layout
	// clean.
	if (value > 0.0f && value != scaleFactor)
	{
		scaleFactor = value;
		layoutDirty = true;
	}
}

bool Canvas::IsRootCanvas() const
{
	const core::SceneObject* parent = Object().Parent();
	return parent == nullptr || parent->GetComponentInParent<Canvas>(true) == nullptr;
}

const Canvas& Canvas::RootCanvas() const
{
	const Canvas* root = this;
	for (const core::SceneObject* object = Object().Parent(); object != nullptr; object = object->Parent())
	{
		if (const Canvas* canvas = object->GetComponent<Canvas>())
		{
			// Overwritten at each canvas on the way up, so the topmost one remains.
			root = canvas;
		}
	}
	return *root;
}

int Canvas::EffectiveSortingOrder() const
{
	return overrideSorting || IsRootCanvas() ? sortingOrder : RootCanvas().sortingOrder;
}

int Canvas::SortingLayerRank(std::string_view name)
{
	return name == "Particles" ? 1 : 0;
}

int Canvas::EffectiveSortingLayerRank() const
{
	return SortingLayerRank(overrideSorting || IsRootCanvas() ? sortingLayerName : RootCanvas().sortingLayerName);
}

void Canvas::FitToScreen(int width, int height)
{
	if (renderMode == RenderMode::WorldSpace || !IsRootCanvas())
	{
		return;
	}
	if (const CanvasScaler* scaler = GetComponent<CanvasScaler>(); scaler != nullptr && scaler->Enabled())
	{
		// Must come before the early return: a changed factor sets layoutDirty and so forces the
		// refit.
		SetScaleFactor(scaler->ComputeScaleFactor(width, height));
	}
	if (!layoutDirty && width == fittedWidth && height == fittedHeight)
	{
		return;
	}
	fittedWidth = width;
	fittedHeight = height;
	layoutDirty = true;
	RectTransform* rect = RectOf(Object());
	if (rect == nullptr)
	{
		return;
	}
	const float w = static_cast<float>(width);
	const float h = static_cast<float>(height);
	rect->SetLocalScale(math::Vector3{scaleFactor, scaleFactor, scaleFactor});
	rect->SetLocalRotation(math::Quaternion::Identity());
	rect->SetAnchorMin(math::Vector2::Zero());
	rect->SetAnchorMax(math::Vector2::Zero());
	rect->SetPivot(math::Vector2{0.5f, 0.5f});
	// At 1280x720 with factor 2/3 the size is 1920x1080 units. Scaled and centred on (640, 360),
	// it covers exactly the screen's pixels.
	rect->SetSizeDelta(math::Vector2{w / scaleFactor, h / scaleFactor});
	// Without a rect parent the anchor reference is the origin: the anchored position is the local position.
	rect->SetAnchoredPosition(math::Vector2{w * 0.5f, h * 0.5f});
}

} // namespace platform::ui
