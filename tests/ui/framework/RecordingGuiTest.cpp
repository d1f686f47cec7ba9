/*
 * Presses buttons and closes boxes and status lines on a GUI that keeps a record of each, so the
 * outcome is read from the records with no app or scene running.
 */
#include "ui/framework/RecordingGui.h"

#include <gtest/gtest.h>

namespace Zarnok::UI
{
namespace
{

TEST(RecordingGui, ButtonAHidesAutoHidingBoxesBeforeItsActionAndKeepsOthersOpen)
{
	RecordingGui gui;
	int pressed = 0;
	// Starts as true, so the later check passes only if the action ran and found its box already
	// closed.
	bool openDuringAction = true;
	GenericMessageBoxDef autoHiding;
	autoHiding.ButtonAAction = [&]
	{
		++pressed;
		openDuringAction = gui.Boxes()[0]->IsOpen;
	};
	GenericMessageBoxDef sticky;
	sticky.AutoHide = false;
	gui.Show(autoHiding);
	gui.Show(sticky);
	EXPECT_EQ(gui.Boxes()[0]->Def.Template, GenericMessageBoxDef::DefaultTemplate);
	EXPECT_TRUE(gui.PressButtonA(*gui.Boxes()[0]));
	EXPECT_EQ(pressed, 1);
	EXPECT_FALSE(openDuringAction);
	EXPECT_FALSE(gui.PressButtonA(*gui.Boxes()[0])); // closed boxes take no presses
	EXPECT_TRUE(gui.PressButtonA(*gui.Boxes()[1]));  // no action: only a press
	// The first box closed itself when pressed; the second has auto-hide off and still counts.
	EXPECT_EQ(gui.OpenBoxCount(), 1u);
	gui.Close(gui.Boxes()[1].get());
	EXPECT_EQ(gui.OpenBoxCount(), 0u);
}

TEST(RecordingGui, StatusLinesRecordLayerTextAndClose)
{
	RecordingGui gui;
	IGenericStatusMessage* line = gui.ShowStatusMessage(GuiScreenType::ConnectionStatusOverlay);
	ASSERT_NE(line, nullptr);
	line->SetMessage("0:09:59");
	EXPECT_EQ(gui.StatusLines()[0]->Text, "0:09:59");
	// Layers are compared by address, so the record must point to the very layer object that was
	// passed in.
	EXPECT_EQ(gui.StatusLines()[0]->Layer, &GuiScreenType::ConnectionStatusOverlay);
	gui.Close(line);
	// The record stays in the list after closing, and only its open flag changes.
	EXPECT_FALSE(gui.StatusLines()[0]->IsOpen);
	gui.Close(nullptr); // not open: nothing
}

} // namespace
} // namespace Zarnok::UI
