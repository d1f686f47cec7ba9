#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/math/Vector2.h"
#include "platform/runtime/OrderedMap.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "ui/framework/toolkit/Window.h"

#include <string>
#include <typeindex>
#include <unordered_map>

namespace platform::core
{
class ObjectTemplate;
}

namespace OlvernLib::UI
{

enum class ShowWindowMode
{
	/// Hide every other window.
	Single = 0,
	/// Hide nothing.
	Additive = 1,
	/// Hide the other windows of the same order.
	SoloInLayer = 2,
};

/// A window type: its identity and its simple name (the name its type is registered under).
struct WindowType
{
	std::type_index id;
	std::string name;
};

/// Keeps at most one window of each type under one container stretched over the canvas, made from the type's
/// template when first shown, shows and hides windows (optionally animated) and keeps the drawing order in line
/// with their Order values (re-sorted once per frame after a change). Showing a window cancels its animated hide
/// still running; hiding a window that is already hidden raises nothing. Subclasses supply the templates. Window
/// types are registered component types (templates hold them). Main thread only.
class WindowsManager : public platform::core::Component
{
public:
	Event<Window&> onWindowCreated;
	Event<Window&> onWindowShows;
	Event<Window&> onWindowHides;
	Event<Window&> onWindowDestroyed;

	/// Shows the window of type T, made from its template on first use; nullptr when there is no template.
	template <class T>
	T* ShowWindow(ShowWindowMode mode, int windowOrder, bool animated)
	{
		return dynamic_cast<T*>(ShowWindow(TypeOf<T>(), mode, windowOrder, animated));
	}
	/// Shows a registered window; nullptr (and nothing raised) when it is not registered or already active.
	Window* ShowWindow(Window& window, int windowOrder, bool animated);
	template <class T>
	void HideWindow(bool animated, bool destroy)
	{
		if (Window* window = Find(typeid(T)))
		{
			HideWindow(*window, animated, destroy);
		}
	}
	void HideWindow(Window& window, bool animated, bool destroy);
	template <class T>
	T* GetWindow() const
	{
		return dynamic_cast<T*>(Find(typeid(T)));
	}

	void SetCanvasScaler(platform::ui::CanvasScaler* value) { canvasScaler = value; }
	/// Screen pixels.
	platform::math::Vector2 CurrentScreenResolution() const;
	float ReferenceScreenAspect() const;
	float CurrentScreenAspect() const;
	/// Screen size over the reference resolution, per axis.
	platform::math::Vector2 CurrentScale() const;
	platform::ui::RectTransform* WindowsContainer() const { return windowsContainer.Get(); }

protected:
	/// The template of a window type; nullptr when there is none.
	virtual const platform::core::ObjectTemplate* GetWindowTemplate(const WindowType& type) = 0;

	void Awake() override;
	void Update() override;

private:
	template <class T>
	static WindowType TypeOf()
	{
		const platform::runtime::TypeInfo* info = platform::runtime::TypeRegistry::Of<T>();
		return {typeid(T), info != nullptr ? info->ShortName() : std::string()};
	}

	Window* ShowWindow(const WindowType& type, ShowWindowMode mode, int windowOrder, bool animated);
	Window* Find(std::type_index type) const;
	void ShowWindowInternal(Window& window, int windowOrder, bool animated);
	void FinishHide(Window& window, bool destroy);
	platform::core::Routine HideAfterAnimation(platform::core::Handle<Window> window, bool destroy);
	void OnWindowOrderChanged(int changedOrder);

	platform::core::Handle<platform::ui::CanvasScaler> canvasScaler;
	platform::core::Handle<platform::ui::RectTransform> windowsContainer;
	platform::runtime::OrderedMap<std::type_index, platform::core::Handle<Window>> windows;
	/// Animated hides still running, by window.
	std::unordered_map<const Window*, platform::core::RoutineHandle> pendingHides;
	std::string windowsParentName = "Windows";
	bool wantUpdateOrder = false;
};

} // namespace OlvernLib::UI
