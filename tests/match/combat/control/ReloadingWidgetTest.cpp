/*
 * Drives a reloading bar through its weapon host's events and checks what its discs show from
 * frame to frame. The fixture hangs the widget under a hero that carries a fake host; a test
 * raises the host's events directly, steps the headless app by chosen times and reads colours, end
 * angle and visibility from the discs. The step at the end of the fixture's constructor counts
 * too, since a blink begins with the last frame's time. A separate test covers a widget that finds
 * no host.
 */
#include "match/combat/control/ReloadingWidget.h"

#include "match/combat/IPlayerWeaponHost.h"
#include "match/combat/Weapon.h"
#include "match/world/RadialBarRenderer.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/LogCapture.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Disc.h"

#include <gtest/gtest.h>

namespace Zarnok
{
namespace
{

using platform::core::SceneObject;
using platform::math::Color;
using platform::render::Disc;

/// The weapon host's events, raised by hand.
class FakeWeaponHost final : public platform::core::Component, public IPlayerWeaponHost
{
public:
	void SetFireIsOn(bool) override {}
	void TryReload() override {}
	float AimDistance() const override { return 10.0f; }
	Weapon* CurrentWeapon() const override { return weapon; }
	Event<Weapon*, Weapon*>& WeaponChangedEvent() override { return weaponChanged; }
	Event<Weapon&>& ShotEvent() override { return shot; }
	Event<Weapon&>& ReloadStartEvent() override { return reloadStart; }
	Event<Weapon&, float>& ReloadUpdateEvent() override { return reloadUpdate; }
	Event<Weapon&>& ReloadCompleteEvent() override { return reloadComplete; }
	Event<Weapon&>& ReloadAbortedEvent() override { return reloadAborted; }

	Weapon* weapon = nullptr;
	Event<Weapon*, Weapon*> weaponChanged;
	Event<Weapon&> shot;
	Event<Weapon&> reloadStart;
	Event<Weapon&, float> reloadUpdate;
	Event<Weapon&> reloadComplete;
	Event<Weapon&> reloadAborted;
};

const Color ReloadBorder(1.0f, 1.0f, 1.0f, 1.0f);
const Color ReloadFill(0.0f, 0.0f, 1.0f, 1.0f);
// AbortStart and AbortFill differ in green and alpha only, so green alone tells how far the in
// phase has run: 1 at its start, 0 at its end.
const Color AbortStart(1.0f, 1.0f, 0.0f, 1.0f);
const Color AbortBorder(1.0f, 0.0f, 0.0f, 1.0f);
const Color AbortFill(1.0f, 0.0f, 0.0f, 0.5f);
const Color CompleteStart(0.0f, 1.0f, 0.0f, 1.0f);

class ReloadingWidgetTest : public ::testing::Test
{
protected:
	ReloadingWidgetTest()
	{
		weapon = &hero.AddComponent<Weapon>();
		host.weapon = weapon;
		// Inactive while the components are added and the fields filled in. On an active object
		// the widget looks for its host as soon as it is added, as the test without a host shows,
		// which would be before the bar and colours are set.
		widgetObject.SetActive(false);
		widget = &widgetObject.AddComponent<ReloadingWidget>();
		RadialBarRenderer& bar = widgetObject.AddComponent<RadialBarRenderer>();
		// The order matters: Border() and Fill() pick these discs by index 0 and 1.
		bar.fgRenderers = {&SceneObject::Create("Border", &widgetObject).AddComponent<Disc>(),
		                   &SceneObject::Create("Fill", &widgetObject).AddComponent<Disc>()};
		bar.bgRenderers = {&SceneObject::Create("Background", &widgetObject).AddComponent<Disc>()};
		widget->barRenderer = &bar;
		widget->reloadingBorderColor = ReloadBorder;
		widget->reloadingFillColor = ReloadFill;
		widget->abortFillStartColor = AbortStart;
		widget->abortBorderColor = AbortBorder;
		widget->abortFillColor = AbortFill;
		widget->abortAnimationInTime = 0.2f;
		widget->abortAnimationOutTime = 0.4f;
		widget->completeFillStartColor = CompleteStart;
		widget->completeBorderColor = CompleteStart;
		widget->completeFillColor = CompleteStart;
		widget->completeAnimationInTime = 0.2f;
		widget->completeAnimationOutTime = 0.2f;
		widgetObject.SetActive(true);
		// Makes the last frame's time 0.05 s, which a blink started by an event uses up at once.
		app.Step(0.05);
	}

	Disc& Border() const { return *widget->barRenderer->fgRenderers[0]; }
	Disc& Fill() const { return *widget->barRenderer->fgRenderers[1]; }
	bool Shown() const { return Border().Object().ActiveSelf(); }

