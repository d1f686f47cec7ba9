/*
 * Checks a particle emitter that shows its particles as child images on the canvas. The tests set
 * it up, start it and step the app for a known time, then compare live counts, positions and alpha
 * with what rate, speed and lifetime predict. Stopping, the reuse of images and the culling event
 * are covered as well. Tolerances allow for time advancing in whole frames.
 */
#include "platform/ui/UIParticles.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "tests/platform/ui/UiTestSupport.h"

#include <gtest/gtest.h>

namespace platform::ui
{
namespace
{

class UIParticlesTest : public testing::UiFixture
{
protected:
	UIParticles& Emitter(const UIParticles::Settings& settings)
	{
		UIParticles& particles = Child(root, "Sparks", {10, 10}).Object().AddComponent<UIParticles>();
		particles.SetSettings(settings);
		return particles;
	}
};

TEST_F(UIParticlesTest, ABurstLivesItsLifetimeFadingAndFlyingOut)
{
	UIParticles::Settings settings;
	settings.burst = 12;
	// With no steady emission, the burst alone accounts for the count.
	settings.rate = 0.0f;
	settings.lifetime = 0.5f;
	settings.startSpeed = 100.0f;
	settings.color = {1, 0, 0, 1};
	settings.duration = 0.2f;
	UIParticles& particles = Emitter(settings);
	particles.Play();
	// Read before any step, so Play itself has to release the burst.
	EXPECT_EQ(particles.LiveCount(), 12);
	app.StepFor(0.25);
	const std::vector<Image*> images = particles.Object().GetComponentsInChildren<Image>();
	// Asserted because the lines below index into the list; the emitter itself must not carry an
	// Image, or the count would be 13.
	ASSERT_EQ(images.size(), 12u) << "the particles are child images";
	for (const Image* image : images)
	{
		EXPECT_NEAR(image->Rect().AnchoredPosition().Magnitude(), 25.0f, 2.0f) << "100 units per second";
		EXPECT_NEAR(image->GetColor().a, 0.5f, 0.05f) << "half faded at half its life";
	}
	EXPECT_NE(images[0]->Rect().AnchoredPosition(), images[1]->Rect().AnchoredPosition()) << "their own directions";
	// 0.55 s have now passed, beyond both the lifetime of 0.5 and the duration of 0.2.
	app.StepFor(0.3);
	EXPECT_EQ(particles.LiveCount(), 0);
	EXPECT_FALSE(particles.IsAlive()) << "the duration is over and nothing lives";
}

TEST_F(UIParticlesTest, StopEndsTheEmissionButLetsLiveParticlesFinish)
{
	UIParticles::Settings settings;
	settings.rate = 60.0f;
	settings.lifetime = 1.0f;
	settings.looping = true;
	UIParticles& particles = Emitter(settings);
	particles.Play();
	app.StepFor(0.5);
	const int live = particles.LiveCount();
	EXPECT_NEAR(live, 30, 2) << "60 per second";
	particles.Stop();
	app.StepFor(0.2);
	// The oldest particle is 0.7 s old with a lifetime of 1, so none has died yet and the count
	// must match exactly.
	EXPECT_EQ(particles.LiveCount(), live) << "no new ones, the old ones still fly";
	EXPECT_TRUE(particles.IsAlive());
	// By now the youngest particle is about 1.2 s old, so all have expired.
	app.StepFor(1.0);
	EXPECT_EQ(particles.LiveCount(), 0);

	particles.Play();
	app.StepFor(0.5);
	// Passing true counts inactive images too, so finished particles waiting for reuse are
	// included. Without reuse the second run would bring the total to about 60 instead of 30.
	const std::size_t images = particles.Object().GetComponentsInChildren<Image>(true).size();
	EXPECT_GE(images, static_cast<std::size_t>(live));
	EXPECT_LE(images, static_cast<std::size_t>(live + 1)) << "dead particles are reused, not made anew";
}

TEST_F(UIParticlesTest, ARectMaskReportsWhenTheEmitterLeavesIt)
{
	RectTransform& window = Child(root, "Window", {200, 200});
	window.Object().AddComponent<RectMask2D>();
	RectTransform& rect = Child(window, "Sparks", {10, 10});
	UIParticles& particles = rect.Object().AddComponent<UIParticles>();
	std::vector<bool> changes;
	particles.OnCullStateChanged().AddListener(
		UIEvent<bool>::Listener::FromCallable([&](bool culled) { changes.push_back(culled); }));
	app.Step();
	EXPECT_TRUE(changes.empty());
	// The window reaches 100 units to each side and the emitter now spans 495 to 505, fully
	// outside.
	rect.SetAnchoredPosition({500, 0});
	app.Step();
	// A second step outside must not report again; the event marks changes, which is why a single
	// true is expected.
	app.Step();
	rect.SetAnchoredPosition({0, 0});
	app.Step();
	EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

} // namespace
} // namespace platform::ui
