/*
 * Drives the rich message box through a real ZarnokGui in a headless frame loop: a test fills a
 * GenericMessageBoxDef, shows it, reaches the box's parts by path, then clicks or steps frames.
 * The fixture reads templates from the data folder and sets the static override that turns a
 * request for the default template into the rich box. That override and the resource root outlive
 * a test, so the destructor resets both. Auto-hide is the rule behind most cases: with it on, a
 * press hides the box before the action runs; with it off or blocked by an animation, the action
 * runs and the box stays.
 */
#include "ui/framework/GenericRichMessageBoxScreen.h"

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Application.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/Guid.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventData.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "ui/framework/FrameworkDocumentTypes.h"
#include "ui/framework/GenericStatusMessage.h"
#include "ui/framework/IMessageBoxView.h"
#include "ui/framework/PlayerIdentity.h"
#include "ui/framework/ZarnokGui.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace Zarnok::UI
{
namespace
{

using platform::core::SceneObject;

/// An opening animation of one second: its clip blocks hiding at the start and, when unblockAt >= 0, unblocks it
/// then.
std::shared_ptr<const platform::anim::AnimatorController> OpeningAnimation(float unblockAt)
{
	auto clip = std::make_shared<platform::anim::AnimationClip>();
	clip->Name = "Open";
	clip->Length = 1.0f;
	// At time 0 the event already counts when the box wakes, before a frame has moved the clip.
	clip->Events.push_back({0.0f, "OnAnimEventBlockAutoHide"});
	// A negative time leaves the clip without an unblocking event, so the block lasts until the
	// clip ends at 1 s.
	if (unblockAt >= 0.0f)
	{
		clip->Events.push_back({unblockAt, "OnAnimEventUnblockAutoHide"});
	}
	auto controller = std::make_shared<platform::anim::AnimatorController>();
	platform::anim::AnimatorLayer layer;
	layer.Name = "Base";
	layer.States.push_back({"Open", clip});
	controller->Layers.push_back(std::move(layer));
	return controller;
}

/// The shipped box templates under a headless frame loop with a ZarnokGui.
class GenericRichMessageBoxScreenTest : public ::testing::Test
{
protected:
	GenericRichMessageBoxScreenTest()
	{
		// Members are built before this body runs, so the app and the UI system already exist
		// here.
		platform::core::Application::Current().SetScreenSize(1920, 1080);
		RegisterFrameworkTypes();
		// Without the variable the data folder is looked for under the working directory.
		const char* source = std::getenv("ZARNOK_SOURCE_DIR");
		platform::core::Resources::SetRoot(std::filesystem::path(source != nullptr ? source : ".") / "data");
		GenericRichMessageBoxScreen::DefaultTemplateOverride = "GenericRichMessageBoxScreen";
		gui = &SceneObject::CreatePersistent("ZarnokGui").AddComponent<ZarnokGui>();
	}
	~GenericRichMessageBoxScreenTest() override
	{
		GenericRichMessageBoxScreen::DefaultTemplateOverride.clear();
		platform::core::Resources::SetRoot(previousRoot);
	}

	// Paths start below the box's own object and use slashes between levels, as in
	// "Buttons/ButtonA/Label".
	static SceneObject& Part(const GenericRichMessageBoxScreen& box, const char* path)
	{
		platform::core::Transform* found = box.GetTransform().Find(path);
		EXPECT_NE(found, nullptr) << path;
		return found->Object();
	}
	static std::string TextOf(const GenericRichMessageBoxScreen& box, const char* path)
	{
		return Part(box, path).GetComponent<platform::ui::Text>()->GetText();
	}
	// Fires the click event itself, so neither the layout nor a pointer position plays a part.
	static void Click(const GenericRichMessageBoxScreen& box, const char* button)
	{
		Part(box, button).GetComponent<platform::ui::Button>()->OnClick().Invoke();
	}

	// Declared first and therefore initialised first: it holds the old root before the constructor
	// body replaces it.
	std::filesystem::path previousRoot = platform::core::Resources::Root();
	platform::core::HeadlessApp app;
	platform::ui::UISystem ui;
	ZarnokGui* gui = nullptr;
};

TEST_F(GenericRichMessageBoxScreenTest, SetUpFillsTheViewAndHidesWhatIsEmpty)
{
	// Button B gets no label and no identity is asked for, so one definition covers both filled
	// and empty parts.
	GenericMessageBoxDef def;
	def.Caption = "No connection";
	def.Description = "Check the network";
	def.ButtonALabel = "Retry";
	auto* box = dynamic_cast<GenericRichMessageBoxScreen*>(gui->Show(def));
	ASSERT_NE(box, nullptr);
	EXPECT_EQ(box->Object().Name(), "GenericRichMessageBoxScreen") << "the override replaces the default template";
	EXPECT_EQ(gui->TopDialog(), box);
	EXPECT_EQ(TextOf(*box, "Caption"), "No connection");
	EXPECT_EQ(TextOf(*box, "Description"), "Check the network");
	EXPECT_TRUE(Part(*box, "Description").ActiveSelf());
	EXPECT_EQ(TextOf(*box, "Buttons/ButtonA/Label"), "Retry");
	EXPECT_TRUE(Part(*box, "Buttons/ButtonA").ActiveSelf());
	EXPECT_FALSE(Part(*box, "Buttons/ButtonB").ActiveSelf()) << "empty B label";
	EXPECT_FALSE(Part(*box, "PlayerId").ActiveSelf()) << "no identity asked";

	// The next box reuses the hidden one and hides what this one leaves empty.
	Click(*box, "Buttons/ButtonA");
	EXPECT_FALSE(box->Object().ActiveSelf());
	GenericMessageBoxDef bare;
	bare.Caption = "Only a caption";
	// The same pointer comes back, so every part has to be set anew; otherwise "Check the network"
	// and "Retry" from the first definition would still be showing.
	EXPECT_EQ(gui->Show(bare), box);
	EXPECT_FALSE(Part(*box, "Description").ActiveSelf());
	EXPECT_FALSE(Part(*box, "Buttons/ButtonA").ActiveSelf());
	EXPECT_FALSE(Part(*box, "Buttons/ButtonB").ActiveSelf());
}

TEST_F(GenericRichMessageBoxScreenTest, ButtonsHideAnAutoHidingBoxBeforeTheirActionAndAnErrorBoxStays)
{
	std::vector<std::string> heard;
	GenericMessageBoxDef def;
	def.ButtonALabel = "Yes";
	def.ButtonBLabel = "No";
	// The action asks the manager at the moment it runs, so the recorded text tells whether the
	// hide came first.
	def.ButtonAAction = [&] { heard.push_back(gui->AnyVisibleDialog() ? "A while shown" : "A after hide"); };
	def.ButtonBAction = [&] { heard.push_back("B"); };
	auto* box = dynamic_cast<GenericRichMessageBoxScreen*>(gui->Show(def));
	ASSERT_NE(box, nullptr);
	int closes = 0;
	box->OnClose.AddCallable([&closes] { ++closes; });
	Click(*box, "Buttons/ButtonA");
	EXPECT_EQ(heard, (std::vector<std::string>{"A after hide"}));
	EXPECT_EQ(closes, 1);

	// The box hidden by the press is taken again, this time with auto-hide off. Both buttons keep
	// working because the first press does not hide it.
	GenericRichMessageBoxScreen* error = GenericRichMessageBoxScreen::ShowError(*gui, def);
	ASSERT_EQ(error, box);
	Click(*error, "Buttons/ButtonA");
	Click(*error, "Buttons/ButtonB");
	EXPECT_EQ(heard, (std::vector<std::string>{"A after hide", "A while shown", "B"}));
	EXPECT_TRUE(error->Object().ActiveSelf()) << "auto-hide off: the box stays";
	error->Close();
	EXPECT_TRUE(error->Object().ActiveSelf()) << "nor does Close take it away";

	// Without actions the buttons only hide the box.
	GenericMessageBoxDef plain;
	plain.ButtonALabel = "OK";
	// A box that is still showing is not reused, so this call has to produce another one.
	auto* okBox = dynamic_cast<GenericRichMessageBoxScreen*>(gui->Show(plain));
	ASSERT_NE(okBox, nullptr);
	EXPECT_NE(okBox, error) << "the error box is still open";
	Click(*okBox, "Buttons/ButtonA");
	EXPECT_FALSE(okBox->Object().ActiveSelf());
}

TEST_F(GenericRichMessageBoxScreenTest, TapsAnywhereNeedAnAction)
{
	GenericMessageBoxDef def;
	auto* box = dynamic_cast<GenericRichMessageBoxScreen*>(gui->Show(def));
	ASSERT_NE(box, nullptr);
	platform::ui::PointerEventData tap;
	box->OnPointerDown(tap);
	EXPECT_TRUE(box->Object().ActiveSelf()) << "no tap action: the tap is ignored";

	int taps = 0;
	// Adds 1 if the box is already hidden and 100 if it still shows, so a total of 1 proves both a
	// single call and the order.
	def.TapAnywhereAction = [&] { taps += gui->AnyVisibleDialog() ? 100 : 1; };
	// The ignored tap left the box open. It is hidden by hand so that the next Show can take the
	// same object again with the new definition.
	gui->Hide(box->Object(), false);
	ASSERT_EQ(gui->Show(def), box);
	box->OnPointerDown(tap);
	EXPECT_EQ(taps, 1) << "hidden first, then the action";
	EXPECT_FALSE(box->Object().ActiveSelf());
}

TEST_F(GenericRichMessageBoxScreenTest, TemplateNamesIdentityAndSafeFormatting)
{
	// Only the default name is redirected, and only while the override is set; once it is cleared
	// the default name comes back unchanged.
	EXPECT_EQ(GenericRichMessageBoxScreen::GetTemplateName("GenericMessageBoxScreen"), "GenericRichMessageBoxScreen");
	EXPECT_EQ(GenericRichMessageBoxScreen::GetTemplateName("ShopBox"), "ShopBox") << "other names stay";
	GenericRichMessageBoxScreen::DefaultTemplateOverride.clear();
	EXPECT_EQ(GenericRichMessageBoxScreen::GetTemplateName("GenericMessageBoxScreen"), "GenericMessageBoxScreen");
	platform::core::LogCapture log;
	GenericMessageBoxDef def;
	EXPECT_EQ(gui->Show(def), nullptr) << "no plain box template is shipped";
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Error, "Screen is null!!!"));
	GenericRichMessageBoxScreen::DefaultTemplateOverride = "GenericRichMessageBoxScreen";

	PlayerIdentity identity;
	// The source captures the variable by reference, so a change to identity below is seen by the
	// next box without setting the source again.
	gui->SetIdentitySource([&identity] { return identity; });
	def.ShowIdentity = true;
	// Opens a new request, reads the label and closes the box again, so each call shows the
	// identity as it is at that moment.
	const auto shownIdentity = [&]
	{
		auto* box = dynamic_cast<GenericRichMessageBoxScreen*>(gui->Show(def));
		EXPECT_NE(box, nullptr);
		const bool shown = Part(*box, "PlayerId").ActiveSelf();
		std::string text = shown ? TextOf(*box, "PlayerId/Label") : "(hidden)";
		gui->Close(box->Object());
		return text;
	};
	EXPECT_EQ(shownIdentity(), "(hidden)") << "neither id known: nothing, never the device id";
	identity.PlayerId = *platform::runtime::Guid::Parse("0f8fad5b-d9cb-469f-a165-70867728950e");
	EXPECT_EQ(shownIdentity(), "ID: 0f8fad5b-d9cb-469f-a165-70867728950e");
	// Both ids are known now, and the short one wins over the long one.
	identity.ShortId = 4711;
	EXPECT_EQ(shownIdentity(), "ID: 4711");

	auto* box = dynamic_cast<GenericRichMessageBoxScreen*>(gui->Show(def));
	ASSERT_NE(box, nullptr);
	// One argument fills index 0 only. "{0} of {1}" also wants index 1, so the whole text stays
	// raw instead of becoming "3 of {1}"; "Buy {0}?" has all it needs.
	const platform::runtime::FormatArg args[] = {platform::runtime::FormatArg(3)};
	box->SetComplexCaption("{0} of {1}", args);
	EXPECT_EQ(TextOf(*box, "Caption"), "{0} of {1}") << "a missing index leaves the text as it is";
	box->SetComplexDescription("Buy {0}?", args);
	EXPECT_EQ(TextOf(*box, "Description"), "Buy 3?");
}

