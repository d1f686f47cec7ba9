/*
 * Builds tweens that each drive one property of a disc and differ only in value type and accessor
 * pair. They all go through DiscTween, which creates the tween in the current system and binds it
 * to the disc's object.
 */
#include "platform/tween/ShapeTweens.h"

#include "platform/core/SceneObject.h"
#include "platform/render/Disc.h"
#include "platform/tween/TweenSystem.h"

namespace platform::tween
{

using math::Color;

namespace
{

template <typename T, typename Get, typename Set>
std::shared_ptr<Tweener<T>> DiscTween(render::Disc& disc, T end, float duration, Get get, Set set)
{
	// The closures hold this bare pointer and do not keep the disc alive.
	render::Disc* target = &disc;
	auto tween = TweenSystem::Require().To<T>([target, get] { return (target->*get)(); },
	                                          [target, set](const T& value) { (target->*set)(value); }, end, duration);
	// TweenSystem::Update checks this target before it advances the tween, and kills it once the
	// object is gone.
	tween->SetTarget(disc.Object());
	return tween;
}

} // namespace

std::shared_ptr<Tweener<float>> DORadius(render::Disc& disc, float end, float duration)
{
	return DiscTween<float>(disc, end, duration, &render::Disc::Radius, &render::Disc::SetRadius);
}

std::shared_ptr<Tweener<float>> DOThickness(render::Disc& disc, float end, float duration)
{
	return DiscTween<float>(disc, end, duration, &render::Disc::Thickness, &render::Disc::SetThickness);
}

std::shared_ptr<Tweener<Color>> DOColor(render::Disc& disc, Color end, float duration)
{
	// An overshooting ease passes colours beyond end to the setter, since TweenValue does not
	// clamp.
	return DiscTween<Color>(disc, end, duration, &render::Disc::Color, &render::Disc::SetColor);
}

std::shared_ptr<Tweener<Color>> DOColorInner(render::Disc& disc, Color end, float duration)
{
	return DiscTween<Color>(disc, end, duration, &render::Disc::ColorInner, &render::Disc::SetColorInner);
}

std::shared_ptr<Tweener<Color>> DOColorOuter(render::Disc& disc, Color end, float duration)
{
	return DiscTween<Color>(disc, end, duration, &render::Disc::ColorOuter, &render::Disc::SetColorOuter);
}

} // namespace platform::tween
