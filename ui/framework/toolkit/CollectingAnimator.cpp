/*
 * Flies icon copies into a target with two tween sequences each, one for position and one for
 * scale. Both Animate overloads place a copy under the target and hand it to CreateSequences,
 * which wraps the sequences in a SequenceHandler owned by handlers. When a sequence completes it
 * calls OnSequenceFinish; once none is playing, the handler raises onFinish, destroys the icon and
 * marks itself executed. Executed handlers stay in the list until the next launch removes them.
 */
#include "ui/framework/toolkit/CollectingAnimator.h"

#include "libs/utils/MathUtils.h"
#include "platform/core/Application.h"
#include "platform/core/GlobalRandom.h"
#include "platform/core/Instantiate.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/RectTransformUtility.h"

#include <algorithm>

namespace OlvernLib::UI
{

using platform::math::Vector2;

CollectingAnimator::SequenceHandler::SequenceHandler(
	platform::ui::RectTransform& icon, std::vector<std::shared_ptr<platform::tween::Sequence>> iconSequences)
	: item(&icon)
	, sequences(std::move(iconSequences))
{
}

void CollectingAnimator::SequenceHandler::OnSequenceFinish()
{
	if (isExecuted)
	{
		return;
	}
	// Both sequences report here, so one that completes while the other still plays is turned away
	// and the last one does the work.
	if (std::any_of(sequences.begin(), sequences.end(),
	                [](const std::shared_ptr<platform::tween::Sequence>& sequence) { return sequence->IsPlaying(); }))
	{
		return;
	}
	// Listeners run before Destroy, so they can still use an icon that is alive.
	onFinish.Raise(*this);
	if (platform::ui::RectTransform* icon = item.Get())
	{
		platform::core::EngineObject::Destroy(icon->Object());
	}
	sequences.clear();
	// Set last: a listener that launches another icon runs CreateSequences, which erases executed
	// handlers and would otherwise delete this one in mid-call.
	isExecuted = true;
}

void CollectingAnimator::SetParentCanvas(platform::ui::Canvas* value, bool autoDetect)
{
	parentCanvas = value;
	autoDetectCanvas = autoDetect;
}

void CollectingAnimator::Animate(platform::ui::RectTransform& instance, platform::ui::RectTransform& target,
                                 float duration, float transitScale)
{
	// The copy starts under instance's parent to take its exact place; SetParent then keeps that
	// place while the anchored position becomes relative to target, which is what CreateSequences
	// reads.
	auto& copy = static_cast<platform::ui::RectTransform&>(
		platform::core::Instantiate(instance.Object(), instance.Parent(), true).GetTransform());
	copy.SetParent(&target, true);
	CreateSequences(copy, duration, transitScale);
}

void CollectingAnimator::Animate(const platform::ui::RectTransform& iconTemplate, Vector2 screenPos,
                                 platform::ui::RectTransform& target, float duration, float transitScale)
{
	auto& icon = static_cast<platform::ui::RectTransform&>(
		platform::core::Instantiate(iconTemplate.Object(), &target, false).GetTransform());
	// Overlay and camera canvases lay out alike here, so the conversion needs no camera.
	icon.SetAnchoredPosition(
		platform::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(target, screenPos).value_or(Vector2{}));
	SequenceHandler& handler = CreateSequences(icon, duration, transitScale);
	handler.onFinish.Add(platform::runtime::BindMethod<&CollectingAnimator::OnHandlerFinish>(this));
}

std::size_t CollectingAnimator::FlyingCount() const
{
	// Counted rather than taken from the list size, since arrived handlers remain until the next
	// launch.
	return static_cast<std::size_t>(std::count_if(handlers.begin(), handlers.end(),
	                                              [](const auto& handler) { return !handler->IsExecuted(); }));
}

void CollectingAnimator::Start()
{
	if (autoDetectCanvas && !parentCanvas)
	{
		parentCanvas = Object().GetComponentInParent<platform::ui::Canvas>();
	}
}

CollectingAnimator::SequenceHandler& CollectingAnimator::CreateSequences(platform::ui::RectTransform& icon,
                                                                         float duration, float transitScale)
{
	// Handlers of arrived icons are dropped here, outside their own callbacks.
	handlers.erase(std::remove_if(handlers.begin(), handlers.end(), [](const auto& handler) { return handler->IsExecuted(); }),
	               handlers.end());
	// The burst and the flight home take half the time each: a duration of 1 gives 0.5 seconds out
	// and 0.5 back.
	const float half = duration / 2.0f;
	// A screen 1000 pixels wide gives a radius from 100 to 200.
	const float radius = platform::core::GlobalRandom::Range(0.1f, 0.2f) *
	                     static_cast<float>(platform::core::Application::Current().ScreenWidth());
	const int angle = platform::core::GlobalRandom::Range(-180, 180);
	const Vector2 burst = icon.AnchoredPosition() +
	                      Utilities::MathUtils::PositionOnCircle2D(static_cast<float>(angle), radius);
	auto& tweens = platform::tween::TweenSystem::Require();
	const auto eased = [](std::shared_ptr<platform::tween::Tween> tween)
	{
		tween->SetEase(platform::tween::Ease::OutExpo);
		return tween;
	};
	// The icon is the target's child: (0, 0) is the target's anchor point.
	std::shared_ptr<platform::tween::Sequence> move = tweens.NewSequence();
	move->Append(eased(platform::tween::DOAnchorPos(icon, burst, half)));
	move->Append(eased(platform::tween::DOAnchorPos(icon, Vector2{0.0f, 0.0f}, half)));
	std::shared_ptr<platform::tween::Sequence> scale = tweens.NewSequence();
	scale->Append(eased(platform::tween::DOScale(icon, transitScale, half)));
	scale->Append(eased(platform::tween::DOScale(icon, 1.0f, half)));
	// Held by unique_ptr so the address captured by the OnComplete lambdas stays valid when the
	// vector grows or is compacted.
	handlers.push_back(std::make_unique<SequenceHandler>(icon, std::vector{move, scale}));
	SequenceHandler* handler = handlers.back().get();
	for (const std::shared_ptr<platform::tween::Sequence>& sequence : {move, scale})
	{
		sequence->OnComplete([handler] { handler->OnSequenceFinish(); });
	}
	return *handler;
}

void CollectingAnimator::OnHandlerFinish(SequenceHandler& handler)
{
	handler.onFinish.Remove(platform::runtime::BindMethod<&CollectingAnimator::OnHandlerFinish>(this));
	if (platform::ui::RectTransform* icon = handler.Item())
	{
		onFinishSequence.Raise(*icon);
	}
}

} // namespace OlvernLib::UI