TEST_F(GenericRichMessageBoxScreenTest, ClosingEverythingKeepsBoxesThePlayerCannotClose)
{
	GenericMessageBoxDef blocking;
	blocking.Caption = "Maintenance";
	blocking.CantClose = true;
	auto* kept = dynamic_cast<GenericRichMessageBoxScreen*>(gui->Show(blocking));
	GenericMessageBoxDef ordinary;
	auto* closed = dynamic_cast<GenericRichMessageBoxScreen*>(gui->Show(ordinary));
	ASSERT_NE(kept, nullptr);
	ASSERT_NE(closed, nullptr);
	// Closing destroys the object, so a handle is kept: it can still be asked whether its object
	// lives, where the plain pointer would dangle.
	const platform::core::Handle<SceneObject> closedObject = &closed->Object();
	platform::core::LogCapture log;
	// Passes over the box marked CantClose with a warning and closes the other. The mark does not
	// bind a direct Close, which is how the kept box goes at the end.
	gui->CloseAllWindows();
	EXPECT_FALSE(closedObject.IsAlive());
	ASSERT_EQ(gui->Screens().size(), 1u);
	EXPECT_EQ(gui->TopDialog(), kept);
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Warning, "cannot be closed"));
	gui->Close(kept);
	EXPECT_TRUE(gui->Screens().empty()) << "the code that opened it may still close it";
}

