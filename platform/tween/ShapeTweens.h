#pragma once

#include "platform/math/Color.h"
#include "platform/tween/Tweener.h"

#include <memory>

namespace platform::render
{
class Disc;
}

namespace platform::tween
{

// Shortcuts on vector-shape discs, made in the current TweenSystem (asserts when none), bound to the disc's object.

/// Radius to end (world units).
std::shared_ptr<Tweener<float>> DORadius(render::Disc& disc, float end, float duration);
/// Ring thickness to end (world units).
std::shared_ptr<Tweener<float>> DOThickness(render::Disc& disc, float end, float duration);
/// Solid colour to end.
std::shared_ptr<Tweener<math::Color>> DOColor(render::Disc& disc, math::Color end, float duration);
/// Inner colour of a radial gradient to end.
std::shared_ptr<Tweener<math::Color>> DOColorInner(render::Disc& disc, math::Color end, float duration);
/// Outer colour of a radial gradient to end.
std::shared_ptr<Tweener<math::Color>> DOColorOuter(render::Disc& disc, math::Color end, float duration);

} // namespace platform::tween
