/*
 * Follows the placeholder advert through its run: it moves from a start marker to an end marker,
 * changes colour, turns, and closes itself after five seconds. The fixture opens it from the main
 * menu, which gives the back action a state to return to. A counter on the static close event
 * tells an advert that ended by itself from one hidden earlier. Time passes only through the app's
 * steps, so the tests can stop just before and just after the end.
 */
#include "platform/core/SceneObject.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Image.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "tests/fixtures/ui/ProfileWorld.h"
#include "tests/ui/framework/GuiTestSupport.h"
#include "ui/meta/NavigationButtons.h"
#include "ui/meta/Transition.h"
#include "ui/meta/shops/FakeAdsOverlay.h"
#include "ui/meta/shops/ShopTypes.h"

#include <gtest/gtest.h>

namespace Zarnok::UI::testing
{
namespace
{

/// The placeholder advert from its shipped template, opened from the main menu through the flow controller.
class FakeAdsOverlayTest : public GuiFixture
{
protected:
	FakeAdsOverlayTest()
	{
		RegisterShopTypes();
		std::filesystem::copy_file(SourceRoot() / "data" / "Screens" / "FakeAdsOverlay.json",
		                           scratch.Path() / "Screens" / "FakeAdsOverlay.json");
		// Going to the main menu shows these screens too, so plain test templates stand in for
		// them.
		for (const char* menu : {"MainMenuScreen", "CurrencyOverlay", "UserRankWidget"})
		{
			WriteTemplate(menu, "TestScreen");
		}
		DependencyInjectionCore::ContainerHolder::SetContainer(std::make_unique<DependencyInjectionCore::Container>());
		DependencyInjectionCore::ContainerHolder::Container().IgnoreResolveErrors = true;
		flow = &platform::core::SceneObject::CreatePersistent("FlowController").AddComponent<FlowController>();
		flow->SetServices(std::shared_ptr<IGui>(std::shared_ptr<IGui>{}, static_cast<IGui*>(gui)), nullptr, nullptr);
		// Subscribed before the advert opens, so that no close is missed.
		CloseButton::OnClose().Add(closes);
		flow->GoToMainMenu();
		flow->GoToFakeAdsOverlay();
	}
	~FakeAdsOverlayTest() override
	{
		// The event is static and the handler captures this fixture, so it must be removed before
		// the fixture is gone. Keeping the handler as a member gives Add and Remove the same one.
		CloseButton::OnClose().Remove(closes);
		DependencyInjectionCore::ContainerHolder::SetContainer(std::make_unique<DependencyInjectionCore::Container>());
	}

	// Call this only while the advert is open; the result of the search is dereferenced without a
	// check.
	FakeAdsOverlay& Overlay() const { return *dynamic_cast<FakeAdsOverlay*>(gui->Find("FakeAdsOverlay")); }
	float TargetX() const { return Overlay().target->GetTransform().LocalPosition().x; }
	std::string State() const { return std::string(flow->Current()->Name()); }
	bool IsOpen() const { return gui->Find("FakeAdsOverlay") != nullptr; }

	platform::tween::TweenSystem tweens;
	FlowController* flow = nullptr;
	int closeCount = 0;
	Event<>::Handler closes = Event<>::Handler::FromCallable([this] { ++closeCount; });
};

TEST_F(FakeAdsOverlayTest, TheAdvertRunsFiveSecondsAcrossTheScreenThenClosesItself)
{
	ASSERT_EQ(State(), "ToFakeAdsOverlay");
	const float start = Overlay().startPos->GetTransform().LocalPosition().x;
	const float end = Overlay().endPos->GetTransform().LocalPosition().x;
	ASSERT_LT(start, end);
	EXPECT_FLOAT_EQ(TargetX(), start);

	// Half of the five seconds, where the image must be strictly between the two markers.
	app.StepFor(2.5);
	EXPECT_GT(TargetX(), start);
	EXPECT_LT(TargetX(), end);
	EXPECT_NE(Overlay().target->GetColor(), platform::math::Color(1.0f, 0.92156863f, 0.015686275f, 1.0f))
		<< "the colour runs through the gradient";
	EXPECT_NE(Overlay().target->GetTransform().LocalRotation(), platform::math::Quaternion::Identity())
		<< "turning";
	EXPECT_EQ(closeCount, 0);

	// Now at 4.9 seconds: at an even speed 2% of the way is left, within the 5% allowed. The next
	// step reaches 5.1 seconds, just past the end.
	app.StepFor(2.4);
	EXPECT_NEAR(TargetX(), end, 0.05f * (end - start)) << "nearly there";
	EXPECT_EQ(closeCount, 0);
	app.StepFor(0.2);
	EXPECT_EQ(closeCount, 1) << "closed as a close button does";
	EXPECT_FALSE(IsOpen()) << "the back action closes the advert";
}

TEST_F(FakeAdsOverlayTest, AnAdvertHiddenEarlyStopsWithoutClosingAnything)
{
	app.StepFor(1.0);
	// Read before going back, since the overlay cannot be found afterwards.
	const float movedTo = TargetX();
	flow->GoBack();
	ASSERT_FALSE(IsOpen());
	// Seven seconds after opening, well past the normal end, so a run still active would have
	// raised the close event.
	app.StepFor(6.0);
	EXPECT_EQ(closeCount, 0) << "no close after the advert is gone";

	flow->GoToFakeAdsOverlay();
	ASSERT_TRUE(IsOpen());
	EXPECT_FLOAT_EQ(TargetX(), Overlay().startPos->GetTransform().LocalPosition().x) << "shown again, from the start";
	// Also proves that the first run had really moved the image before it was hidden.
	EXPECT_LT(TargetX(), movedTo);
}

} // namespace
} // namespace Zarnok::UI::testing
