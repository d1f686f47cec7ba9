#pragma once

#include <functional>
#include <string>

namespace TavrikLib::Backend
{

/// A dialog of the request handling: texts and up to one button.
struct RequestDialog
{
	std::string Caption;
	/// Empty hides the description.
	std::string Description;
	/// Empty shows the box's default button text.
	std::string ButtonLabel;
	/// Runs on the button; none does nothing.
	std::function<void()> ButtonAction;
	/// Template the box is made from; empty for the default box.
	std::string Template;
	/// Pressing the button hides the box before the action runs.
	bool AutoHide = true;
	/// Shows the player's id in the box.
	bool ShowIdentity = false;
	/// The player cannot dismiss the box.
	bool CantClose = false;
};

/// What the request handling shows: its dialogs and the connection status line. The UI implements it. Main thread
/// only.
class IRequestDialogs
{
public:
	virtual ~IRequestDialogs() = default;
	/// Shows the dialog on the dialog layer; an id for CloseDialog, 0 when it cannot be shown.
	virtual int ShowDialog(const RequestDialog& dialog) = 0;
	/// Closes a dialog that ShowDialog opened; an id no longer open changes nothing.
	virtual void CloseDialog(int id) = 0;
	/// Shows the connection status line (once; again while shown changes nothing); false when it cannot be shown.
	virtual bool ShowStatusLine() = 0;
	/// Sets the status line's text; nothing while it is not shown.
	virtual void SetStatusText(const std::string& text) = 0;
	/// Closes the status line; nothing while it is not shown.
	virtual void CloseStatusLine() = 0;
};

} // namespace TavrikLib::Backend
