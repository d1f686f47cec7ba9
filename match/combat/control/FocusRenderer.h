#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"
#include "platform/math/Color.h"
#include "platform/tween/Ease.h"

#include <array>
#include <memory>

namespace platform::render
{
class Disc;
class Line;
} // namespace platform::render
namespace platform::tween
{
class Tween;
}

namespace Zarnok
{

class FocusController;
class IFocusable;

/// Marks the focused target with a circle on the ground (a border and a fill that grow in and fade) and a dashed
/// line from the circle's edge to the hero, scrolling toward it. Main thread only.
class FocusRenderer final : public platform::core::Component
{
public:
	/// A renderer for controller with a red circle and line under a pivot of its own.
	static FocusRenderer& CreateFor(FocusController& controller);

	/// Set on the object template.
	FocusController* controller = nullptr;
	/// The circle; detached into world space when the renderer starts.
	platform::core::Transform* pivot = nullptr;
	platform::render::Disc* borderRenderer = nullptr;
	platform::math::Color borderColor{1.0f, 0.0f, 0.0f, 1.0f};
	platform::render::Disc* fillRenderer = nullptr;
	platform::render::Line* line = nullptr;
	platform::math::Color fillColor{1.0f, 0.0f, 0.0f, 0.5f};
	float animationDuration = 0.15f;
	platform::tween::Ease animationEase = platform::tween::Ease::Flash;

protected:
	void Start() override;
	void OnEnable() override;
	void OnDisable() override;
	void OnDestroy() override;
	void LateUpdate() override;

private:
	void OnFocusGain(IFocusable& target);
	void OnFocusLost(IFocusable& old);
	void OnFocusChanged(IFocusable& old, IFocusable& target);
	void AnimateRadius(float radius);
	void AnimateColors(bool visible);
	void SetColorsNow(bool visible);
	void KillTweens();

	std::array<std::shared_ptr<platform::tween::Tween>, 4> tweens;
	Event<IFocusable&>::Handler gainHandler;
	Event<IFocusable&>::Handler lostHandler;
	Event<IFocusable&, IFocusable&>::Handler changedHandler;
	bool subscribed = false;
	/// The pivot once detached; it may go before the renderer when the scene unloads.
	platform::core::Handle<platform::core::Transform> detachedPivot;
};

} // namespace Zarnok
