/*
 * Shows notifications through a NotificationGui that lets one at a time onto the pop-up canvas and
 * keeps the others as inactive objects. Closing the shown one activates the next of its class;
 * when that class has none left, a waiting class gets its turn. The pop-up background follows
 * along, with a target of 1 while something shows and 0 after the last close. The tests step no
 * frames, so these changes have to happen within the Show and Close calls themselves.
 */
#include "ui/framework/NotificationGui.h"

#include "GuiTestSupport.h"
#include "platform/core/LogCapture.h"
#include "ui/framework/CanvasGroupFader.h"

#include <gtest/gtest.h>

namespace Zarnok::UI
{
namespace
{

using platform::core::Handle;
using platform::core::SceneObject;
using testing::GuiFixture;
using testing::OtherScreen;
using testing::TestScreen;

/// A class without a template.
class NeverShipped final : public platform::core::Component
{
};

// Adds a notification queue to the fixture's manager, whose canvases and background the
// notifications use.
class NotificationGuiTest : public GuiFixture
{
protected:
	// The base fixture has already built gui, and the member below is made before this body runs,
	// so both ends exist when they are joined.
	NotificationGuiTest() { notifications.SetGui(gui); }

	NotificationGui& notifications = SceneObject::Create("Notifications").AddComponent<NotificationGui>();
};

TEST_F(NotificationGuiTest, NotificationsOfOneClassShowOneAfterAnotherOnThePopUpCanvas)
{
	TestScreen* first = notifications.Show<TestScreen>();
	TestScreen* second = notifications.Show<TestScreen>();
	TestScreen* third = notifications.Show<TestScreen>();
	ASSERT_NE(first, nullptr);
	EXPECT_TRUE(first->Object().ActiveSelf());
	EXPECT_FALSE(second->Object().ActiveSelf());
	EXPECT_FALSE(third->Object().ActiveSelf());
	EXPECT_EQ(CanvasOf(*first), "popup");
	EXPECT_TRUE(gui->PopUpBackgroundInstance().Object().ActiveSelf());
	// Read as the target, not the current alpha, since the fade itself would need frames to run.
	EXPECT_EQ(gui->PopUpBackgroundInstance().TargetAlpha(), 1.0f);
	// The waiting ones come first, in the order they were asked for, and the one being shown
	// stands last.
	EXPECT_EQ(notifications.GetQueued<TestScreen>(), (std::vector<TestScreen*>{second, third, first}));

	notifications.Close(*first);
	EXPECT_TRUE(second->Object().ActiveSelf());
	notifications.Close(*second);
	EXPECT_TRUE(third->Object().ActiveSelf());
	notifications.Close(*third);
	EXPECT_TRUE(notifications.GetQueued<TestScreen>().empty());
	EXPECT_EQ(gui->PopUpBackgroundInstance().TargetAlpha(), 0.0f) << "the last one closed: the background fades out";
}

TEST_F(NotificationGuiTest, AnotherClassWaitsUntilTheFirstClassRunsOut)
{
	TestScreen* a = notifications.Show<TestScreen>();
	OtherScreen* b = notifications.Show<OtherScreen>();
	ASSERT_NE(b, nullptr);
	EXPECT_FALSE(b->Object().ActiveSelf()) << "one at a time";
	// The last TestScreen closes, so the same call activates the waiting OtherScreen and turns the
	// background's target back to 1.
	notifications.Close(*a);
	EXPECT_TRUE(b->Object().ActiveSelf());
	EXPECT_EQ(gui->PopUpBackgroundInstance().TargetAlpha(), 1.0f) << "faded in again for B";
	EXPECT_TRUE(notifications.GetQueued<TestScreen>().empty()) << "A's queue is gone";
}

TEST_F(NotificationGuiTest, ClosingAWaitingNotificationDestroysItAndTakesItOutOfTheQueue)
{
	TestScreen* shown = notifications.Show<TestScreen>();
	TestScreen* waiting = notifications.Show<TestScreen>();
	TestScreen* last = notifications.Show<TestScreen>();
	// Taken before the close, because the waiting pointer must not be used once its object is
	// destroyed.
	const Handle<SceneObject> waitingObject = &waiting->Object();
	notifications.Close(*waiting);
	EXPECT_FALSE(waitingObject.IsAlive());
	EXPECT_TRUE(shown->Object().ActiveSelf()) << "the shown one stays";
	// The list keeps its shape without the closed one: the remaining waiter, then the shown one.
	EXPECT_EQ(notifications.GetQueued<TestScreen>(), (std::vector<TestScreen*>{last, shown}));
	notifications.Close(*shown);
	EXPECT_TRUE(last->Object().ActiveSelf()) << "the closed one is skipped, never shown";

	EXPECT_TRUE(notifications.GetQueued<OtherScreen>().empty()) << "a class that never queued";
	platform::core::LogCapture log;
	notifications.Close(*last);
	gui->Show<TestScreen>(); // the manager goes on working
	EXPECT_EQ(log.Count(platform::core::LogLevel::Error), 0u);
}

TEST_F(NotificationGuiTest, AMissingTemplateQueuesNothing)
{
	platform::core::LogCapture log;
	// The template is looked up by class name. When none is found the call gives null, and neither
	// the queue nor the background is touched.
	EXPECT_EQ(notifications.Show<NeverShipped>(), nullptr);
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Error, "Cannot find screen NeverShipped"));
	EXPECT_TRUE(notifications.GetQueued<NeverShipped>().empty());
	EXPECT_FALSE(gui->PopUpBackgroundInstance().TargetAlpha() > 0.0f);
}

} // namespace
} // namespace Zarnok::UI
