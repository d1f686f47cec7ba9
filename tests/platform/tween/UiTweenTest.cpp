/*
 * Checks the tween shortcuts for UI widgets and discs by stepping a headless app in quarter
 * seconds and reading the properties back. A shortcut picks up the current property as its start
 * when it begins to run, and its tween belongs to the scene object that carries the component.
 * That link lets a tween be killed through the object and end when the object is destroyed. Within
 * a test, tweens left running may still write to the same widget, hence the KillAll calls between
 * some steps.
 */
#include "platform/core/HeadlessApp.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Disc.h"
#include "platform/runtime/Delegate.h"
#include "platform/tween/ShapeTweens.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UISystem.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform::tween
{
namespace
{

using math::Color;
using math::Vector2;

class UiTweenFixture : public ::testing::Test
{
protected:
	void Quarter(int count)
	{
		for (int i = 0; i < count; ++i)
		{
			app.Step(0.25);
		}
	}

	core::HeadlessApp app;
	TweenSystem tweens;
	ui::UISystem ui;
	// Members are built in declaration order, so the widget is created once the app, the tween
	// system and the UI system exist.
	ui::RectTransform& rect = ui::CreateRect("Widget", nullptr);
};

TEST_F(UiTweenFixture, RectShortcutsReadStartWhenTheyStart)
{
	rect.SetAnchoredPosition({10, 20});
	DOAnchorPos(rect, {110, 20}, 1.0f)->SetEase(Ease::Linear).SetDelay(0.5f);
	Quarter(1);
	rect.SetAnchoredPosition({30, 20}); // moved during the delay
	// One second in all, half of it running: 30 + (110 - 30) / 2 = 70. A start read at the call
	// would give 60.
	Quarter(3);
	EXPECT_EQ(rect.AnchoredPosition(), (Vector2{70, 20}));
	DOSizeDelta(rect, {300, 50}, 0.5f)->SetEase(Ease::Linear);
	// The first move still has half a second to go on the same rect. Tweens advance in creation
	// order, so the y written by this later one remains: halfway from 20 to -20 is 0.
	DOAnchorPosY(rect, -20, 0.5f)->SetEase(Ease::Linear);
	Quarter(1);
	EXPECT_EQ(rect.SizeDelta(), (Vector2{200, 75}));
	EXPECT_NEAR(rect.AnchoredPosition().y, 0.0f, 1e-4f);
}

TEST_F(UiTweenFixture, FadesColoursFillAndSliderValue)
{
	auto& group = rect.Object().AddComponent<ui::CanvasGroup>();
	auto& image = rect.Object().AddComponent<ui::Image>();
	DOFade(group, 0.0f, 1.0f)->SetEase(Ease::Linear);
	DOFade(image, 0.5f, 1.0f)->SetEase(Ease::Linear);
	DOFillAmount(image, 0.0f, 1.0f)->SetEase(Ease::InQuad);
	// Halfway, the group alpha has gone from 1 to 0.5 and the image alpha from 1 to 0.75. The fill
	// follows InQuad, so it has lost only a quarter.
	Quarter(2);
	EXPECT_FLOAT_EQ(group.Alpha(), 0.5f);
	EXPECT_FLOAT_EQ(image.GetColor().a, 0.75f);
	EXPECT_FLOAT_EQ(image.FillAmount(), 0.75f);
	EXPECT_FLOAT_EQ(ui::CanvasGroup::EffectiveAlpha(rect.Object()), 0.5f);

	// The image fade is only half done and would keep writing alpha next to the colour tween.
	tweens.KillAll(false);
	image.SetColor(Color::Black());
	DOColor(image, Color::White(), 1.0f)->SetEase(Ease::Linear);
	Quarter(1);
	EXPECT_EQ(image.GetColor(), (Color{0.25f, 0.25f, 0.25f, 1.0f}));

	tweens.KillAll(false);
	const core::Gradient gradient({{Color::Red(), 0.0f}, {Color::Blue(), 1.0f}}, {{1.0f, 0.0f}, {1.0f, 1.0f}},
	                              core::GradientMode::Blend);
	// The colour comes from the gradient, not from the image's current one: midway between red and
	// blue is (0.5, 0, 0.5).
	DOGradientColor(image, gradient, 1.0f)->SetEase(Ease::Linear);
	Quarter(2);
	EXPECT_EQ(image.GetColor(), (Color{0.5f, 0.0f, 0.5f, 1.0f}));

	auto& slider = rect.Object().AddComponent<ui::Slider>();
	// The range has to reach 10, the end value of the tween below.
	slider.SetMaxValue(10);
	std::vector<float> seen;
	slider.OnValueChanged().AddListener(
		runtime::Delegate<void(float)>::FromCallable([&](float value) { seen.push_back(value); }));
	DOValue(slider, 10, 0.5f)->SetEase(Ease::Linear);
	Quarter(2);
	EXPECT_EQ(seen, (std::vector<float>{5, 10}));
}

TEST_F(UiTweenFixture, ShakeReturnsAndDestroyedTargetEndsTweens)
{
	rect.SetAnchoredPosition({5, 5});
	ShakeOptions options;
	options.Strength = {8, 8, 0};
	options.Snapping = true;
	auto shake = DOShakeAnchorPos(rect, 0.5f, options);
	Quarter(1);
	const Vector2 mid = rect.AnchoredPosition();
	// Snapping gives whole numbers while the shake is still running.
	EXPECT_EQ(mid.x, std::round(mid.x));
	Quarter(1);
	EXPECT_EQ(rect.AnchoredPosition(), (Vector2{5, 5}));
	EXPECT_TRUE(shake->IsComplete());

	auto& image = rect.Object().AddComponent<ui::Image>();
	auto fade = DOFade(image, 0.0f, 1.0f);
	core::EngineObject::Destroy(rect.Object());
	Quarter(2);
	EXPECT_FALSE(fade->IsActive());
	EXPECT_FALSE(fade->IsComplete());
}

TEST_F(UiTweenFixture, DiscShortcuts)
{
	core::SceneObject& object = core::SceneObject::Create("Ring");
	render::Disc& disc = object.AddComponent<render::Disc>();
	disc.SetRadius(1.0f);
	disc.SetThickness(0.0f);
	disc.SetColorInner(Color::Black());
	DORadius(disc, 3.0f, 1.0f)->SetEase(Ease::Linear);
	DOThickness(disc, 1.0f, 1.0f)->SetEase(Ease::Linear);
	DOColorInner(disc, Color::White(), 1.0f)->SetEase(Ease::Linear);
	// The outer colour was not set beforehand, so only its end is checked, after the kill below.
	DOColorOuter(disc, Color::Red(), 1.0f)->SetEase(Ease::Linear);
	Quarter(2);
	EXPECT_FLOAT_EQ(disc.Radius(), 2.0f);
	EXPECT_FLOAT_EQ(disc.Thickness(), 0.5f);
	EXPECT_EQ(disc.ColorInner(), (Color{0.5f, 0.5f, 0.5f, 1.0f}));
	// The four tweens were made on the disc, but killing goes by the object that carries it.
	EXPECT_EQ(tweens.Kill(object, true), 4);
	EXPECT_EQ(disc.ColorOuter(), Color::Red());
}

} // namespace
} // namespace platform::tween