TEST_F(GenericRichMessageBoxScreenTest, TheStatusLineShowsOnItsLayer)
{
	IGenericStatusMessage* line = gui->ShowStatusMessage(GuiScreenType::ConnectionStatusOverlay);
	ASSERT_NE(line, nullptr);
	line->SetMessage("Maintenance in 0:09:59");
	auto* status = dynamic_cast<GenericStatusMessage*>(line);
	ASSERT_NE(status, nullptr);
	EXPECT_EQ(status->Message(), "Maintenance in 0:09:59");
	// The line is found by its layer, so this checks where it was placed as well as that it
	// exists.
	EXPECT_EQ(gui->TopScreenOfType(GuiScreenType::ConnectionStatusOverlay), status);
	gui->Close(line);
	EXPECT_EQ(gui->TopScreenOfType(GuiScreenType::ConnectionStatusOverlay), nullptr);
}

TEST_F(GenericRichMessageBoxScreenTest, AnOpeningAnimationThatBlocksHidingKeepsTheBoxUntilItEnds)
{
	// A clip that starts with the blocking event blocks from the wake on, before any frame plays it.
	SceneObject& object = SceneObject::Create("AnimatedBox");
	// Kept inactive while it is put together, so that the box wakes with the Animator and its
	// controller already in place. Active from the start, it would wake before the clip could
	// block it.
	object.SetActive(false);
	object.AddComponent<platform::anim::Animator>().SetController(OpeningAnimation(-1.0f));
	auto& box = object.AddComponent<GenericRichMessageBoxScreen>();
	object.SetActive(true);
	EXPECT_TRUE(box.IsHIdeBlockedByAnim());
	EXPECT_FALSE(box.IsAutoHide());
	// Six steps of 0.25 s make 1.5 s, past the clip's length of 1 s. No event unblocks this clip,
	// so its end has to.
	for (int frame = 0; frame < 6; ++frame)
	{
		app.Step(0.25);
	}
	EXPECT_FALSE(box.IsHIdeBlockedByAnim()) << "the clip has ended";
	EXPECT_TRUE(box.IsAutoHide());
}

