#pragma once

#include "platform/core/Application.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

#include <gtest/gtest.h>

#include <string_view>

namespace platform::ui::testing
{

/// A headless frame loop with the UI pass and one 1920x1080 canvas.
class UiFixture : public ::testing::Test
{
protected:
	/// A child rect of parent, sizeDelta given, anchors and pivot at the centre.
	RectTransform& Child(RectTransform& parent, std::string_view name, math::Vector2 size)
	{
		RectTransform& rect = CreateRect(name, &parent);
		rect.SetSizeDelta(size);
		return rect;
	}

	/// Sets the screen before the canvas is made: the screen size outlives a test.
	struct DefaultScreen
	{
		DefaultScreen() { core::Application::Current().SetScreenSize(1920, 1080); }
	};

	DefaultScreen defaultScreen;
	core::HeadlessApp app;
	UISystem ui;
	Canvas& canvas = CreateCanvas("Canvas", 0);
	RectTransform& root = *RectOf(canvas.Object());
};

/// Position of child's rect from the left and top edges of its parent's rect, and its size.
struct PlacedRect
{
	float left = 0.0f;
	float top = 0.0f;
	float width = 0.0f;
	float height = 0.0f;
};

inline PlacedRect Placement(const RectTransform& child)
{
	const auto& parent = static_cast<const RectTransform&>(*child.Parent());
	const math::Rect parentRect = parent.GetRect();
	const math::Rect rect = child.GetRect();
	const math::Vector3 local = child.LocalPosition();
	return {local.x + rect.XMin() - parentRect.XMin(), parentRect.YMax() - (local.y + rect.YMax()), rect.width,
	        rect.height};
}

} // namespace platform::ui::testing
