#pragma once

#include "libs/utils/ReactiveReference.h"
#include "platform/core/Component.h"

namespace platform::ui
{
class RectTransform;
}

namespace OlvernLib::UI
{

/// Base of every window of a windows manager. Order is its drawing order (-1 until shown); every change raises
/// its change event.
class Window : public platform::core::Component
{
public:
	OlvernLib::Utilities::ReactiveValue<int> Order{-1};

	/// The order used when the window is shown with order -1; 0 in the base.
	virtual int DefaultOrder() const { return 0; }
	platform::ui::RectTransform* RectTransform() const;
};

/// Animates a window's show and hide; a window carries at most one, on its own object.
class WindowAnimator : public platform::core::Component
{
public:
	Event<> onShowAnimationFinished;
	Event<> onHideAnimationFinished;

	virtual bool IsAnimatingShow() const = 0;
	virtual void AnimateShow() = 0;
	virtual bool IsAnimatingHide() const = 0;
	virtual void AnimateHide() = 0;
};

} // namespace OlvernLib::UI
