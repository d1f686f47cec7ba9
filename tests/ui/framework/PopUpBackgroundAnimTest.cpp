/*
 * Ties the pop-up background's fade value to a blur on the camera of its canvas, then checks how a
 * ZarnokGui obtains such a background. The blur is found or added when the background starts, so a
 * frame must run before it can be used. From then on the alpha sets its size and iterations, and
 * fading out or in switches it off or on. A manager takes its background from a named template and
 * builds a plain one if there is no name or the template has no fader.
 */
#include "ui/framework/PopUpBackgroundAnim.h"

#include "GuiTestSupport.h"
#include "platform/core/LogCapture.h"
#include "platform/render/Camera.h"
#include "platform/ui/CameraBlur.h"
#include "platform/ui/Canvas.h"

#include <gtest/gtest.h>

namespace Zarnok::UI
{
namespace
{

using platform::core::SceneObject;

TEST(PopUpBackgroundAnim, ItsFadeValueDrivesTheBlurOfItsCanvassCamera)
{
	platform::core::HeadlessApp app;
	platform::ui::UISystem ui;
	platform::ui::Canvas& canvas = platform::ui::CreateCanvas("Canvas", 0);
	auto& camera = SceneObject::Create("UiCamera").AddComponent<platform::render::Camera>();
	canvas.SetWorldCamera(&camera);
	canvas.SetRenderMode(platform::ui::RenderMode::ScreenSpaceCamera);
	// The extra level means the background is not a direct child of the canvas, so the canvas has
	// to be found further up.
	SceneObject& holder = SceneObject::Create("Background", &canvas.Object());
	auto& background = SceneObject::Create("Blur", &holder).AddComponent<PopUpBackgroundAnim>();
	EXPECT_EQ(background.Blur(), nullptr) << "found when it starts";
	app.Step();
	platform::ui::CameraBlur* blur = background.Blur();
	ASSERT_NE(blur, nullptr);
	EXPECT_EQ(camera.Object().GetComponent<platform::ui::CameraBlur>(), blur) << "added to the camera";
	EXPECT_FALSE(blur->Enabled()) << "off until the background is shown";

	// Up to 0.5 there is one iteration, above it two, and size times iterations stays 8 times the
	// value: 0.5 gives 4 x 1, while 0.51 gives 2.04 x 2 = 4.08. The size therefore drops where the
	// second iteration sets in.
	const struct
	{
		float value;
		float size;
		int iterations;
	} cases[] = {{0.25f, 2.0f, 1}, {0.5f, 4.0f, 1}, {0.51f, 2.04f, 2}, {1.0f, 4.0f, 2}};
	for (const auto& c : cases)
	{
		background.SetCurrentAlpha(c.value);
		EXPECT_FLOAT_EQ(background.CurrentAlpha(), c.value);
		EXPECT_NEAR(blur->BlurSize(), c.size, 1e-5f) << c.value;
		EXPECT_EQ(blur->Iterations(), c.iterations) << c.value;
	}

	// Fading out switches the object off and the blur with it; fading in switches both on again.
	background.smoothTime = 0.2f;
	background.SetActive(false);
	// Longer than the smooth time of 0.2 s, so the fade has finished and the object can go
	// inactive.
	app.StepFor(0.5);
	EXPECT_FALSE(background.Object().ActiveSelf());
	EXPECT_FALSE(blur->Enabled());
	// Takes effect at once, with no frame between: the blur is on again but starts at size 0 and
	// not at its last value.
	background.SetActive(true);
	EXPECT_TRUE(blur->Enabled());
	EXPECT_EQ(blur->BlurSize(), 0.0f) << "a fade-in starts from nothing";
	app.StepFor(0.3);
	EXPECT_NEAR(blur->BlurSize(), 4.0f, 1e-5f);
	EXPECT_TRUE(blur->Blurs());
}

class PopUpBackgroundTemplateTest : public testing::GuiFixture
{
};

TEST_F(PopUpBackgroundTemplateTest, AManagerTakesItsBackgroundFromATemplateOrBuildsOne)
{
	platform::core::ScratchDirectory::WriteFile(scratch.Path() / "Screens" / "BlurBackground.json",
	                                            R"({"objects": [{"name": "BlurBackground", "rect": {},
	                                                "components": [{"type": "PopUpBackgroundAnim", "blurCoeff": 6}]}]})");
	EXPECT_EQ(dynamic_cast<PopUpBackgroundAnim*>(&gui->PopUpBackgroundInstance()), nullptr) << "no template: built";

	SceneObject& host = SceneObject::CreatePersistent("Templated");
	// Inactive until the template name is set, because the manager makes its background when it
	// wakes. The same order is used for the next manager below.
	host.SetActive(false);
	auto& templated = host.AddComponent<ZarnokGui>();
	templated.popUpBackgroundTemplate = "Screens/BlurBackground";
	host.SetActive(true);
	auto* anim = dynamic_cast<PopUpBackgroundAnim*>(&templated.PopUpBackgroundInstance());
	ASSERT_NE(anim, nullptr);
	// The 6 comes from the template's JSON, which shows that its fields reach the component.
	EXPECT_FLOAT_EQ(anim->blurCoeff, 6.0f);
	EXPECT_EQ(anim->Object().Parent(), &templated.MainCanvas().Object());

	platform::core::LogCapture log;
	SceneObject& broken = SceneObject::CreatePersistent("Broken");
	broken.SetActive(false);
	auto& fallback = broken.AddComponent<ZarnokGui>();
	// This template loads, but its components are a TestScreen and an Image. The manager logs an
	// error and builds its own background, so it is never left without one.
	fallback.popUpBackgroundTemplate = "Screens/TestScreen"; // a template without a fader
	broken.SetActive(true);
	EXPECT_EQ(fallback.PopUpBackgroundInstance().Object().Name(), "TavrikLib.PopUpBackground");
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Error, "is no pop-up background"));
}

} // namespace
} // namespace Zarnok::UI
