/*
 * Starts tweens that animate properties of UI objects. Each shortcut gives the current TweenSystem
 * a getter for the starting value, a setter that writes each new value back, an end and a
 * duration. The result then passes through Bound, which ties it to the scene object owning the
 * component. The lambdas hold a plain pointer to that component and run long after the shortcut
 * has returned, so the component must live as long as its tween can still step.
 */
#include "platform/tween/UiTweens.h"

#include "platform/core/SceneObject.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

#include <utility>

namespace platform::tween
{

using math::Color;
using math::Vector2;
using math::Vector3;

namespace
{

// Returns the same pointer it was given, with its concrete type kept, so a caller can still set
// options special to a Tweener or a ShakeTweener. Owner can be any type with an Object() that
// SetTarget accepts.
template <typename T, typename Owner>
std::shared_ptr<T> Bound(std::shared_ptr<T> tween, const Owner& owner)
{
	tween->SetTarget(owner.Object());
	return tween;
}

} // namespace

std::shared_ptr<Tweener<Vector2>> DOAnchorPos(ui::RectTransform& rect, Vector2 end, float duration)
{
	ui::RectTransform* target = &rect;
	return Bound(TweenSystem::Require().To<Vector2>(
					 [target] { return target->AnchoredPosition(); },
					 [target](const Vector2& value) { target->SetAnchoredPosition(value); }, end, duration),
	             rect);
}

// Tweens y alone. The setter reads x afresh on each step instead of storing it at the start, so
// something else may move x meanwhile: at (30, 5) a step to 8 writes (30, 8).
std::shared_ptr<Tweener<float>> DOAnchorPosY(ui::RectTransform& rect, float end, float duration)
{
	ui::RectTransform* target = &rect;
	return Bound(
		TweenSystem::Require().To<float>([target] { return target->AnchoredPosition().y; },
	                                     [target](const float& value) {
											 target->SetAnchoredPosition(Vector2{target->AnchoredPosition().x, value});
										 },
	                                     end, duration),
		rect);
}

std::shared_ptr<Tweener<Vector2>> DOSizeDelta(ui::RectTransform& rect, Vector2 end, float duration)
{
	ui::RectTransform* target = &rect;
	return Bound(TweenSystem::Require().To<Vector2>([target] { return target->SizeDelta(); },
	                                                [target](const Vector2& value) { target->SetSizeDelta(value); },
	                                                end, duration),
	             rect);
}

// SetAlpha clamps to 0..1 while the tween's own value does not stop there: a linear fade from 0 to
// an end of 2 shows full alpha from halfway on.
std::shared_ptr<Tweener<float>> DOFade(ui::CanvasGroup& group, float end, float duration)
{
	ui::CanvasGroup* target = &group;
	return Bound(TweenSystem::Require().To<float>([target] { return target->Alpha(); },
	                                              [target](const float& value) { target->SetAlpha(value); }, end,
	                                              duration),
	             group);
}

std::shared_ptr<Tweener<float>> DOFade(ui::Graphic& graphic, float end, float duration)
{
	ui::Graphic* target = &graphic;
	return Bound(TweenSystem::Require().To<float>([target] { return target->Alpha(); },
	                                              [target](const float& value) { target->SetAlpha(value); }, end,
	                                              duration),
	             graphic);
}

std::shared_ptr<Tweener<Color>> DOColor(ui::Graphic& graphic, Color end, float duration)
{
	ui::Graphic* target = &graphic;
	return Bound(TweenSystem::Require().To<Color>([target] { return target->GetColor(); },
	                                              [target](const Color& value) { target->SetColor(value); }, end,
	                                              duration),
	             graphic);
}

std::shared_ptr<Tweener<float>> DOGradientColor(ui::Graphic& graphic, core::Gradient gradient, float duration)
{
	ui::Graphic* target = &graphic;
	// The tweened number is the position along the gradient, not a colour: it starts at a fixed 0
	// and ends at 1, so a step at 0.25 shows the gradient's colour at 0.25. The graphic's present
	// colour is never read, so the first step replaces it. The gradient is moved into the setter,
	// which keeps it for as long as the tween exists.
	auto tween = TweenSystem::Require().To<float>([] { return 0.0f; },
	                                              [target, along = std::move(gradient)](const float& value)
	                                              { target->SetColor(along.Evaluate(value)); },
	                                              1.0f, duration);
	return Bound(tween, graphic);
}

std::shared_ptr<Tweener<float>> DOFillAmount(ui::Image& image, float end, float duration)
{
	ui::Image* target = &image;
	return Bound(TweenSystem::Require().To<float>([target] { return target->FillAmount(); },
	                                              [target](const float& value) { target->SetFillAmount(value); }, end,
	                                              duration),
	             image);
}

// Every step goes through SetValue, so listeners can receive in-between values while the tween
// runs, not just the end.
std::shared_ptr<Tweener<float>> DOValue(ui::Slider& slider, float end, float duration)
{
	ui::Slider* target = &slider;
	return Bound(TweenSystem::Require().To<float>([target] { return target->Value(); },
	                                              [target](const float& value) { target->SetValue(value); }, end,
	                                              duration),
	             slider);
}

std::shared_ptr<ShakeTweener> DOShakeAnchorPos(ui::RectTransform& rect, float duration, const ShakeOptions& options)
{
	ui::RectTransform* target = &rect;
	// Fetched once because it is used twice: the tween is added to this system and also draws on
	// its random source.
	TweenSystem& system = TweenSystem::Require();
	return Bound(system.Add(std::make_shared<ShakeTweener>(
					 [target]
					 {
						 const Vector2 position = target->AnchoredPosition();
						 // The shaker works in three dimensions, so z is filled with 0 here and
						 // dropped again by the setter.
						 return Vector3{position.x, position.y, 0.0f};
					 },
					 [target](const Vector3& value) {
						 target->SetAnchoredPosition(Vector2{value.x, value.y});
					 },
					 duration, options, system.ShakeRandom())),
	             rect);
}

} // namespace platform::tween
