/*
 * Draws the focus marker and keeps it in step with a FocusController. CreateFor builds the objects
 * and wires them up, Start detaches the circle from the hero, and OnEnable subscribes to the focus
 * events. Those events only change radius, colours and the line's visibility; LateUpdate does the
 * positioning, reading the controller's target anew each time. OnDisable undoes the subscriptions
 * and OnDestroy removes the detached circle.
 */
#include "match/combat/control/FocusRenderer.h"

#include "match/combat/IFocusable.h"
#include "match/combat/control/FocusController.h"
#include "platform/core/EngineObject.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/Disc.h"
#include "platform/render/Line.h"
#include "platform/tween/ShapeTweens.h"
#include "platform/tween/Tweener.h"

namespace Zarnok
{

using platform::math::Color;
using platform::math::Vector3;
namespace tween = platform::tween;

namespace
{

constexpr float GrowBy = 0.3f;
constexpr float DashScrollSpeed = 2.0f;
constexpr float CircleHeight = 0.06f;

platform::render::Disc& AddDisc(platform::core::SceneObject& parent, const char* name, platform::render::DiscType type)
{
	platform::render::Disc& disc =
		platform::core::SceneObject::Create(name, &parent).AddComponent<platform::render::Disc>();
	disc.SetType(type);
	disc.SetColorMode(platform::render::DiscColorMode::Radial);
	disc.SetColorInner(Color::Clear());
	return disc;
}

} // namespace

FocusRenderer& FocusRenderer::CreateFor(FocusController& focus)
{
	platform::core::SceneObject& object = platform::core::SceneObject::Create("FocusRenderer", &focus.Object());
	// Kept inactive until the fields below are set: OnEnable gives up without a controller, and
	// the renderer would then miss the focus events.
	object.SetActive(false);
	platform::core::SceneObject& circle = platform::core::SceneObject::Create("Circle", &object);
	// The height offset and the quarter turn sit on this child, so LateUpdate can move the pivot
	// above it without disturbing them.
	platform::core::SceneObject& flat = platform::core::SceneObject::Create("Flat", &circle);
	flat.GetTransform().SetLocalPosition({0.0f, CircleHeight, 0.0f});
	flat.GetTransform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
	platform::render::Disc& border = AddDisc(flat, "Border", platform::render::DiscType::Ring);
	// Overrides the radial mode from AddDisc, because the border is animated as one colour. The
	// fill stays radial with a clear centre, and only its outer colour changes.
	border.SetColorMode(platform::render::DiscColorMode::Single);
	border.SetThickness(0.08f);
	platform::render::Disc& fill = AddDisc(flat, "Fill", platform::render::DiscType::Disc);
	// The line is drawn in its local xy plane: lay it on the ground, just above it.
	platform::core::SceneObject& lineObject = platform::core::SceneObject::Create("Line", &object);
	lineObject.GetTransform().SetLocalPosition({0.0f, CircleHeight, 0.0f});
	lineObject.GetTransform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
	platform::render::Line& dashed = lineObject.AddComponent<platform::render::Line>();
	dashed.SetDashed(true);
	dashed.SetDashSize(0.3f);
	dashed.SetThickness(0.05f);

	FocusRenderer& renderer = object.AddComponent<FocusRenderer>();
	renderer.controller = &focus;
	renderer.pivot = &circle.GetTransform();
	renderer.borderRenderer = &border;
	renderer.fillRenderer = &fill;
	renderer.line = &dashed;
	object.SetActive(true);
	return renderer;
}

void FocusRenderer::Start()
{
	if (pivot != nullptr)
	{
		// Once out of the hero's hierarchy, the circle no longer moves or turns with the hero. It
		// also no longer goes away with this object, which is why OnDestroy has to remove it.
		pivot->SetParent(nullptr, true);
		detachedPivot = pivot;
	}
}

void FocusRenderer::OnEnable()
{
	if (controller == nullptr)
	{
		return;
	}
	gainHandler = controller->OnFocusGain.AddCallable([this](IFocusable& t) { OnFocusGain(t); });
	lostHandler = controller->OnFocusLost.AddCallable([this](IFocusable& t) { OnFocusLost(t); });
	changedHandler =
		controller->OnFocusChanged.AddCallable([this](IFocusable& old, IFocusable& t) { OnFocusChanged(old, t); });
	subscribed = true;
	// A target picked before this renderer was enabled raises no new gain event, so it is shown
	// here as if just gained. Without one, the marker is hidden at once, with no fade.
	if (IFocusable* target = controller->Target())
	{
		OnFocusGain(*target);
	}
	else
	{
		SetColorsNow(false);
	}
}

void FocusRenderer::OnDisable()
{
	// OnEnable may have returned before subscribing, in which case the handlers hold nothing to
	// remove.
	if (subscribed && controller != nullptr)
	{
		controller->OnFocusGain.Remove(gainHandler);
		controller->OnFocusLost.Remove(lostHandler);
		controller->OnFocusChanged.Remove(changedHandler);
	}
	subscribed = false;
	KillTweens();
}

void FocusRenderer::OnDestroy()
{
	// The detached circle goes with the renderer.
	if (platform::core::Transform* circle = detachedPivot.Get())
	{
		platform::core::EngineObject::Destroy(circle->Object());
	}
}

void FocusRenderer::OnFocusGain(IFocusable& target)
{
	const float radius = target.CircleWidgetRadius();
	// The circle starts too large and closes in on the target: for a radius of 1 it shrinks from
	// 1.3 to 1 while the colours fade in.
	borderRenderer->SetRadius(radius + GrowBy);
	fillRenderer->SetRadius(radius + GrowBy);
	AnimateRadius(radius);
	AnimateColors(true);
}

void FocusRenderer::OnFocusLost(IFocusable& old)
{
	// The reverse of a gain: the circle widens by GrowBy while it fades out.
	AnimateRadius(old.CircleWidgetRadius() + GrowBy);
	AnimateColors(false);
}

void FocusRenderer::OnFocusChanged(IFocusable&, IFocusable& target)
{
	// The circle is already shown for the old target, so the new size is set directly and the
	// colours are left alone.
	borderRenderer->SetRadius(target.CircleWidgetRadius());
	fillRenderer->SetRadius(target.CircleWidgetRadius());
}

void FocusRenderer::AnimateRadius(float radius)
{
	// Slots 0 and 1 belong to the radius and 2 and 3 to the colours, so that KillTweens can reach
	// them all when the renderer is disabled.
	tweens[0] = tween::DORadius(*borderRenderer, radius, animationDuration);
	tweens[1] = tween::DORadius(*fillRenderer, radius, animationDuration);
	tweens[0]->SetEase(animationEase);
	tweens[1]->SetEase(animationEase);
}

void FocusRenderer::AnimateColors(bool visible)
{
	tweens[2] = tween::DOColor(*borderRenderer, visible ? borderColor : Color::Clear(), animationDuration);
	tweens[3] = tween::DOColorOuter(*fillRenderer, visible ? fillColor : Color::Clear(), animationDuration);
	tweens[2]->SetEase(animationEase);
	tweens[3]->SetEase(animationEase);
	// The line doesn't fade; it switches at once. LateUpdate also reads this flag to skip the
	// line's geometry while it is hidden.
	line->SetEnabled(visible);
}

void FocusRenderer::SetColorsNow(bool visible)
{
	borderRenderer->SetColor(visible ? borderColor : Color::Clear());
	fillRenderer->SetColorOuter(visible ? fillColor : Color::Clear());
	line->SetEnabled(visible);
}

void FocusRenderer::KillTweens()
{
	for (std::shared_ptr<tween::Tween>& running : tweens)
	{
		if (running != nullptr && running->IsActive())
		{
			running->Kill(false);
		}
		running = nullptr;
	}
}

void FocusRenderer::LateUpdate()
{
	const IFocusable* target = controller != nullptr ? controller->Target() : nullptr;
	platform::core::Transform* circle = detachedPivot.Get();
	// Without a target the circle stays at its last position, so the fade after a loss plays out
	// where the target was.
	if (target == nullptr || circle == nullptr)
	{
		return;
	}
	circle->SetPosition(target->CircleWidgetPosition());
	if (!line->Enabled())
	{
		return;
	}
	const Vector3 from = controller->GetTransform().Position();
	const Vector3 to = target->FocusPosition();
	// Stops the line at the circle's rim instead of its centre: from (0, 0, 0) to (10, 0, 0) with
	// a radius of 1, the edge is (9, 0, 0).
	const Vector3 edge = to - (to - from).Normalized() * target->CircleWidgetRadius();
	const platform::core::Transform& space = line->GetTransform();
	// The line takes points in its own space, and that space moves with the hero, so both world
	// points are converted again each time.
	line->SetStartPoint(space.InverseTransformPoint(edge + Vector3(0.0f, CircleHeight, 0.0f)));
	line->SetEndPoint(space.InverseTransformPoint(from + Vector3(0.0f, CircleHeight, 0.0f)));
	// Scaling by the frame time keeps the scroll rate independent of the frame rate: a 0.02 second
	// frame shifts the dashes by 0.04.
	line->SetDashOffset(line->DashOffset() - DashScrollSpeed * platform::core::Time::DeltaTime());
}

} // namespace Zarnok