TEST_F(GenericRichMessageBoxScreenTest, WhileItsAnimationBlocksHidingAButtonRunsItsActionAndTheBoxStays)
{
	int pressed = 0;
	GenericMessageBoxDef def;
	def.ButtonALabel = "OK";
	def.ButtonAAction = [&pressed] { ++pressed; };
	auto* box = dynamic_cast<GenericRichMessageBoxScreen*>(gui->Show(def));
	ASSERT_NE(box, nullptr);
	// The Animator joins a box that is already awake, so the block begins only when a frame plays
	// the event at time 0; hence the short step before the check.
	box->Object().AddComponent<platform::anim::Animator>().SetController(OpeningAnimation(0.5f));
	app.Step(0.1);
	ASSERT_TRUE(box->IsHIdeBlockedByAnim()) << "the clip's first event";
	Click(*box, "Buttons/ButtonA");
	// Neither the press nor Close may take the box away while the clip blocks, though the press
	// still runs its action.
	box->Close();
	EXPECT_EQ(pressed, 1);
	EXPECT_TRUE(box->Object().ActiveSelf());
	EXPECT_EQ(gui->TopDialog(), box);

	// A delayed inversion taken while blocked ends with auto-hide on.
	box->SetAutoHide(true, 0.05f);
	// Three steps take the clip from about 0.1 s to 0.85 s: past the 0.05 s delay and the
	// unblocking event at 0.5 s, yet short of the end at 1 s. It is therefore the event, not the
	// end of the clip, that lifts the block.
	for (int frame = 0; frame < 3; ++frame)
	{
		app.Step(0.25);
	}
	EXPECT_FALSE(box->IsHIdeBlockedByAnim()) << "unblocked half-way";
	Click(*box, "Buttons/ButtonA");
	EXPECT_EQ(pressed, 2);
	EXPECT_FALSE(box->Object().ActiveSelf());
}

} // namespace
} // namespace Zarnok::UI
