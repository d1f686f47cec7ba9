#pragma once

#include "ui/framework/IGui.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Zarnok::UI
{

/// An IGui that draws nothing: it records every box and status label it was asked to show, keeps them open until
/// closed, and lets tests press buttons. Screen requests are recorded and make nothing (as a missing template
/// would). For tests of code that only talks to the manager.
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
		const GuiScreenType* Layer = &GuiScreenType::ConnectionStatusOverlay;
		bool IsOpen = true;
	};

	/// A screen request: template name and layer.
	struct ScreenRequest
	{
		std::string Name;
		const GuiScreenType* Layer = nullptr;
	};

	using IGui::Close;
	using IGui::Show;
	IGenericMessageBoxScreen* Show(const GenericMessageBoxDef& def) override;
	IGenericStatusMessage* ShowStatusMessage(const GuiScreenType& layer) override;
	void Close(IScreen* screen) override;
	/// Records the request; null.
	platform::core::SceneObject* ShowScreen(std::string_view templateName, const ScreenClass& screenClass,
	                                        const GuiScreenType& layer, bool preload) override;
	platform::core::Component* Find(std::string_view /*name*/) const override { return nullptr; }
	void Hide(platform::core::SceneObject& /*screen*/, bool /*preload*/) override {}
	void Close(platform::core::SceneObject& /*screen*/) override {}
	platform::core::Component* TopDialog() const override { return nullptr; }
	platform::core::Component* TopScreen() const override { return nullptr; }
	platform::core::Component* TopScreenOfType(const GuiScreenType& /*layer*/) const override { return nullptr; }
	/// True while a recorded box is open.
	bool AnyVisibleDialog() const override { return OpenBoxCount() > 0; }
	void GoBack() override {}

	/// Every screen request, in order.
	const std::vector<ScreenRequest>& ScreenRequests() const { return screenRequests; }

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
	std::vector<ScreenRequest> screenRequests;
};

} // namespace Zarnok::UI
