/*
 * Renders the profile screen with a name being typed and checks the panel, field, nickname and
 * accept button by their pixels. Flat colours are sampled near the edges, and texts are recognised
 * by how many pixels differ from their background.
 */
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "tests/fixtures/ui/MetaScreenshotTest.h"
#include "ui/meta/profile/ProfileTypes.h"
#include "ui/meta/profile/UserProfileScreen.h"

#include <gtest/gtest.h>

namespace Zarnok::UI
{
namespace
{

using platform::math::Color32;
using platform::math::Rect;

constexpr Color32 Panel{0x12, 0x1A, 0x24, 255};
constexpr Color32 Field{0x0E, 0x14, 0x1C, 255};
constexpr Color32 Accept{0x2F, 0x9E, 0x5B, 255};

class UserProfileScreenshotTest : public testing::MetaScreenshotTest
{
protected:
	void SetUp() override
	{
		RegisterProfileTypes();
		testing::MetaScreenshotTest::SetUp();
	}
};

TEST_F(UserProfileScreenshotTest, TheNicknameFieldShowsTheTypedName)
{
	// Without a rendered scene there is nothing to open or sample.
	if (IsSkipped())
	{
		return;
	}
	flow->GoToUserProfile();
	auto* screen = dynamic_cast<UserProfileScreen*>(gui->Find("UserProfileScreen"));
	ASSERT_NE(screen, nullptr);
	// The field has to be active before it is given text. The typed digits change the name, which
	// is what enables accept further down.
	screen->nicknameInputField->ActivateInputField();
	screen->nicknameInputField->ProcessTextInput("42");
	// Lets the screen settle over 60 frames before the picture is judged.
	for (int frame = 0; frame < 60; ++frame)
	{
		app->Step();
	}
	ASSERT_NE(shot, nullptr);
	KeepShot("zarnok-user-profile.png");

	const Rect panel = RectOf(*screen, "Panel");
	// Allows two pixels either side of the middle for rounding.
	EXPECT_NEAR(panel.Center().x, Width / 2.0f, 2.0f);
	Fixture::ExpectColor(At(panel, 0.03f, 0.5f), Panel, "the panel");
	const Rect field = RectOf(*screen->nicknameInputField);
	// Sampled close to the right edge, clear of the nickname text.
	Fixture::ExpectColor(At(field, 0.98f, 0.5f), Field, "the field");
	EXPECT_GT(PixelsUnlike(RectOf(*screen->nicknameText), Field), 150) << "the typed nickname";
	EXPECT_TRUE(screen->acceptButton->Interactable());
	Fixture::ExpectColor(At(RectOf(*screen->acceptButton), 0.05f, 0.5f), Accept, "the accept button");
	EXPECT_GT(PixelsUnlike(RectOf(*screen->acceptButton), Accept), 80) << "its label";
}

} // namespace
} // namespace Zarnok::UI
