#pragma once

#include "platform/core/Gradient.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/tween/Shake.h"
#include "platform/tween/Tweener.h"

#include <memory>

namespace platform::ui
{
class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class Slider;
} // namespace platform::ui

namespace platform::tween
{

// Shortcuts on UI objects. Each makes a tween in the current TweenSystem (asserts when none), bound to the object
// of the target (destroying it kills the tween) and returns it for further settings. Durations in seconds.

/// Anchored position to end (canvas units).
std::shared_ptr<Tweener<math::Vector2>> DOAnchorPos(ui::RectTransform& rect, math::Vector2 end, float duration);
/// Anchored y to end.
std::shared_ptr<Tweener<float>> DOAnchorPosY(ui::RectTransform& rect, float end, float duration);
/// Size delta to end.
std::shared_ptr<Tweener<math::Vector2>> DOSizeDelta(ui::RectTransform& rect, math::Vector2 end, float duration);
/// Canvas-group alpha to end (0..1).
std::shared_ptr<Tweener<float>> DOFade(ui::CanvasGroup& group, float end, float duration);
/// Graphic alpha to end (text and images alike).
std::shared_ptr<Tweener<float>> DOFade(ui::Graphic& graphic, float end, float duration);
/// Graphic colour to end.
std::shared_ptr<Tweener<math::Color>> DOColor(ui::Graphic& graphic, math::Color end, float duration);
/// Graphic colour along gradient (evaluated at the eased progress).
std::shared_ptr<Tweener<float>> DOGradientColor(ui::Graphic& graphic, core::Gradient gradient, float duration);
/// Image fill amount to end (0..1).
std::shared_ptr<Tweener<float>> DOFillAmount(ui::Image& image, float end, float duration);
/// Slider value to end (notifies listeners as SetValue does).
std::shared_ptr<Tweener<float>> DOValue(ui::Slider& slider, float end, float duration);
/// Shakes the anchored position (strength per axis in canvas units; z unused).
std::shared_ptr<ShakeTweener> DOShakeAnchorPos(ui::RectTransform& rect, float duration, const ShakeOptions& options);

} // namespace platform::tween
