/*
 * Exercises the rate window from the manager's decision to show it through to the answer stored in
 * the profile. Extractions and the run flags are set first, then a new meta scene with a manager
 * is created and one frame lets it decide. The tests press buttons by invoking their click events
 * and read the result from the statistics module, the recorded launcher calls and the window's own
 * views. The run flags and the launcher are static in the manager, so the fixture sets them on
 * entry and restores them on exit, and tables of cases reset them between rows.
 */
#include "platform/core/SceneObject.h"
#include "platform/services/LinkOpener.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "shared_logic/engine/core/SharedLogicCommand.h"
#include "shared_logic/modules/GameStatisticModule.h"
#include "shell/app_services/SessionFlags.h"
#include "tests/fixtures/ui/ProfileWorld.h"
#include "tests/ui/framework/GuiTestSupport.h"
#include "ui/meta/FlowController.h"
#include "ui/meta/NewButton.h"
#include "ui/meta/rateus/RateUsManager.h"
#include "ui/meta/rateus/RateUsRatingButton.h"
#include "ui/meta/rateus/RateUsTypes.h"
#include "ui/meta/rateus/RateUsWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Zarnok::UI::testing
{
namespace
{

namespace M = TavrikLib::SharedLogic::Modules;

constexpr const char* StoreLink = "https://www.zarnok.game/rate/";

/// A new player's profile, the shipped rate window template, a flow controller and a recording browser launcher.
/// Each test starts a fresh run (both run flags clear).
class RateUsTest : public GuiFixture
{
protected:
	RateUsTest()
	{
		RegisterRateUsTypes();
		std::filesystem::copy_file(SourceRoot() / "data" / "Screens" / "RateUsWindow.json",
		                           scratch.Path() / "Screens" / "RateUsWindow.json");
		DependencyInjectionCore::ContainerHolder::SetContainer(std::make_unique<DependencyInjectionCore::Container>());
		auto& container = DependencyInjectionCore::ContainerHolder::Container();
		container.IgnoreResolveErrors = true;
		// A non-owning pointer: the empty owner means that neither the container nor the flow
		// controller can delete gui.
		const std::shared_ptr<IGui> guiService(std::shared_ptr<IGui>{}, static_cast<IGui*>(gui));
		world.Register(container, guiService);
		flow = &platform::core::SceneObject::CreatePersistent("FlowController").AddComponent<FlowController>();
		flow->SetServices(guiService, nullptr, nullptr);
		container.RegisterInstance<FlowController>(platform::core::Handle<FlowController>(flow));
		RateUsManager::SetProcessSpawner(&spawner);
		RateUsManager::ExtractedThisSession = false;
		RateUsManager::NotShowThisSession = false;
	}
	~RateUsTest() override
	{
		// The manager holds the launcher's address in static state, while spawner is a member that
		// dies with this fixture. Clearing it here keeps the next test from reaching a destroyed
		// object.
		RateUsManager::SetProcessSpawner(nullptr);
		RateUsManager::ExtractedThisSession = false;
		RateUsManager::NotShowThisSession = false;
		DependencyInjectionCore::ContainerHolder::SetContainer(std::make_unique<DependencyInjectionCore::Container>());
	}

	/// Loads the meta scene's manager (as the shipped scene configures it) and runs its start.
	void EnterMetaScene()
	{
		// The previous scene goes first, so that one manager at most is alive and a window that
		// appears comes from the new one.
		if (metaScene != nullptr)
		{
			platform::core::EngineObject::DestroyNow(*metaScene);
		}
		metaScene = &platform::core::SceneObject::Create("MetaScene");
		// The link is set before the step below, which runs the manager's start.
		metaScene->AddComponent<RateUsManager>()._GooglePlayLink = StoreLink;
		app.Step();
	}
	/// Extractions counted in the profile, as raids would have recorded them.
	static void Extract(int times)
	{
		for (int raid = 0; raid < times; ++raid)
		{
			SharedLogicCommand::GameStatisticModule::AddExtraction();
		}
	}
	/// The window while it is shown; null otherwise.
	RateUsWindow* Shown() const
	{
		// A window that was never created gives null from the cast, and one that exists but is
		// hidden fails the active check, so both cases read as not shown.
		auto* window = dynamic_cast<RateUsWindow*>(gui->Find("RateUsWindow"));
		return window != nullptr && window->Object().ActiveInHierarchy() ? window : nullptr;
	}
	// Brings the profile to the threshold of two extractions and enters the scene. It throws
	// instead of asserting because gtest's fatal assertions need a function returning void, and
	// this one returns a reference. The window must not have been shown already in this run, or
	// the manager stays silent and this throws.
	RateUsWindow& OpenWindow()
	{
		Extract(2);
		// Set through SessionFlags, while the fixture clears it through RateUsManager; the window
		// appears because both names reach the same flag.
		Zarnok::SessionFlags::ExtractedThisSession = true; // as the raid's statistics set it
		EnterMetaScene();
		if (Shown() == nullptr)
		{
			throw std::runtime_error("the rate window did not show");
		}
		return *Shown();
	}
	/// A click on the star's own button.
	static void ClickStar(RateUsWindow& window, int stars)
	{
		// Stars count from 1 and the buttons from 0, so star 3 is button 2. Zero is not a valid
		// star; callers with no choice to make skip this call.
		window._StarsButtons[stars - 1]->_Button->OnClick().Invoke();
	}
	static bool IsLit(const RateUsWindow& window, int star)
	{
		const RateUsRatingButton& button = *window._StarsButtons[star - 1];
		// Exact equality: a star whose colour is still between off and on counts as unlit.
		return button._Image->GetColor() == button._OnColor;
	}
	/// A new player's statistics and a new run.
	void NewRun()
	{
		world.Module<M::GameStatisticModule>().State = M::GameStatisticModuleState{};
		RateUsManager::ExtractedThisSession = false;
		RateUsManager::NotShowThisSession = false;
	}
	int32_t Rating() { return world.Module<M::GameStatisticModule>().AppRating(); }
	void Frames(int count)
	{
		for (int frame = 0; frame < count; ++frame)
		{
			app.Step();
		}
	}

	platform::tween::TweenSystem tweens;
	ProfileWorld world;
	platform::services::RecordingProcessSpawner spawner;
	FlowController* flow = nullptr;
	platform::core::SceneObject* metaScene = nullptr;
};

TEST_F(RateUsTest, TheWindowShowsOnlyAfterAnExtractionOfThisRunWithEnoughInTotalAndNoAnswerYet)
{
	struct Case
	{
		const char* name;
		int extractions;
		bool extractedThisRun;
		int storedRating; // -1: never answered
		bool shows;
	};
	// The first rows meet the conditions, and each later row breaks just one: too few extractions,
	// none in this run, or an answer already stored. Seven extractions with the run flag clear
	// still show nothing.
	const Case cases[] = {
		{"two extractions, the last in this run", 2, true, -1, true},
		{"more than the threshold", 5, true, -1, true},
		{"one extraction only", 1, true, -1, false},
		{"no extraction in this run", 7, false, -1, false},
		{"refused before", 3, true, 0, false},
		{"rated before", 3, true, 3, false},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		NewRun();
		RateUsManager::ExtractedThisSession = c.extractedThisRun;
		Extract(c.extractions);
		// A refusal is stored as rating 0 and has its own command; -1 calls neither command and
		// leaves the profile unanswered.
		if (c.storedRating == 0)
		{
			SharedLogicCommand::GameStatisticModule::RefuseRateApp();
		}
		else if (c.storedRating > 0)
		{
			SharedLogicCommand::GameStatisticModule::SetAppRated(c.storedRating);
		}
		EnterMetaScene();
		EXPECT_EQ(Shown() != nullptr, c.shows);
		if (Shown() != nullptr)
		{
			EXPECT_EQ(gui->TopOverlay(), Shown()) << "on the overlay layer";
		}
		// Showing the window is what sets this flag, so a row that shows nothing must leave it
		// clear.
		EXPECT_EQ(RateUsManager::NotShowThisSession, c.shows);
		// Hides whatever this row opened and lets a frame pass, so that the next row cannot
		// mistake it for its own window.
		flow->Hide("RateUsWindow", true);
		app.Step();
	}
}

TEST_F(RateUsTest, OnceShownItDoesNotReturnInTheSameRunWhateverTheAnswer)
{
	RateUsWindow& window = OpenWindow();
	window._RateLaterButton->Press();
	EXPECT_EQ(Shown(), nullptr) << "later hides the window";
	EXPECT_EQ(Rating(), -1) << "later records nothing";

	// The profile still has two extractions, no rating and the run flag set, so only
	// NotShowThisSession holds the window back. Clearing that one flag below is enough to bring it
	// back.
	EnterMetaScene();
	EXPECT_EQ(Shown(), nullptr) << "back in the meta scene after another raid of the run";
	RateUsManager::NotShowThisSession = false;
	EnterMetaScene();
	EXPECT_NE(Shown(), nullptr) << "a later run asks again";
}

TEST_F(RateUsTest, EachButtonRecordsItsAnswer)
{
	struct Case
	{
		const char* name;
		int stars; // 0: none chosen
		const char* button;
		int32_t recorded;
		bool opensStore;
		bool staysOpen;
	};
	// Choosing a star records nothing by itself: closing after four stars leaves -1, and refusing
	// after five stores 0. The store opens for 4 and 5 but not for 3, and rating leaves the window
	// open where refusing and closing hide it.
	const Case cases[] = {
		{"five stars", 5, "rate", 5, true, true},
		{"four stars reach the store threshold", 4, "rate", 4, true, true},
		{"three stars", 3, "rate", 3, false, true},
		{"one star", 1, "rate", 1, false, true},
		{"rate before any star", 0, "rate", -1, false, true},
		{"refuse", 0, "refuse", 0, false, false},
		{"refuse after a star", 5, "refuse", 0, false, false},
		{"close", 4, "close", -1, false, false},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		NewRun();
		flow->Hide("RateUsWindow", true);
		app.Step();
		// The recorder keeps the launches of earlier rows, so each row compares with the count it
		// started from.
		const size_t opened = spawner.Spawned().size();
		RateUsWindow& window = OpenWindow();
		if (c.stars > 0)
		{
			ClickStar(window, c.stars);
		}
		const std::string button = c.button;
		NewButton& pressed = button == "rate"     ? *window._RateButton
		                     : button == "refuse" ? *window._RefuseButton
		                                          : *window._CloseButton;
		// The rate button accepts input only once a star is chosen; refuse and close do from the
		// start. The click event is then invoked directly, so the row without a star also tests
		// that the handler itself records nothing.
		EXPECT_EQ(pressed.IsInteractable(), c.stars > 0 || button != "rate");
		pressed.OnClick().Invoke();
		EXPECT_EQ(Rating(), c.recorded);
		// Fatal on purpose: back() below is undefined on an empty list.
		ASSERT_EQ(spawner.Spawned().size(), opened + (c.opensStore ? 1 : 0));
		if (c.opensStore)
		{
			EXPECT_EQ(spawner.Spawned().back(), (std::vector<std::string>{"xdg-open", StoreLink}));
		}
		EXPECT_EQ(Shown() != nullptr, c.staysOpen);
		if (c.staysOpen)
		{
			// Half a second at 60 frames per second, for the change from the question to the
			// thank-you view to finish.
			Frames(30);
			EXPECT_EQ(window._TY4FeedbackState->Object().ActiveSelf(), c.stars > 0) << "the thank-you view";
			EXPECT_EQ(window._RateState->Object().ActiveSelf(), c.stars == 0);
		}
	}
}

TEST_F(RateUsTest, StarsLightOneAfterAnotherAndANewChoiceRestarts)
{
	RateUsWindow& window = OpenWindow();
	// With this delay star n lights (n - 1) * 0.5 seconds after the click. The checks fall between
	// those moments: 20 frames are 0.33 s (star 1), 50 are 0.83 s (star 2) and 80 are 1.33 s (star
	// 3).
	window._DelayPerStar = 0.5f;
	EXPECT_FALSE(window._RatedButtonsGroup->Object().ActiveSelf()) << "the rate button waits for a star";
	ClickStar(window, 3);
	EXPECT_EQ(window.SelectedRating(), 3);
	Frames(20); // a third of a second: the first star is lit, the second waits for its turn
	EXPECT_TRUE(IsLit(window, 1));
	EXPECT_FALSE(IsLit(window, 2));
	EXPECT_TRUE(window._RatedButtonsGroup->Object().ActiveSelf()) << "the rated buttons faded in";
	EXPECT_FALSE(window._NotRatedButtonsGroup->Object().ActiveSelf());
	Frames(30);
	EXPECT_TRUE(IsLit(window, 2));
	EXPECT_FALSE(IsLit(window, 3));
	Frames(30);
	EXPECT_TRUE(IsLit(window, 3));
	EXPECT_FALSE(IsLit(window, 4));

	// Two choices without a frame between them: the last one wins. The 120 frames last two
	// seconds, longer than the earlier sequences would need to light stars 2 and 3, so a sequence
	// that was not cancelled would be noticed.
	ClickStar(window, 2);
	ClickStar(window, 1);
	Frames(120);
	EXPECT_EQ(window.SelectedRating(), 1);
	EXPECT_TRUE(IsLit(window, 1));
	for (int star = 2; star <= 5; ++star)
	{
		EXPECT_FALSE(IsLit(window, star)) << "star " << star << " after choosing one star";
		EXPECT_FLOAT_EQ(window._StarsButtons[star - 1]->_ImageTransform->LocalScale().x, 1.0f);
	}
	EXPECT_FLOAT_EQ(window._StarsButtons[0]->_ImageTransform->LocalScale().x, window._StarsButtons[0]->_OnScale);
}

TEST_F(RateUsTest, TheHintShowsAfterItsDelayUntilAStarIsChosen)
{
	RateUsWindow& window = OpenWindow();
	const float delay = window._HintShowDelay;
	// Keeps the first wait below positive and well above zero.
	ASSERT_GT(delay, 0.5f);
	EXPECT_FALSE(window._HintObject->ActiveSelf());
	// The checks lie a quarter second either side of the delay; for a delay of 3 seconds they are
	// at 2.75 and 3.25. That margin absorbs the frame already spent opening the window.
	app.StepFor(delay - 0.25);
	EXPECT_FALSE(window._HintObject->ActiveSelf());
	app.StepFor(0.5);
	EXPECT_TRUE(window._HintObject->ActiveSelf()) << "after the delay";
	ClickStar(window, 2);
	EXPECT_FALSE(window._HintObject->ActiveSelf());
	// Twice the delay, so a timer that kept running or was started again by the click would have
	// shown the hint.
	app.StepFor(delay * 2);
	EXPECT_FALSE(window._HintObject->ActiveSelf()) << "stays hidden once a star is chosen";
}

} // namespace
} // namespace Zarnok::UI::testing
