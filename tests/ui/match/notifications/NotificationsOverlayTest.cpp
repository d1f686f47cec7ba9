/*
 * Checks how the notifications overlay queues, fades and drops error messages. SetUp loads the
 * overlay from the data folder and hangs it on a canvas; the tests then post messages, let time
 * pass with Seconds and compare what Shown returns. Messages are limited to three at a time and
 * live for four seconds, and their widgets are reused, so a pointer or text reference kept from an
 * earlier message may later belong to a newer one.
 */
#include "platform/core/HeadlessApp.h"
#include "platform/core/Instantiate.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/UiTypes.h"
#include "ui/framework/FrameworkDocumentTypes.h"
#include "ui/framework/widgets/NotificationWidgetBase.h"
#include "ui/match/notifications/GameplayNotificationsOverlay.h"
#include "ui/match/notifications/NotificationsComponentTypes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace NotificationsTest
{
namespace
{

using namespace Zarnok::UI;

// Without ZARNOK_SOURCE_DIR the path is relative, so the tests must then be started from the
// folder that contains data.
std::filesystem::path DataFolder()
{
	const char* source = std::getenv("ZARNOK_SOURCE_DIR");
	return std::filesystem::path(source != nullptr ? source : ".") / "data";
}

/// The shipped notifications overlay on a canvas of its own, frames of 0.05 s.
class NotificationsOverlayTest : public testing::Test
{
protected:
	NotificationsOverlayTest()
	{
		platform::ui::RegisterUiComponentTypes();
		RegisterFrameworkTypes();
		RegisterNotificationsComponentTypes();
	}
	~NotificationsOverlayTest() override { platform::core::Resources::SetRoot(previousRoot); }

	void SetUp() override
	{
		previousRoot = platform::core::Resources::Root();
		platform::core::Resources::SetRoot(DataFolder());
		const auto document =
			platform::core::Resources::Load<platform::core::ObjectTemplate>("Screens/GameplayNotificationsOverlay");
		ASSERT_NE(document, nullptr);
		platform::ui::Canvas& canvas = platform::ui::CreateCanvas("Canvas", 0);
		platform::core::SceneObject& root =
			platform::core::Instantiate(*document, platform::ui::RectOf(canvas.Object()), false);
		overlay = root.GetComponent<GameplayNotificationsOverlay>();
		ASSERT_NE(overlay, nullptr);
		Seconds(0.05f);
	}

	void Seconds(float seconds)
	{
		// Adding 0.5 rounds to the nearest whole frame. The cast alone cuts off, so a quotient
		// that falls just below 58 for 2.9 s would lose a frame.
		for (int frame = 0; frame < static_cast<int>(seconds / 0.05f + 0.5f); ++frame)
		{
			app.Step(0.05);
		}
	}
	/// The texts on screen, oldest first, and their order in the column.
	std::vector<std::string> Shown() const
	{
		std::vector<std::string> texts;
		int sibling = 0;
		for (const auto& message : overlay->Messages())
		{
			// These checks run inside the helper, so a comparison of the texts also proves that
			// the messages are active and fill the column from index 0 without a gap.
			EXPECT_TRUE(message->Object().ActiveInHierarchy());
			EXPECT_EQ(message->GetTransform().SiblingIndex(), sibling++);
			texts.push_back(message->Object().GetComponentInChildren<platform::ui::Text>()->GetText());
		}
		return texts;
	}

	// Declared before the UI and tween systems, so it is constructed before them and destroyed
	// after them.
	platform::core::HeadlessApp app;
	std::optional<platform::ui::UISystem> ui{std::in_place};
	std::optional<platform::tween::TweenSystem> tweens{std::in_place};
	std::filesystem::path previousRoot;
	GameplayNotificationsOverlay* overlay = nullptr;
};

TEST_F(NotificationsOverlayTest, AFourthErrorRemovesTheOldestAtOnceAndShowsTheNewOneLast)
{
	overlay->ShowErrorMessage("one");
	overlay->ShowErrorMessage("two");
	overlay->ShowErrorMessage("three");
	EXPECT_EQ(Shown(), (std::vector<std::string>{"one", "two", "three"}));
	NotificationWidgetBase* oldest = overlay->Messages().front().Get();
	overlay->ShowErrorMessage("<b>four</b>");
	// No frame has run since the first message, so the limit is applied during the call itself.
	// The tags remain part of the message's text.
	EXPECT_EQ(Shown(), (std::vector<std::string>{"two", "three", "<b>four</b>"}));
	// The oldest went back to the pool and was handed out again for the new one, below the others.
	EXPECT_EQ(overlay->Messages().back().Get(), oldest);
	overlay->ShowErrorMessage("five");
	EXPECT_EQ(Shown(), (std::vector<std::string>{"three", "<b>four</b>", "five"}));
}

TEST_F(NotificationsOverlayTest, EachMessageFadesInStaysAndLeavesFourSecondsAfterItAppeared)
{
	overlay->ShowErrorMessage("first");
	platform::ui::Text& first = *overlay->Messages().front()->Object().GetComponentInChildren<platform::ui::Text>();
	EXPECT_EQ(first.Alpha(), 0.0f);
	Seconds(0.5f);
	EXPECT_EQ(first.Alpha(), 1.0f);
	Seconds(0.5f);
	// Posted 1 s after the first, so the two lifetimes end 1 s apart and each must run on its own
	// clock.
	overlay->ShowErrorMessage("second");
	EXPECT_EQ(Shown(), (std::vector<std::string>{"first", "second"}));
	Seconds(2.9f); // 3.9 s after the first
	EXPECT_EQ(Shown(), (std::vector<std::string>{"first", "second"}));
	EXPECT_LT(first.Alpha(), 0.5f);
	// Brings the first message to 4.1 s, past its end, and the second to 3.1 s. The last second
	// takes the second one to 4.1 s as well.
	Seconds(0.2f);
	EXPECT_EQ(Shown(), (std::vector<std::string>{"second"}));
	Seconds(1.0f);
	EXPECT_TRUE(Shown().empty());
}

} // namespace
} // namespace NotificationsTest
