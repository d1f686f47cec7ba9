/*
 * Checks a tutorial overlay that lifts controls out of their layout onto its own parent and later
 * puts them back. The fixture copies the shipped template into the scratch screens folder, builds
 * a laid-out column of buttons and shows the overlay, so each test starts after one frame with
 * nothing lifted. Tests compare parents, sibling indices and positions around Highlight and
 * Dehighlight, stepping the app where layout has to run again. The last test raises the button
 * events directly and reads back the tint and the skip controls.
 */
#include "ui/meta/TutorialHighlightOverlay.h"

#include "MetaTestSupport.h"
#include "platform/ui/Button.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UISystem.h"
#include "shared_logic/engine/localize_text/LocalizeText.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace Zarnok::UI
{
namespace
{

using platform::math::Vector3;
using platform::ui::RectTransform;

/// The shipped overlay template over a column of three buttons (a vertical group, heights 100, 160, 100).
class TutorialHighlightOverlayTest : public testing::MetaFixture
{
protected:
	// Types are registered and the template is copied before Show is called, since the overlay
	// comes from both.
	TutorialHighlightOverlayTest()
	{
		TutorialHighlightOverlay::RegisterTypes();
		TavrikLib::Localization::LocalizeText::RegisterTypes();
		// Without the variable the path is taken from the working directory, which must then be
		// the source root. copy_file throws when the source is missing, so a wrong directory stops
		// the test here.
		const char* source = std::getenv("ZARNOK_SOURCE_DIR");
		std::filesystem::copy_file(std::filesystem::path(source != nullptr ? source : ".") / "data" / "Screens" /
		                               "TutorialHighlightOverlay.json",
		                           scratch.Path() / "Screens" / "TutorialHighlightOverlay.json");
		column = &platform::ui::CreateRect("Column", &gui->MainCanvas().GetTransform());
		column->SetSizeDelta({300, 400});
		// With forced expansion off the buttons keep their preferred heights, 360 together, and do
		// not stretch over the column. A placeholder of another height would therefore move the
		// last button.
		column->Object().AddComponent<platform::ui::VerticalLayoutGroup>().SetChildForceExpandHeight(false);
		for (const float height : {100.0f, 160.0f, 100.0f})
		{
			// The size is read before the push, so the names run Button0, Button1, Button2. The
			// placeholder's expected name relies on this.
			RectTransform& button = platform::ui::CreateRect("Button" + std::to_string(buttons.size()), column);
			button.Object().AddComponent<platform::ui::LayoutElement>().SetPreferredHeight(height);
			buttons.push_back(&button);
		}
		overlay = gui->Show<TutorialHighlightOverlay>(GuiScreenType::Tooltip, false);
		// One frame lets the group place the buttons before a test records their positions.
		app.Step();
	}

	bool TintActive() const { return overlay->tintTransform.Get()->ActiveSelf(); }

	RectTransform* column = nullptr;
	std::vector<RectTransform*> buttons;
	TutorialHighlightOverlay* overlay = nullptr;
};

TEST_F(TutorialHighlightOverlayTest, ALiftedControlStaysInPlaceAndItsPlaceholderKeepsTheLayout)
{
	ASSERT_NE(overlay, nullptr);
	ASSERT_NE(overlay->highlightedParent.Get(), nullptr) << "the template's parent of lifted controls";
	EXPECT_FALSE(TintActive());
	// Both positions are the reference for later. If the lifted button left no slot behind, the
	// last button would move up by its height of 160.
	const Vector3 middleAt = buttons[1]->Position();
	const Vector3 lastAt = buttons[2]->Position();

	overlay->Highlight(*buttons[1]);
	// The step lets the column lay out again, so the placeholder's rect and the positions below
	// are those of the new layout.
	app.Step();
	EXPECT_EQ(buttons[1]->Parent(), &overlay->highlightedParent.Get()->GetTransform());
	EXPECT_TRUE(TintActive());
	const RectTransform* placeholder = overlay->Highlighted().front().placeholderTransform.Get();
	ASSERT_NE(placeholder, nullptr);
	EXPECT_EQ(placeholder->Object().Name(), "PLACEHOLDER_Button1");
	EXPECT_EQ(placeholder->Parent(), column);
	EXPECT_EQ(placeholder->SiblingIndex(), 1);
	EXPECT_NEAR(placeholder->GetRect().height, 160.0f, 1e-3f);
	EXPECT_FALSE(buttons[1]->Object().GetComponent<platform::ui::LayoutElement>()->Enabled());
	EXPECT_NEAR((buttons[2]->Position() - lastAt).Magnitude(), 0.0f, 1e-3f) << "the group lays out as before";
	EXPECT_NEAR((buttons[1]->Position() - middleAt).Magnitude(), 0.0f, 1e-3f) << "the control stays on screen";

	overlay->Dehighlight(*buttons[1]);
	app.Step();
	EXPECT_EQ(buttons[1]->Parent(), column);
	EXPECT_EQ(buttons[1]->SiblingIndex(), 1);
	EXPECT_TRUE(buttons[1]->Object().GetComponent<platform::ui::LayoutElement>()->Enabled());
	EXPECT_EQ(column->ChildCount(), 3) << "the placeholder is gone";
	EXPECT_NEAR((buttons[2]->Position() - lastAt).Magnitude(), 0.0f, 1e-3f);
	EXPECT_FALSE(TintActive());
}

TEST_F(TutorialHighlightOverlayTest, TheTintStaysWhileAnythingIsLiftedAndDehighlightAllRestoresEverything)
{
	overlay->Highlight(*buttons[0]);
	overlay->Highlight(*buttons[2]);
	// Lifting the same control twice is refused with an exception, and the list must still hold
	// two entries, not three.
	EXPECT_THROW(overlay->Highlight(*buttons[0]), std::invalid_argument);
	EXPECT_EQ(overlay->Highlighted().size(), 2u) << "the first lift stays recorded";
	overlay->Dehighlight(*buttons[1]); // never lifted
	EXPECT_EQ(overlay->Highlighted().size(), 2u);
	overlay->Dehighlight(*buttons[0]);
	EXPECT_TRUE(TintActive()) << "one is still lifted";
	overlay->Dehighlight(*buttons[2]);
	EXPECT_FALSE(TintActive());

	// Lifted in the reverse of their order in the column, so restoring must bring back each
	// button's own index whatever the order of lifting.
	overlay->Highlight(*buttons[2]);
	overlay->Highlight(*buttons[0]);
	overlay->DehighlightAll();
	app.Step();
	for (int index = 0; index < 3; ++index)
	{
		EXPECT_EQ(buttons[static_cast<std::size_t>(index)]->Parent(), column);
		EXPECT_EQ(buttons[static_cast<std::size_t>(index)]->SiblingIndex(), index);
	}
	EXPECT_EQ(column->ChildCount(), 3);
	EXPECT_TRUE(overlay->Highlighted().empty());
	EXPECT_FALSE(TintActive()) << "nothing lifted: no tint left to block the screens";
}

TEST_F(TutorialHighlightOverlayTest, TapsAndTheSkipButtonReachTheirEvents)
{
	int taps = 0;
	std::vector<bool> skips;
	overlay->onClickAnywhere.AddCallable([&taps] { ++taps; });
	overlay->onClickSkip.AddCallable([&skips](bool remember) { skips.push_back(remember); });
	overlay->anywhereButton.Get()->OnClick().Invoke();
	overlay->skipButton.Get()->OnClick().Invoke();
	// The skip event carries the toggle's state at the moment of the press: false for the first
	// press, true for the one after this line.
	overlay->skipToggle.Get()->SetIsOn(true);
	overlay->skipButton.Get()->OnClick().Invoke();
	EXPECT_EQ(taps, 1);
	EXPECT_EQ(skips, (std::vector<bool>{false, true}));

	overlay->SetTransparencyImmediate(true);
	EXPECT_NEAR(overlay->tintImage.Get()->GetColor().a, 0.0f, 1e-3f);
	overlay->SetTransparencyImmediate(false);
	EXPECT_NEAR(overlay->tintImage.Get()->GetColor().a, 0.78f, 1e-2f);
	overlay->AlignSkipControls({0, 0}, {0, 0}, {0, 0}, {0, 0});
	const RectTransform* controls = platform::ui::RectOf(*overlay->skipControlsTransform.Get());
	EXPECT_EQ(controls->AnchoredPosition(), (platform::math::Vector2{0, 0}));
	EXPECT_EQ(controls->Pivot(), (platform::math::Vector2{0, 0}));
	EXPECT_EQ(controls->AnchorMax(), (platform::math::Vector2{0, 0}));
}

} // namespace
} // namespace Zarnok::UI
