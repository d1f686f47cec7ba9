/*
 * Drives the GUI manager through showing, hiding and closing screens, and checks which instance
 * comes back, what the screens hear and how the records are sorted. A record ties an instance to
 * its template name and to a layer, a GuiScreenType, and the layer decides whether a screen
 * replaces another, may exist twice and where it sorts. Hiding keeps the record for reuse, while
 * closing destroys the object and drops the record. The screens write to one shared HeardEvents
 * list, so it must be cleared before a step whose events are compared.
 */
#include "ui/framework/ZarnokGui.h"

#include "GuiTestSupport.h"
#include "platform/core/LogCapture.h"
#include "ui/framework/CanvasGroupFader.h"

#include <gtest/gtest.h>

namespace Zarnok::UI
{
namespace
{

using platform::core::Component;
using platform::core::Handle;
using platform::core::SceneObject;
using testing::GuiFixture;
using testing::HeardEvents;
using testing::OtherScreen;
using testing::TestScreen;
using Events = std::vector<std::string>;

class ZarnokGuiTest : public GuiFixture
{
};

TEST_F(ZarnokGuiTest, FullScreensReplaceEachOtherAndTheSameClassOnTopIsReturnedSilently)
{
	// Each pair holds the screen that leaves and the one that comes.
	std::vector<std::pair<Component*, Component*>> changes;
	gui->OnChangeScreen.AddCallable([&changes](Component* from, Component* to) { changes.emplace_back(from, to); });
	// With no name given, the class name is the template name, and the instance is named after it.
	TestScreen* first = gui->Show<TestScreen>();
	ASSERT_NE(first, nullptr);
	EXPECT_EQ(first->Object().Name(), "TestScreen");
	EXPECT_EQ(gui->TopScreen(), first);

	HeardEvents().clear();
	EXPECT_EQ(gui->Show<TestScreen>(), first) << "already the top screen";
	EXPECT_TRUE(HeardEvents().empty()) << "no event for the screen already on top";

	// With true as the last argument the screens hear HidePreload and ShowPreload; the plain call
	// further down gives Hide and Show.
	OtherScreen* second = gui->Show<OtherScreen>(GuiScreenType::Screen, true);
	ASSERT_NE(second, nullptr);
	EXPECT_EQ(HeardEvents(), (Events{"TestScreen:HidePreload", "OtherScreen:ShowPreload"}));
	EXPECT_FALSE(first->Object().ActiveSelf());
	EXPECT_EQ(gui->TopScreen(), second);
	// Two changes for three calls of Show: asking for the screen already on top reported none.
	ASSERT_EQ(changes.size(), 2u);
	EXPECT_EQ(changes[0], (std::pair<Component*, Component*>{nullptr, first}));
	EXPECT_EQ(changes[1], (std::pair<Component*, Component*>{first, second}));

	HeardEvents().clear();
	EXPECT_EQ(gui->Show<TestScreen>(), first) << "the hidden instance is reused";
	// The order is part of the check: the leaving screen hears its event before the coming one.
	EXPECT_EQ(HeardEvents(), (Events{"OtherScreen:Hide", "TestScreen:Show"}));
	EXPECT_EQ(gui->Screens().size(), 2u);
}

TEST_F(ZarnokGuiTest, DialogsDuplicateWhileOverlaysAreReusedAndMoveToTheTopOfTheirLayer)
{
	// The template name differs from the class name here. One class can serve several templates,
	// and the manager keeps them apart by template name.
	TestScreen* dialogA = gui->Show<TestScreen>("TestDialog", GuiScreenType::Dialog, false);
	TestScreen* dialogB = gui->Show<TestScreen>("TestDialog", GuiScreenType::Dialog, false);
	ASSERT_NE(dialogA, nullptr);
	ASSERT_NE(dialogB, nullptr);
	EXPECT_NE(dialogA, dialogB) << "an open dialog is never reused";

	TestScreen* overlay = gui->Show<TestScreen>("TestOverlay", GuiScreenType::Overlay, false);
	// Shown second, so this overlay is the top one until the first is shown again.
	TestScreen* otherOverlay = gui->Show<TestScreen>("TestTooltip", GuiScreenType::Overlay, false);
	HeardEvents().clear();
	EXPECT_EQ(gui->Show<TestScreen>("TestOverlay", GuiScreenType::Overlay, false), overlay);
	EXPECT_EQ(HeardEvents(), (Events{"TestOverlay:Show"})) << "the shown overlay hears Show again";
	EXPECT_EQ(gui->TopOverlay(), overlay) << "renewed: now the newest of its layer";
	EXPECT_NE(gui->TopOverlay(), otherOverlay);
	// Two dialogs and two overlays: showing the first overlay again added no record.
	EXPECT_EQ(gui->Screens().size(), 4u);

	// Hidden boxes are reused by the next show of the same template.
	gui->Hide(dialogA->Object(), false);
	// dialogB is still open and is passed over. The hidden dialogA is taken instead, so the count
	// stays at four.
	EXPECT_EQ(gui->Show<TestScreen>("TestDialog", GuiScreenType::Dialog, false), dialogA);
	EXPECT_EQ(gui->Screens().size(), 4u);
}

TEST_F(ZarnokGuiTest, AHiddenInstanceShownOnAnotherLayerKeepsItsRecordAndChangesLayer)
{
	TestScreen* screen = gui->Show<TestScreen>("TestOverlay", GuiScreenType::Overlay, false);
	gui->Hide(screen->Object(), false);
	EXPECT_EQ(gui->Show<TestScreen>("TestOverlay", GuiScreenType::Dialog, false), screen);
	ASSERT_EQ(gui->Screens().size(), 1u);
	// Type points at the layer object itself, so comparing addresses tells the layers apart.
	EXPECT_EQ(gui->Screens()[0].Type, &GuiScreenType::Dialog);
	EXPECT_EQ(gui->TopDialog(), screen);
	EXPECT_EQ(gui->TopOverlay(), nullptr);
}

TEST_F(ZarnokGuiTest, CloseDestroysAndTheNextShowMakesANewInstance)
{
	TestScreen* screen = gui->Show<TestScreen>();
	// Taken while the object is alive. After Close the screen pointer must not be used, but the
	// handle can still be asked whether its object exists.
	const Handle<SceneObject> object = &screen->Object();
	HeardEvents().clear();
	gui->Close<TestScreen>();
	EXPECT_EQ(HeardEvents(), (Events{"TestScreen:Close"}));
	EXPECT_FALSE(object.IsAlive());
	EXPECT_TRUE(gui->Screens().empty());
	EXPECT_EQ(gui->TopScreen(), nullptr);

	TestScreen* again = gui->Show<TestScreen>();
	ASSERT_NE(again, nullptr);
	EXPECT_TRUE(Handle<SceneObject>(&again->Object()).IsAlive());

	// A screen destroyed by someone else is forgotten at the next change.
	platform::core::EngineObject::DestroyNow(again->Object());
	gui->Show<TestScreen>("TestOverlay", GuiScreenType::Overlay, false);
	EXPECT_EQ(gui->Get<TestScreen>(), nullptr);
	// Only the overlay is left; the record of the destroyed screen went when the overlay was
	// shown.
	EXPECT_EQ(gui->Screens().size(), 1u);
	ASSERT_NE(gui->Show<TestScreen>(), nullptr) << "made anew";

	// An object without a record: Close leaves it alone, Hide still hides it.
	SceneObject& stranger = SceneObject::Create("Stranger");
	HeardEvents().clear();
	gui->Close(stranger);
	EXPECT_TRUE(Handle<SceneObject>(&stranger).IsAlive());
	gui->Hide(stranger, false);
	EXPECT_FALSE(stranger.ActiveSelf());
}

TEST_F(ZarnokGuiTest, TheNewestDialogIsOnThePopUpCanvasAndHidingItPromotesTheOlder)
{
	TestScreen* screen = gui->Show<TestScreen>();
	TestScreen* older = gui->Show<TestScreen>("TestDialog", GuiScreenType::Dialog, false);
	TestScreen* newer = gui->Show<TestScreen>("TestDialog", GuiScreenType::Dialog, false);
	const SceneObject& background = gui->PopUpBackgroundInstance().Object();
	EXPECT_EQ(CanvasOf(*screen), "main");
	EXPECT_EQ(CanvasOf(*older), "main") << "older dialogs stay beneath the background";
	EXPECT_EQ(CanvasOf(*newer), "popup");
	EXPECT_EQ(gui->TopDialog(), newer);
	// Among siblings the higher index is drawn on top, so the background covers the screen and the
	// older dialog while the newest dialog is on the other canvas.
	EXPECT_GT(background.GetTransform().SiblingIndex(), older->GetTransform().SiblingIndex());
	EXPECT_GT(background.GetTransform().SiblingIndex(), screen->GetTransform().SiblingIndex());

	gui->Hide(newer->Object(), false);
	// The older dialog changes canvas without being shown again; hiding the newest is enough to
	// move it.
	EXPECT_EQ(CanvasOf(*older), "popup");
	EXPECT_EQ(gui->TopDialog(), older);

	// A tooltip moves to the pop-up canvas only while a dialog is open, above the dialog.
	TestScreen* tooltip = gui->Show<TestScreen>("TestTooltip", GuiScreenType::Tooltip, false);
	EXPECT_EQ(CanvasOf(*tooltip), "popup");
	EXPECT_GT(tooltip->GetTransform().SiblingIndex(), older->GetTransform().SiblingIndex());
}

TEST_F(ZarnokGuiTest, ThePopUpBackgroundFadesInLastWithADialogAndOutFirstWithout)
{
	CanvasGroupFader& background = gui->PopUpBackgroundInstance();
	app.Step();
	EXPECT_FALSE(background.Object().ActiveSelf()) << "no dialog: the background rests switched off";

	gui->Show<TestScreen>();
	TestScreen* dialog = gui->Show<TestScreen>("TestDialog", GuiScreenType::Dialog, false);
	EXPECT_TRUE(background.Object().ActiveSelf());
	EXPECT_EQ(background.TargetAlpha(), 1.0f);
	EXPECT_EQ(background.CurrentAlpha(), 0.0f) << "a fade-in starts transparent";
	// As the last child it is drawn over everything else on its canvas while a dialog is open.
	const int last = background.Object().Parent()->GetTransform().ChildCount() - 1;
	EXPECT_EQ(background.GetTransform().SiblingIndex(), last);
	// The fade lasts smoothTime; the small extra makes sure that a frame falls after its end.
	app.StepFor(background.smoothTime + 0.05);
	EXPECT_FLOAT_EQ(background.CurrentAlpha(), 1.0f);

	gui->Hide(dialog->Object(), false);
	// It drops to the bottom at once, before the fade-out is over, so it no longer covers its
	// siblings while it fades.
	EXPECT_EQ(background.GetTransform().SiblingIndex(), 0);
	EXPECT_EQ(background.TargetAlpha(), 0.0f);
	EXPECT_TRUE(background.Object().ActiveSelf()) << "fading out";
	app.StepFor(background.smoothTime + 0.1);
	EXPECT_FALSE(background.Object().ActiveSelf());
}

TEST_F(ZarnokGuiTest, AFocusedScreenSortsAfterEveryOtherRecordUntilReset)
{
	// Focus outranks the layers: this screen belongs to one of the low layers, yet its record
	// sorts after the tooltip.
	gui->FocusScreen<TestScreen>();
	ASSERT_NE(gui->Get<TestScreen>(), nullptr) << "focusing shows a missing screen";
	gui->Show<TestScreen>("TestDialog", GuiScreenType::Dialog, false);
	gui->Show<TestScreen>("TestTooltip", GuiScreenType::Tooltip, false);
	gui->Show<TestScreen>("TestOverlay", GuiScreenType::Overlay, false);
	EXPECT_EQ(gui->Screens().back().Name, "TestScreen");

	gui->ResetFocusScreen(true);
	std::vector<std::string> order;
	for (const ZarnokGui::GuiScreenData& record : gui->Screens())
	{
		order.push_back(record.Name);
	}
	// The screens were shown as dialog, tooltip, overlay, but the records follow the layers, so
	// the overlay comes before the dialog.
	EXPECT_EQ(order, (Events{"TestScreen", "TestOverlay", "TestDialog", "TestTooltip"})) << "by layer again";
}

TEST_F(ZarnokGuiTest, TypedLookupsFindOnlyScreensNamedAfterTheirClass)
{
	// The record is named "TestDialog", while the typed calls look for "TestScreen". Get therefore
	// finds nothing, and the Hide and Close below must leave this dialog as it is.
	TestScreen* dialog = gui->Show<TestScreen>("TestDialog", GuiScreenType::Dialog, false);
	EXPECT_EQ(gui->Get<TestScreen>(), nullptr);
	gui->Hide<TestScreen>(false);
	gui->Close<TestScreen>();
	EXPECT_TRUE(dialog->Object().ActiveSelf()) << "reached only through its object";
	EXPECT_TRUE(gui->IsScreenActive<TestScreen>() == false);

	TestScreen* screen = gui->Show<TestScreen>();
	EXPECT_EQ(gui->Get<TestScreen>(), screen);
	EXPECT_TRUE(gui->IsScreenActive<TestScreen>());
	gui->Hide<TestScreen>(false);
	EXPECT_FALSE(gui->IsScreenActive<TestScreen>());
	EXPECT_EQ(gui->Get<TestScreen>(), screen) << "hidden screens are still found";
	EXPECT_EQ(gui->Get<OtherScreen>(), nullptr);
}

TEST_F(ZarnokGuiTest, AMissingTemplateLeavesTheCurrentScreenShownAndLogs)
{
	TestScreen* current = gui->Show<TestScreen>();
	platform::core::LogCapture log;
	HeardEvents().clear();
	// The request has to fail before anything changes: the current screen hears no Hide, stays on
	// top, and no record is added.
	EXPECT_EQ(gui->Show<OtherScreen>("NoSuchScreen", GuiScreenType::Screen, false), nullptr);
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Error, "Cannot find screen NoSuchScreen"));
	EXPECT_TRUE(HeardEvents().empty());
	EXPECT_TRUE(current->Object().ActiveSelf());
	EXPECT_EQ(gui->TopScreen(), current);
	EXPECT_EQ(gui->Screens().size(), 1u);

