#pragma once

#include "ui/framework/IGui.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Zarnok::UI
{

/// An IGui that draws nothing: it records every box and status label it was asked to show, keeps them open until
/// closed, and lets tests press buttons. For headless runs and tests.
class RecordingGui final : public IGui
{
public:
	struct ShownBox final : IGenericMessageBoxScreen
	{
		GenericMessageBoxDef Def;
		bool IsOpen = true;
	};
	struct StatusLine final : IGenericStatusMessage
	{
		void SetMessage(const std::string& text) override { Text = text; }
		std::string Text;
		GuiScreenType Layer = GuiScreenType::ConnectionStatusOverlay;
		bool IsOpen = true;
	};

	IGenericMessageBoxScreen* Show(const GenericMessageBoxDef& def) override;
	IGenericStatusMessage* ShowStatusMessage(GuiScreenType layer) override;
	void Close(IScreen* screen) override;

	/// Every box shown, in order (closed ones included).
	const std::vector<std::unique_ptr<ShownBox>>& Boxes() const { return boxes; }
	/// Every status label shown, in order.
	const std::vector<std::unique_ptr<StatusLine>>& StatusLines() const { return statusLines; }
	/// Boxes still open.
	std::size_t OpenBoxCount() const;
	/// Presses button A of a box: hides it first when it auto-hides, then runs the action. False for a closed box.
	bool PressButtonA(ShownBox& box);

private:
	std::vector<std::unique_ptr<ShownBox>> boxes;
	std::vector<std::unique_ptr<StatusLine>> statusLines;
};

} // namespace Zarnok::UI
