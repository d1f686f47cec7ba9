/*
 * Checks that the squat widget shows one of two state objects according to whether the local hero
 * squats. The widget listens to the reference to the locally controlled unit and, while there is a
 * hero, to that hero's movement. The tests change the order of spawning, enabling, despawning and
 * teardown, and compare handler counts with a baseline taken before the widget is made.
 */
#include "ui/match/overlays/SquatWidget.h"

#include "match/world/PlayersManager.h"
#include "match/world/Unit.h"
#include "match/world/UnitMovementController.h"
#include "platform/core/SceneObject.h"
#include "tests/ui/match/overlays/HudRaid.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace OverlaysTest
{
namespace
{

using Zarnok::UI::SquatWidget;

class SquatWidgetTest : public HudRaid
{
protected:
	/// The widget on an object of its own, enabled, with both state objects active so that a refresh shows.
	void MakeWidget()
	{
		// Both objects are made first because the callback below stores them in the widget.
		squatting = &MakeObject("Squatting");
		standing = &MakeObject("Standing");
		widget = &AddActive<SquatWidget>("Squat",
		                                 [this](SquatWidget& made)
		                                 {
											 made.squattingState = squatting;
											 made.standState = standing;
										 });
	}
	void SetEnabled(bool enabled) { widget->Object().SetActive(enabled); }

	/// Squats and stands up again, checking the two state objects after each change.
	void ExpectTogglesFollowTheHero()
	{
		// Starts from a standing hero and leaves it standing, so that every step is a real change
		// and the helper can be run again.
		for (const bool squat : {true, false, true, false})
		{
			Movement().SetSquatting(squat);
			EXPECT_EQ(squatting->ActiveSelf(), squat) << "squat " << squat;
			EXPECT_EQ(standing->ActiveSelf(), !squat) << "squat " << squat;
		}
	}

	std::size_t ReferenceHandlers()
	{
		auto& reference = Players().LocalControlledUnitReference();
		return reference.onAssigned.Count() + reference.onUnassigned.Count();
	}

	SquatWidget* widget = nullptr;
	platform::core::SceneObject* squatting = nullptr;
	platform::core::SceneObject* standing = nullptr;
};

TEST_F(SquatWidgetTest, AHeroThatSpawnsAfterTheWidgetIsEnabledIsPickedUpWithItsSquatState)
{
	MakeWidget();
	EXPECT_EQ(widget->Hero(), nullptr);
	ASSERT_TRUE(SpawnHero());
	EXPECT_EQ(widget->Hero(), &Hero());
	// Nothing has called SetSquatting yet and both objects began active, so an inactive one proves
	// that the widget refreshed itself when the hero was assigned.
	EXPECT_FALSE(squatting->ActiveSelf()) << "shown at once: the hero stands";
	EXPECT_TRUE(standing->ActiveSelf());
	ExpectTogglesFollowTheHero();
}

TEST_F(SquatWidgetTest, SquattingTogglesTheStatesEachTimeAlsoAfterDisableAndEnableWithOneHandler)
{
	ASSERT_TRUE(SpawnHero());
	const std::size_t heroHandlers = Movement().OnSquattingChanged.Count();
	const std::size_t referenceHandlers = ReferenceHandlers();
	MakeWidget();
	EXPECT_EQ(widget->Hero(), &Hero()) << "the hero held when enabled";
	// Repeated rounds reveal handlers that pile up. If disabling left one behind, the next round
	// would count two above the baseline instead of one.
	for (int round = 0; round < 3; ++round)
	{
		EXPECT_EQ(Movement().OnSquattingChanged.Count(), heroHandlers + 1) << "round " << round;
		EXPECT_EQ(ReferenceHandlers(), referenceHandlers + 2) << "round " << round;
		ExpectTogglesFollowTheHero();
		SetEnabled(false);
		EXPECT_EQ(Movement().OnSquattingChanged.Count(), heroHandlers) << "round " << round;
		EXPECT_EQ(ReferenceHandlers(), referenceHandlers) << "round " << round;
		// The hero squats and stands up again while the widget is disabled, so the next round
		// starts from standing as ExpectTogglesFollowTheHero needs.
		Movement().SetSquatting(true);
		EXPECT_FALSE(squatting->ActiveSelf()) << "a disabled widget does not follow";
		Movement().SetSquatting(false);
		SetEnabled(true);
	}
}

TEST_F(SquatWidgetTest, DisablingAfterTheHeroDespawnedLeavesNothingSubscribed)
{
	ASSERT_TRUE(SpawnHero());
	const std::size_t referenceHandlers = ReferenceHandlers();
	MakeWidget();
	DespawnHero();
	EXPECT_EQ(widget->Hero(), nullptr);
	SetEnabled(false);
	// Only the reference is counted here, because the hero whose movement the widget followed has
	// despawned.
	EXPECT_EQ(ReferenceHandlers(), referenceHandlers);
}

TEST_F(SquatWidgetTest, DisablingAfterTheRaidWasTornDownLeavesNothingSubscribed)
{
	ASSERT_TRUE(SpawnHero());
	const std::size_t heroHandlers = Movement().OnSquattingChanged.Count();
	const std::size_t referenceHandlers = ReferenceHandlers();
	MakeWidget();
	// Unlike a despawn, this clears the reference while the hero's movement can still be counted.
	// The widget must drop its movement handler at that moment, and disabling later must not
	// change that count again.
	Players().Deinitialize();
	EXPECT_EQ(widget->Hero(), nullptr) << "the reference was cleared";
	EXPECT_EQ(Movement().OnSquattingChanged.Count(), heroHandlers);
	SetEnabled(false);
	EXPECT_EQ(ReferenceHandlers(), referenceHandlers);
	EXPECT_EQ(Movement().OnSquattingChanged.Count(), heroHandlers);
}

} // namespace
} // namespace OverlaysTest
