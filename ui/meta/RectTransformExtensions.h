#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace platform::ui
{
class LayoutElement;
class RectTransform;
} // namespace platform::ui

namespace Zarnok::UI
{

/// The placement of a rect: anchors, anchored position, size, local rotation and scale.
struct RectTransformSnapshot
{
	platform::math::Vector2 anchorMin;
	platform::math::Vector2 anchorMax;
	platform::math::Vector2 anchoredPosition;
	platform::math::Vector2 sizeDelta;
	platform::math::Quaternion localRotation = platform::math::Quaternion::Identity();
	platform::math::Vector3 localScale = platform::math::Vector3::One();
};

/// Copies placements between rects.
struct RectTransformExtensions
{
	static RectTransformSnapshot GetSnapshot(const platform::ui::RectTransform& rect);
	/// Writes anchor min, anchor max, anchored position, size delta, local rotation and local scale, in that order.
	static void SetSnapshot(platform::ui::RectTransform& rect, const RectTransformSnapshot& snapshot);
	/// SetSnapshot of other's snapshot.
	static void Mimic(platform::ui::RectTransform& self, const platform::ui::RectTransform& other);
};

/// Copies layout settings between layout elements.
struct LayoutElementExtensions
{
	/// Flexible height and width, preferred height and width, min height and width, priority and ignore-layout.
	static void Mimic(platform::ui::LayoutElement& self, const platform::ui::LayoutElement& other);
};

} // namespace Zarnok::UI
