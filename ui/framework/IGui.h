#pragma once

#include "ui/framework/GenericMessageBoxDef.h"
#include "ui/framework/GuiScreenType.h"
#include "ui/framework/ScreenClass.h"

#include <string>
#include <string_view>

namespace platform::core
{
class Component;
class SceneObject;
} // namespace platform::core

namespace Zarnok::UI
{

/// A screen component that hears its own screen events (optional on a screen object).
class IScreen
{
public:
	virtual ~IScreen() = default;
	/// Called before the manager's own OnScreenEvent listeners. [Default: nothing]
	virtual void OnScreenEvent(ScreenEvent /*screenEvent*/) {}
};

/// An open message box.
class IGenericMessageBoxScreen : public IScreen
{
};

/// The one-line status label screen.
class IGenericStatusMessage : public IScreen
{
public:
	/// Sets the text shown.
	virtual void SetMessage(const std::string& text) = 0;
};

/// The screen manager: screens made from the templates "Screens/<name>", on ordered layers, shown, hidden (kept
/// for reuse) and closed (destroyed). Main thread only. Returned screens are owned by the manager and stay valid
/// until closed; keep handles across frames.
class IGui
{
public:
	virtual ~IGui() = default;
	/// Shows the described box on the Dialog layer; null when its template cannot be made.
	virtual IGenericMessageBoxScreen* Show(const GenericMessageBoxDef& def) = 0;
	/// Shows the status label on the given layer; null when it cannot be made.
	virtual IGenericStatusMessage* ShowStatusMessage(const GuiScreenType& layer) = 0;
	/// Closes and destroys the screen; a screen that is not open changes nothing.
	virtual void Close(IScreen* screen) = 0;

	/// Shows the screen of templateName with component screenClass on layer; the screen object, or null (logged
	/// "Cannot find screen <name>") when the template is missing.
	virtual platform::core::SceneObject* ShowScreen(std::string_view templateName, const ScreenClass& screenClass,
	                                                const GuiScreenType& layer, bool preload) = 0;
	/// The component of the first screen named name, shown or hidden; null when none.
	virtual platform::core::Component* Find(std::string_view name) const = 0;
	/// Hides screen (kept for reuse); also objects the manager does not know.
	virtual void Hide(platform::core::SceneObject& screen, bool preload) = 0;
	/// Closes (destroys) a recorded screen; an unknown object is left alone.
	virtual void Close(platform::core::SceneObject& screen) = 0;
	/// The newest active Dialog screen's component, or null.
	virtual platform::core::Component* TopDialog() const = 0;
	/// The newest active full screen's component, or null.
	virtual platform::core::Component* TopScreen() const = 0;
	/// The newest active screen of layer's component, or null.
	virtual platform::core::Component* TopScreenOfType(const GuiScreenType& layer) const = 0;
	virtual bool AnyVisibleDialog() const = 0;
	/// Back navigation of the manager's own back stack (none in the game's manager).
	virtual void GoBack() = 0;

	/// Show<T> on the Screen layer without preload, template named after T.
	template <class T>
	T* Show()
	{
		return Show<T>(GuiScreenType::Screen, false);
	}
	template <class T>
	T* Show(const GuiScreenType& layer, bool preload)
	{
		const ScreenClass screenClass = ScreenClass::Of<T>();
		return Typed<T>(ShowScreen(screenClass.Name, screenClass, layer, preload));
	}
	template <class T>
	T* Show(std::string_view templateName, const GuiScreenType& layer, bool preload)
	{
		return Typed<T>(ShowScreen(templateName, ScreenClass::Of<T>(), layer, preload));
	}
	/// The T of the first screen whose name is T's simple name (shown or hidden), or null.
	template <class T>
	T* Get() const
	{
		return dynamic_cast<T*>(Find(ScreenClass::Of<T>().Name));
	}
	template <class T>
	void Hide(bool preload)
	{
		if (T* screen = Get<T>())
		{
			Hide(screen->Object(), preload);
		}
	}
	template <class T>
	void Close()
	{
		if (T* screen = Get<T>())
		{
			Close(screen->Object());
		}
	}

private:
	template <class T>
	static T* Typed(platform::core::SceneObject* object)
	{
		return object != nullptr ? object->GetComponent<T>() : nullptr;
	}
};

} // namespace Zarnok::UI
