/*
 * Stands in for the screen manager by keeping records instead of making screens. Closing a box or
 * label only clears its IsOpen flag, so the records stay available for checks afterwards.
 */
#include "ui/framework/RecordingGui.h"

namespace Zarnok::UI
{

IGenericMessageBoxScreen* RecordingGui::Show(const GenericMessageBoxDef& def)
{
	auto box = std::make_unique<ShownBox>();
	box->Def = def;
	// Each record is held by its own unique_ptr, so pointers already returned stay valid when the
	// vector grows.
	boxes.push_back(std::move(box));
	return boxes.back().get();
}

IGenericStatusMessage* RecordingGui::ShowStatusMessage(const GuiScreenType& layer)
{
	auto line = std::make_unique<StatusLine>();
	line->Layer = &layer;
	statusLines.push_back(std::move(line));
	return statusLines.back().get();
}

void RecordingGui::Close(IScreen* screen)
{
	for (const auto& box : boxes)
	{
		if (box.get() == screen)
		{
			box->IsOpen = false;
		}
	}
	for (const auto& line : statusLines)
	{
		if (line.get() == screen)
		{
			line->IsOpen = false;
		}
	}
}

platform::core::SceneObject* RecordingGui::ShowScreen(std::string_view templateName, const ScreenClass& /*screenClass*/,
                                                      const GuiScreenType& layer, bool /*preload*/)
{
	screenRequests.push_back({std::string(templateName), &layer});
	return nullptr;
}

std::size_t RecordingGui::OpenBoxCount() const
{
	std::size_t count = 0;
	for (const auto& box : boxes)
	{
		count += box->IsOpen ? 1 : 0;
	}
	return count;
}

bool RecordingGui::PressButtonA(ShownBox& box)
{
	if (!box.IsOpen)
	{
		return false;
	}
	// Closed before the action runs, so an action that asks for open dialogs or shows another box
	// no longer counts this one. Without AutoHide the box stays open until Close.
	if (box.Def.AutoHide)
	{
		box.IsOpen = false;
	}
	if (box.Def.ButtonAAction)
	{
		box.Def.ButtonAAction();
	}
	return true;
}

} // namespace Zarnok::UI
