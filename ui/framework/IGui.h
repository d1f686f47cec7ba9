#pragma once

#include "ui/framework/GenericMessageBoxDef.h"

#include <string>

namespace Zarnok::UI
{

/// Layers of the screen manager, by draw order.
enum class GuiScreenType : int
{
	Screen = 0,
	Dialog = 700,
	ConnectionStatusOverlay = 900,
};

/// A screen the manager shows; identity only here.
class IScreen
{
public:
	virtual ~IScreen() = default;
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

/// The screen manager as game code sees it (the operations the backend dialogs use). Main thread only. Returned
/// screens are owned by the manager and stay valid until closed.
class IGui
{
public:
	virtual ~IGui() = default;
	/// Shows the described box on the Dialog layer; null when its template cannot be made.
	virtual IGenericMessageBoxScreen* Show(const GenericMessageBoxDef& def) = 0;
	/// Shows the status label on the given layer; null when it cannot be made.
	virtual IGenericStatusMessage* ShowStatusMessage(GuiScreenType layer) = 0;
	/// Closes and destroys the screen; a screen that is not open changes nothing.
	virtual void Close(IScreen* screen) = 0;
};

} // namespace Zarnok::UI
