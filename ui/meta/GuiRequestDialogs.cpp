/*
 * Turns request dialogs into message boxes of the screen manager and remembers them by integer id,
 * so a caller can close a box without holding the screen. The status line is one reusable screen,
 * opened when first asked for and forgotten once closed.
 */
#include "ui/meta/GuiRequestDialogs.h"

#include "ui/framework/IGui.h"

namespace Zarnok::UI
{

GuiRequestDialogs::GuiRequestDialogs(IGui& screens) : gui(screens) {}

int GuiRequestDialogs::ShowDialog(const TavrikLib::Backend::RequestDialog& dialog)
{
	GenericMessageBoxDef def;
	def.Caption = dialog.Caption;
	def.Description = dialog.Description;
	def.ButtonALabel = dialog.ButtonLabel;
	def.ButtonAAction = dialog.ButtonAction;
	// An empty template keeps the default of GenericMessageBoxDef.
	if (!dialog.Template.empty())
	{
		def.Template = dialog.Template;
	}
	def.AutoHide = dialog.AutoHide;
	def.ShowIdentity = dialog.ShowIdentity;
	def.CantClose = dialog.CantClose;
	IScreen* box = gui.Show(def);
	if (box == nullptr)
	{
		return 0;
	}
	// Ids start at 1, because 0 is the answer when no box was shown.
	openDialogs[++lastId] = box;
	return lastId;
}

void GuiRequestDialogs::CloseDialog(int id)
{
	const auto found = openDialogs.find(id);
	if (found != openDialogs.end())
	{
		gui.Close(found->second);
		openDialogs.erase(found);
	}
}

bool GuiRequestDialogs::ShowStatusLine()
{
	if (statusLine == nullptr)
	{
		statusLine = gui.ShowStatusMessage(GuiScreenType::ConnectionStatusOverlay);
	}
	return statusLine != nullptr;
}

void GuiRequestDialogs::SetStatusText(const std::string& text)
{
	if (statusLine != nullptr)
	{
		statusLine->SetMessage(text);
	}
}

void GuiRequestDialogs::CloseStatusLine()
{
	if (statusLine != nullptr)
	{
		gui.Close(statusLine);
		statusLine = nullptr;
	}
}

} // namespace Zarnok::UI