	// A template without the asked component is refused the same way, with its own message.
	EXPECT_EQ(gui->Show<OtherScreen>("TestDialog", GuiScreenType::Dialog, false), nullptr);
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Error, "has no OtherScreen component"));
	EXPECT_EQ(gui->Screens().size(), 1u);
}

TEST_F(ZarnokGuiTest, QueriesOfLayersAndClosingEverything)
{
	EXPECT_FALSE(gui->AnyVisibleDialog());
	EXPECT_FALSE(gui->IsLoading());
	// The layer comes from the argument and not from the template: the overlay template shown on
	// the Loading layer makes IsLoading true.
	TestScreen* loading = gui->Show<TestScreen>("TestOverlay", GuiScreenType::Loading, false);
	EXPECT_TRUE(gui->IsLoading());
	gui->Show<TestScreen>("TestDialog", GuiScreenType::Dialog, false);
	EXPECT_TRUE(gui->AnyVisibleDialog());
	EXPECT_EQ(gui->TopScreenOfType(GuiScreenType::Loading), loading);
	gui->Show<TestScreen>();

	HeardEvents().clear();
	gui->CloseAllWindows();
	EXPECT_TRUE(gui->Screens().empty());
	// Three windows were open, so three events leave no room for an extra Show or Hide while the
	// others are being closed.
	EXPECT_EQ(HeardEvents().size(), 3u);
	EXPECT_FALSE(gui->AnyVisibleDialog());
	EXPECT_EQ(gui->TopScreen(), nullptr);
}

