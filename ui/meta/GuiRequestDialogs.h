#pragma once

#include "backend/client/IRequestDialogs.h"

#include <map>

namespace Zarnok::UI
{

class IGui;
class IScreen;
class IGenericStatusMessage;

/// The request handling's dialogs on the screen manager: message boxes on the dialog layer and the status line on
/// the connection status overlay. Borrows the manager, which must outlive it.
class GuiRequestDialogs final : public TavrikLib::Backend::IRequestDialogs
{
public:
	explicit GuiRequestDialogs(IGui& gui);

	int ShowDialog(const TavrikLib::Backend::RequestDialog& dialog) override;
	void CloseDialog(int id) override;
	bool ShowStatusLine() override;
	void SetStatusText(const std::string& text) override;
	void CloseStatusLine() override;

private:
	IGui& gui;
	int lastId = 0;
	std::map<int, IScreen*> openDialogs;
	IGenericStatusMessage* statusLine = nullptr;
};

} // namespace Zarnok::UI