	// Declared first, so the app exists before the scene objects below are created; host and
	// widgetObject in turn need hero before them.
	platform::core::HeadlessApp app;
	SceneObject& hero = SceneObject::Create("Hero");
	FakeWeaponHost& host = hero.AddComponent<FakeWeaponHost>();
	Weapon* weapon = nullptr;
	SceneObject& widgetObject = SceneObject::Create("ReloadingWidget", &hero);
	ReloadingWidget* widget = nullptr;
};

TEST_F(ReloadingWidgetTest, AnAbortShowsAFullBarInTheAbortColoursThenFadesAndHides)
{
	EXPECT_FALSE(Shown()) << "hidden while the weapon is not reloading";
	host.reloadStart.Raise(*weapon);
	EXPECT_TRUE(Shown());
	EXPECT_EQ(Border().Color(), ReloadBorder);
	EXPECT_EQ(Fill().ColorOuter(), ReloadFill);
	EXPECT_FLOAT_EQ(Fill().AngleEnd(), 0.0f);
	host.reloadUpdate.Raise(*weapon, 0.4f);
	EXPECT_FLOAT_EQ(Fill().AngleEnd(), 0.4f * 360.0f);

	host.reloadAborted.Raise(*weapon);
	EXPECT_FLOAT_EQ(Fill().AngleEnd(), 360.0f) << "an abort shows a full bar";
	EXPECT_EQ(Border().Color(), AbortBorder);
	// The blink runs at once with the last frame's time (0.05 s of 0.2 s), then once a frame.
	EXPECT_NEAR(Fill().ColorOuter().g, 0.75f, 1e-4f);
	app.Step(0.1);
	EXPECT_NEAR(Fill().ColorOuter().g, 0.25f, 1e-4f);
	// 0.25 s overruns the 0.2 s in phase. The colour stops at the abort fill and the extra 0.05 s
	// is not carried over, so the out phase starts from zero with the next step.
	app.Step(0.1);
	EXPECT_EQ(Fill().ColorOuter(), AbortFill);
	app.Step(0.1); // a quarter of the out phase
	EXPECT_NEAR(Border().Color().a, 0.75f, 1e-4f);
	EXPECT_NEAR(Fill().ColorOuter().a, 0.375f, 1e-4f);
	EXPECT_TRUE(Shown());
	// Only 0.3 s of the out phase is left, so 0.5 s runs past its end.
	app.StepFor(0.5);
	EXPECT_FLOAT_EQ(Border().Color().a, 0.0f);
	EXPECT_FLOAT_EQ(Fill().ColorOuter().a, 0.0f);
	EXPECT_FALSE(Shown());
	EXPECT_FALSE(widget->IsBlinking());
}

TEST_F(ReloadingWidgetTest, AReloadDuringACompletionBlinkRestartsInTheReloadingColours)
{
	host.reloadStart.Raise(*weapon);
	host.reloadUpdate.Raise(*weapon, 1.0f);
	host.reloadComplete.Raise(*weapon);
	app.Step(0.1);
	EXPECT_TRUE(widget->IsBlinking());
	EXPECT_EQ(Border().Color(), CompleteStart);

	host.reloadStart.Raise(*weapon);
	EXPECT_FALSE(widget->IsBlinking());
	EXPECT_FLOAT_EQ(Fill().AngleEnd(), 0.0f);
	// Longer than the whole completion blink of 0.2 s + 0.2 s, so a leftover of it would have
	// hidden the bar or changed its colours by now.
	app.StepFor(1.0);
	EXPECT_TRUE(Shown()) << "the cancelled blink hides nothing";
	EXPECT_EQ(Border().Color(), ReloadBorder);
	EXPECT_EQ(Fill().ColorOuter(), ReloadFill);
}

TEST_F(ReloadingWidgetTest, WithoutAnInPhaseTheFadeStartsFromTheReloadingFill)
{
	widget->abortAnimationInTime = 0.0f;
	host.reloadStart.Raise(*weapon);
	host.reloadAborted.Raise(*weapon);
	app.Step(0.1); // 0.15 s of the 0.4 s out phase (it ran at once with the last frame's 0.05 s)
	// 0.15 / 0.4 = 0.375 is gone, so blue falls from 1 to 0.625. Red staying at 0 rules out a fade
	// towards the abort colours as well.
	EXPECT_NEAR(Fill().ColorOuter().b, 0.625f, 1e-4f) << "faded from the reloading fill, not the abort colours";
	EXPECT_NEAR(Fill().ColorOuter().r, 0.0f, 1e-4f);
}

TEST(ReloadingWidgetHostTest, AWidgetWithoutAWeaponHostAsserts)
{
	platform::core::HeadlessApp app;
	SceneObject& lone = SceneObject::Create("Lone");
	// Must be in place before the widget is added, since the message is logged during
	// AddComponent.
	const platform::core::LogCapture log;
	lone.AddComponent<ReloadingWidget>();
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Assert, "Missing component of type 'UnitWeaponController'!"));
}

} // namespace
} // namespace Zarnok