TEST(GuiScreenType, LayersCompareByIdentityAndOrder)
{
	// The result is 0 for the same layer, 1 for a higher one and -1 for a lower one. Any layer
	// compares above null.
	EXPECT_EQ(GuiScreenType::Dialog.CompareTo(&GuiScreenType::Dialog), 0);
	EXPECT_EQ(GuiScreenType::Dialog.CompareTo(nullptr), 1);
	EXPECT_EQ(GuiScreenType::Screen.CompareTo(&GuiScreenType::Tooltip), -1);
	EXPECT_EQ(GuiScreenType::Tooltip.CompareTo(&GuiScreenType::Background), 1);
	// Listed from the lowest layer to the highest. The loop's count of 11 is the length of this
	// list and must change with it.
	const GuiScreenType* layers[] = {&GuiScreenType::Background,
	                                 &GuiScreenType::Screen,
	                                 &GuiScreenType::InBattleScreen,
	                                 &GuiScreenType::Permanent,
	                                 &GuiScreenType::Overlay,
	                                 &GuiScreenType::Loading,
	                                 &GuiScreenType::Dialog,
	                                 &GuiScreenType::Achievement,
	                                 &GuiScreenType::ConnectionStatusOverlay,
	                                 &GuiScreenType::ServerMessageOverlay,
	                                 &GuiScreenType::Tooltip};
	for (int i = 0; i < 11; ++i)
	{
		// Orders are evenly spaced: Background is 1 * Step, Screen 2 * Step and Tooltip 11 * Step.
		// A layer put in the middle moves all those after it.
		EXPECT_EQ(layers[i]->Order(), (i + 1) * GuiScreenType::Step) << layers[i]->Name();
	}
	// These flags match the tests above: overlays, which allow no duplicates, are reused while
	// open, and dialogs are not.
	EXPECT_FALSE(GuiScreenType::Screen.AllowDuplicates());
	EXPECT_TRUE(GuiScreenType::Screen.Stackable());
	EXPECT_FALSE(GuiScreenType::Overlay.AllowDuplicates());
	EXPECT_TRUE(GuiScreenType::Dialog.AllowDuplicates());
	EXPECT_FALSE(GuiScreenType::Tooltip.AllowDuplicates());
	EXPECT_TRUE(GuiScreenType::InBattleScreen.IsFullScreen());
	EXPECT_FALSE(GuiScreenType::Overlay.IsFullScreen());
}

} // namespace
} // namespace Zarnok::UI
