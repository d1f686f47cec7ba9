/*
 * Creates, shows, hides and orders windows, keyed by their concrete type. A typed show finds or
 * instantiates the window, hides others as the mode asks, then sets the order and activates the
 * object. A hide either finishes at once or leaves a routine in pendingHides that waits for the
 * animator, and both paths end in FinishHide. Order changes only set a flag, which Update turns
 * into new sibling positions.
 */
#include "ui/framework/toolkit/WindowsManager.h"

#include "platform/core/Application.h"
#include "platform/core/Instantiate.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/runtime/StableSort.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

#include <vector>

namespace OlvernLib::UI
{

using platform::runtime::BindMethod;

Window* WindowsManager::ShowWindow(Window& window, int windowOrder, bool animated)
{
	// typeid on the reference gives the concrete type, so a second instance of a registered type
	// is refused along with unknown windows.
	if (Find(typeid(window)) != &window || window.Object().ActiveSelf())
	{
		return nullptr;
	}
	ShowWindowInternal(window, windowOrder, animated);
	return &window;
}

void WindowsManager::HideWindow(Window& window, bool animated, bool destroy)
{
	// An inactive window can still be destroyed, so only a plain hide stops here.
	if (!destroy && !window.Object().ActiveSelf())
	{
		return;
	}
	auto* animator = window.GetComponent<WindowAnimator>();
	if (animated && animator != nullptr)
	{
		if (const auto pending = pendingHides.find(&window); pending != pendingHides.end())
		{
			// The earlier wait is stopped so that it cannot finish the hide with its old destroy
			// choice; the newest call decides.
			StopRoutine(pending->second);
		}
		animator->AnimateHide();
		// An animator that is not animating after AnimateHide leaves nothing to wait for, so the
		// window is hidden immediately below.
		if (animator->IsAnimatingHide())
		{
			pendingHides[&window] = StartRoutine(HideAfterAnimation(&window, destroy));
			return;
		}
	}
	FinishHide(window, destroy);
}

platform::math::Vector2 WindowsManager::CurrentScreenResolution() const
{
	const platform::core::Application& app = platform::core::Application::Current();
	return {static_cast<float>(app.ScreenWidth()), static_cast<float>(app.ScreenHeight())};
}

float WindowsManager::ReferenceScreenAspect() const
{
	// Without a scaler the reference is 1920 by 1080, an aspect of about 1.78.
	const platform::math::Vector2 reference = canvasScaler ? canvasScaler->ReferenceResolution()
	                                                       : platform::math::Vector2{1920.0f, 1080.0f};
	return reference.x / reference.y;
}

float WindowsManager::CurrentScreenAspect() const
{
	const platform::math::Vector2 screen = CurrentScreenResolution();
	return screen.x / screen.y;
}

platform::math::Vector2 WindowsManager::CurrentScale() const
{
	const platform::math::Vector2 screen = CurrentScreenResolution();
	const platform::math::Vector2 reference = canvasScaler ? canvasScaler->ReferenceResolution()
	                                                       : platform::math::Vector2{1920.0f, 1080.0f};
	// A screen of 2560 by 1440 against 1920 by 1080 gives about 1.33 on both axes; other shapes
	// give two different factors.
	return {screen.x / reference.x, screen.y / reference.y};
}

void WindowsManager::Awake()
{
	platform::ui::RectTransform& container = platform::ui::CreateRect(windowsParentName, &GetTransform());
	// Anchors on opposite corners with zero offsets make the container follow its parent's size.
	container.SetAnchorMin({0.0f, 0.0f});
	container.SetAnchorMax({1.0f, 1.0f});
	container.SetPivot({0.5f, 0.5f});
	container.SetAnchoredPosition({0.0f, 0.0f});
	container.SetOffsetMin({0.0f, 0.0f});
	container.SetOffsetMax({0.0f, 0.0f});
	container.SetLocalScale({1.0f, 1.0f, 1.0f});
	windowsContainer = &container;
}

void WindowsManager::Update()
{
	if (!wantUpdateOrder)
	{
		return;
	}
	// Cleared before sorting, so several changes in one frame cost one sort.
	wantUpdateOrder = false;
	std::vector<Window*> sorted;
	for (const auto& [type, handle] : windows)
	{
		if (Window* window = handle.Get())
		{
			sorted.push_back(window);
		}
	}
	// Orders 10, 0 and 5 receive sibling indices 2, 0 and 1. The sort is stable, so windows with
	// equal orders keep their relative order from the map.
	platform::runtime::StableSort(sorted, [](const Window* a, const Window* b) { return a->Order.Value() < b->Order.Value(); });
	for (std::size_t index = 0; index < sorted.size(); ++index)
	{
		sorted[index]->GetTransform().SetSiblingIndex(static_cast<int>(index));
	}
}

Window* WindowsManager::ShowWindow(const WindowType& type, ShowWindowMode mode, int windowOrder, bool animated)
{
	Window* window = Find(type.id);
	if (window == nullptr)
	{
		const platform::core::ObjectTemplate* windowTemplate = GetWindowTemplate(type);
		if (windowTemplate == nullptr)
		{
			return nullptr;
		}
		window = platform::core::Instantiate(*windowTemplate, windowsContainer.Get(), false).GetComponent<Window>();
		if (window == nullptr)
		{
			return nullptr;
		}
		// Subscribed before ShowWindowInternal first sets the order, so that the change from -1
		// already requests a sort.
		window->Order.onChanged.Add(BindMethod<&WindowsManager::OnWindowOrderChanged>(this));
		windows.Set(type.id, window);
		onWindowCreated.Raise(*window);
	}
	if (mode != ShowWindowMode::Additive)
	{
		// Collected first because hiding raises events, and a handler that creates or destroys a
		// window would change the map during the loop.
		std::vector<Window*> others;
		for (const auto& [key, handle] : windows)
		{
			Window* other = handle.Get();
			if (other != nullptr && other != window &&
			    (mode == ShowWindowMode::Single || other->Order.Value() == windowOrder))
			{
				others.push_back(other);
			}
		}
		for (Window* other : others)
		{
			HideWindow(*other, animated, false);
		}
	}
	// This path has no check for an active window, so showing one again raises onWindowShows
	// again.
	ShowWindowInternal(*window, windowOrder, animated);
	return window;
}

Window* WindowsManager::Find(std::type_index type) const
{
	const platform::core::Handle<Window>* found = windows.Find(type);
	return found != nullptr ? found->Get() : nullptr;
}

void WindowsManager::ShowWindowInternal(Window& window, int windowOrder, bool animated)
{
	// A hide still animating would otherwise deactivate the window just shown.
	if (const auto pending = pendingHides.find(&window); pending != pendingHides.end())
	{
		StopRoutine(pending->second);
		pendingHides.erase(pending);
	}
	// An order of -1 stands for the window's own default, so it cannot be requested as a real
	// order.
	window.Order.SetValue(windowOrder == -1 ? window.DefaultOrder() : windowOrder);
	window.Object().SetActive(true);
	onWindowShows.Raise(window);
	if (auto* animator = window.GetComponent<WindowAnimator>(); animated && animator != nullptr)
	{
		animator->AnimateShow();
	}
}

void WindowsManager::FinishHide(Window& window, bool destroy)
{
	pendingHides.erase(&window);
	if (!destroy)
	{
		onWindowHides.Raise(window);
		window.Object().SetActive(false);
		return;
	}
	window.Order.onChanged.Remove(BindMethod<&WindowsManager::OnWindowOrderChanged>(this));
	// The window leaves the map before the events, so handlers that look up its type find nothing,
	// yet the object they receive is not destroyed until they return.
	windows.Remove(typeid(window));
	onWindowHides.Raise(window);
	onWindowDestroyed.Raise(window);
	platform::core::EngineObject::Destroy(window.Object());
}

platform::core::Routine WindowsManager::HideAfterAnimation(platform::core::Handle<Window> window, bool destroy)
{
	// The handle and the animator are checked again every frame, since either can disappear while
	// waiting. A lost animator ends the wait and the hide completes; a lost window skips
	// FinishHide.
	while (window && window->GetComponent<WindowAnimator>() != nullptr &&
	       window->GetComponent<WindowAnimator>()->IsAnimatingHide())
	{
		co_await platform::core::WaitFrame{};
	}
	if (Window* hidden = window.Get())
	{
		FinishHide(*hidden, destroy);
	}
}

void WindowsManager::OnWindowOrderChanged(int /*order*/)
{
	// Sorting waits for Update, so setting an order inside a handler does not move siblings at
	// that moment.
	wantUpdateOrder = true;
}

} // namespace OlvernLib::UI
