/*
 * Drives NewButton with pointer and submit events and checks its sound, its click and its pressed
 * look. The fixture builds a button with an image and a child label as target graphics, and logs
 * "sound" and "click" into one list, so that their order can be compared too. Scale and alpha
 * change over time, so those tests step the app before reading them.
 */
#include "ui/meta/NewButton.h"

#include "platform/core/HeadlessApp.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/EventData.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Zarnok::UI
{
namespace
{

using platform::math::Color;
using platform::ui::PointerButton;
using platform::ui::PointerEventData;

class NewButtonTest : public ::testing::Test
{
protected:
	NewButtonTest()
	{
		platform::core::SceneObject& object = platform::core::SceneObject::Create("Button");
		image = &object.AddComponent<platform::ui::Image>();
		button = &object.AddComponent<NewButton>();
		platform::core::SceneObject& labelObject = platform::core::SceneObject::Create("Label");
		labelObject.GetTransform().SetParent(&object.GetTransform(), false);
		label = &labelObject.AddComponent<platform::ui::Text>();
		// Both graphics are targets, so fades and recolouring reach the label as well as the
		// image.
		button->targetGraphics = {image, label};
		button->OnClick().AddListener(platform::ui::UIEvent<>::Listener::FromCallable([this] { heard.push_back("click"); }));
		button->onClickSound.AddCallable([this] { heard.push_back("sound"); });
	}

	static PointerEventData Pointer(PointerButton which)
	{
		PointerEventData data;
		data.Button = which;
		return data;
	}
	// Reads x alone, which stands for the scale in the plane; the press test checks z separately.
	float Scale() const { return button->GetTransform().LocalScale().x; }

	// The app and the systems are members, so they exist before the constructor body creates scene
	// objects, and are destroyed in reverse order with the app last.
	platform::core::HeadlessApp app;
	platform::ui::UISystem ui;
	platform::tween::TweenSystem tweens;
	NewButton* button = nullptr;
	platform::ui::Image* image = nullptr;
	platform::ui::Text* label = nullptr;
	std::vector<std::string> heard;
};

// The sound belongs to the pointer going down and the click to OnPointerClick, so a down and an up
// on their own log only "sound".
TEST_F(NewButtonTest, TheSoundPlaysOnPointerDownAndOnlyALeftClickPresses)
{
	PointerEventData left = Pointer(PointerButton::Left);
	button->OnPointerDown(left);
	button->OnPointerUp(left);
	for (PointerButton other : {PointerButton::Right, PointerButton::Middle})
	{
		PointerEventData click = Pointer(other);
		button->OnPointerClick(click);
	}
	EXPECT_EQ(heard, (std::vector<std::string>{"sound"})) << "no click from the right or middle button";
	button->OnPointerClick(left);
	EXPECT_EQ(heard, (std::vector<std::string>{"sound", "click"}));
}

// Covers the four ways in: pointer down, pointer click, submit and a direct Press().
TEST_F(NewButtonTest, ANonInteractableButtonRaisesNeitherSoundNorClick)
{
	button->SetInteractable(false);
	PointerEventData left = Pointer(PointerButton::Left);
	button->OnPointerDown(left);
	button->OnPointerClick(left);
	button->OnSubmit();
	button->Press();
	EXPECT_TRUE(heard.empty());
}

TEST_F(NewButtonTest, APressShrinksAndFadesTheButtonAndTheReleaseRestoresIt)
{
	PointerEventData left = Pointer(PointerButton::Left);
	button->OnPointerDown(left);
	// The pressed scale is compared almost exactly, so 0.15 seconds must be enough for the
	// transition to finish, both here and after the release.
	app.StepFor(0.15);
	EXPECT_FLOAT_EQ(Scale(), NewButton::PressedScale);
	EXPECT_FLOAT_EQ(button->GetTransform().LocalScale().z, 1.0f) << "depth is never flattened";
	EXPECT_NEAR(image->GetColor().a, NewButton::PressedAlpha, 1e-4f);
	EXPECT_NEAR(label->GetColor().a, NewButton::PressedAlpha, 1e-4f);
	button->OnPointerUp(left);
	app.StepFor(0.15);
	EXPECT_FLOAT_EQ(Scale(), 1.0f);
	EXPECT_NEAR(image->GetColor().a, 1.0f, 1e-4f);
}

// A submit has no pointer down, hence a click without a sound, and no pointer up, so the button
// has to return by itself. It is seen shrunk at 0.05 seconds and must be back to full size at
// 0.35.
TEST_F(NewButtonTest, ASubmitPressesShowsThePressedLookAndReturnsAfterTheFadeTime)
{
	button->OnSubmit();
	EXPECT_EQ(heard, (std::vector<std::string>{"click"}));
	app.StepFor(0.05);
	EXPECT_LT(Scale(), 1.0f);
	app.StepFor(0.3);
	EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

TEST_F(NewButtonTest, RecolouringPaintsGraphicsButKeepsLabelsWhite)
{
	const Color primary{0.2f, 0.6f, 0.3f, 1.0f};
	const Color disabled{0.4f, 0.4f, 0.4f, 1.0f};
	button->overrideColors = true;
	// The first colour is used while the button is interactable, the second while it is not.
	button->bgColors = {primary, disabled};
	// Red makes the repaint visible: the label must turn white rather than keep its colour or take
	// the background's.
	label->SetColor({1.0f, 0.0f, 0.0f, 1.0f});
	button->SetInteractable(false);
	EXPECT_EQ(image->GetColor(), disabled);
	EXPECT_EQ(label->GetColor(), Color::White());
	button->SetInteractable(true);
	EXPECT_EQ(image->GetColor(), primary);

	button->overrideColors = false;
	image->SetColor(disabled);
	button->SetInteractable(false);
	EXPECT_EQ(image->GetColor(), disabled) << "no recolouring when switched off";
}

} // namespace
} // namespace Zarnok::UI
