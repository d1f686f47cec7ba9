/*
 * Exercises nickname editing on the profile screen, from typed text through the accept button to
 * the stored name. The fixture starts in the main menu, so that closing the profile has a state to
 * return to. Type feeds the input field through its own editing calls and leaves it focused, which
 * matters because accept and the background button behave differently during an edit.
 * World.Commands() shows whether a name was sent, and Nickname() reads what the profile keeps.
 */
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "shared_logic/modules/UserIdentityModule.h"
#include "tests/fixtures/ui/ProfileWorld.h"
#include "tests/ui/framework/GuiTestSupport.h"
#include "ui/meta/profile/ProfileTypes.h"
#include "ui/meta/profile/UserProfileScreen.h"

#include <gtest/gtest.h>

#include <string>

namespace Zarnok::UI::testing
{
namespace
{

namespace M = TavrikLib::SharedLogic::Modules;

/// The profile screen from its shipped template over a new player, opened through the flow controller.
class UserProfileScreenTest : public GuiFixture
{
protected:
	UserProfileScreenTest()
	{
		RegisterProfileTypes();
		std::filesystem::copy_file(SourceRoot() / "data" / "Screens" / "UserProfileScreen.json",
		                           scratch.Path() / "Screens" / "UserProfileScreen.json");
		for (const char* menu : {"MainMenuScreen", "CurrencyOverlay", "UserRankWidget"})
		{
			WriteTemplate(menu, "TestScreen");
		}
		DependencyInjectionCore::ContainerHolder::SetContainer(std::make_unique<DependencyInjectionCore::Container>());
		auto& container = DependencyInjectionCore::ContainerHolder::Container();
		container.IgnoreResolveErrors = true;
		world.Register(container, std::make_shared<RecordingGui>());
		flow = &platform::core::SceneObject::CreatePersistent("FlowController").AddComponent<FlowController>();
		flow->SetServices(std::shared_ptr<IGui>(std::shared_ptr<IGui>{}, static_cast<IGui*>(gui)), nullptr, nullptr);
		container.RegisterInstance<FlowController>(platform::core::Handle<FlowController>(flow));
		flow->GoToMainMenu();
	}
	~UserProfileScreenTest() override
	{
		DependencyInjectionCore::ContainerHolder::SetContainer(std::make_unique<DependencyInjectionCore::Container>());
	}

	// Uses EXPECT because gtest's ASSERT macros return without a value and so do not compile in a
	// function that returns a reference.
	UserProfileScreen& Open()
	{
		flow->GoToUserProfile();
		auto* screen = dynamic_cast<UserProfileScreen*>(gui->Find("UserProfileScreen"));
		EXPECT_NE(screen, nullptr);
		return *screen;
	}
	// Closing removes this screen from the GUI's lookup, so finding it is enough to call it open.
	bool IsOpen() const { return gui->Find("UserProfileScreen") != nullptr; }
	/// Clears the field and types text as the platform's text input does.
	static void Type(UserProfileScreen& screen, const std::string& text)
	{
		// Activation comes first so that the edits reach a focused field. Backspacing until the
		// text is empty means the result does not depend on the earlier content.
		platform::ui::InputField& field = *screen.nicknameInputField;
		field.ActivateInputField();
		while (!field.Text().empty())
		{
			field.ProcessBackspace();
		}
		field.ProcessTextInput(text);
	}
	static bool AcceptEnabled(const UserProfileScreen& screen) { return screen.acceptButton->Interactable(); }
	// A profile without a nickname reads as an empty string.
	std::string Nickname() { return world.Module<M::UserIdentityModule>().NickName().value_or(""); }
	// Count is the number of repeated units, not bytes: a four-byte emoji repeated 8 times gives
	// 32 bytes.
	static std::string Repeat(const std::string& unit, int count)
	{
		std::string text;
		for (int index = 0; index < count; ++index)
		{
			text += unit;
		}
		return text;
	}

	ProfileWorld world;
	FlowController* flow = nullptr;
};

TEST_F(UserProfileScreenTest, TheScreenShowsTheNicknameWithAcceptDisabled)
{
	const std::string current = Nickname();
	ASSERT_FALSE(current.empty());
	UserProfileScreen& screen = Open();
	EXPECT_EQ(screen.nicknameInputField->Text(), current);
	EXPECT_EQ(screen.nicknameText->GetText(), platform::ui::EscapeRichText(current)) << "shown literally";
	EXPECT_FALSE(AcceptEnabled(screen));
}

TEST_F(UserProfileScreenTest, AcceptIsUsableOnlyForANewNameOfOneToSixteenUnits)
{
	UserProfileScreen& screen = Open();
	const std::string current = Nickname();
	// Two limits meet here. Eight emoji take 16 UTF-16 units and 32 bytes and pass, while eleven
	// three-byte characters take just 11 units but 33 bytes and fail. The current name is refused
	// because it changes nothing.
	const struct
	{
		std::string typed;
		bool enabled;
	} cases[] = {
		{"", false},
		{"A", true},
		{Repeat("a", 16), true},
		{Repeat("a", 17), false},
		{current, false},
		{Repeat("\xF0\x9F\x98\x80", 8), true},   // 8 emoji are 16 UTF-16 units
		{Repeat("\xF0\x9F\x98\x80", 9), false},  // 18 units
		{Repeat("\xE5\x90\x8D", 11), false},     // 11 units, but more bytes than the profile keeps
		{"<b>Boss</b>", true},
	};
	// The cases share one open screen; accept is not pressed between them, so the stored name
	// stays the same throughout.
	for (const auto& entry : cases)
	{
		Type(screen, entry.typed);
		EXPECT_EQ(AcceptEnabled(screen), entry.enabled) << "'" << entry.typed << "'";
		EXPECT_EQ(screen.nicknameText->GetText(), platform::ui::EscapeRichText(entry.typed)) << "the field's text, tags shown literally";
	}
}

TEST_F(UserProfileScreenTest, AcceptingWhileEditingStoresTheNameAndTheBackgroundThenCloses)
{
	UserProfileScreen& screen = Open();
	const int32_t commands = world.Commands();
	Type(screen, "Stalker");
	ASSERT_TRUE(screen.nicknameInputField->IsFocused());
	screen.acceptButton->OnClick().Invoke();
	EXPECT_EQ(world.Commands(), commands + 1);
	EXPECT_EQ(Nickname(), "Stalker");
	// The typed text now equals the stored name, so there is nothing left to accept.
	EXPECT_FALSE(AcceptEnabled(screen));
	EXPECT_TRUE(IsOpen()) << "still editing";

	screen.backgroundButton->OnClick().Invoke();
	EXPECT_TRUE(IsOpen()) << "the background does nothing while the field is edited";
	// Enter ends the edit, after which the same background click closes the screen.
	screen.nicknameInputField->ProcessEnter();
	screen.backgroundButton->OnClick().Invoke();
	EXPECT_FALSE(IsOpen());
	EXPECT_EQ(std::string(flow->Current()->Name()), "ToMainMenu");

	// A fresh lookup, because the first screen was closed; the name must now come from the
	// profile.
	UserProfileScreen& again = Open();
	EXPECT_EQ(again.nicknameInputField->Text(), "Stalker");
	EXPECT_FALSE(AcceptEnabled(again));
}

TEST_F(UserProfileScreenTest, AcceptingNotWhileEditingClosesAndAnInvalidNameIsNeverSent)
{
	UserProfileScreen& screen = Open();
	Type(screen, "");
	// The end of an edit enables accept for any other text; accept checks the name again.
	screen.OnNicknameEditEnd("");
	// Confirms that the button is enabled with an empty field, so that the unchanged command count
	// below is due to the check inside accept.
	ASSERT_TRUE(AcceptEnabled(screen));
	const int32_t commands = world.Commands();
	screen.acceptButton->OnClick().Invoke();
	EXPECT_EQ(world.Commands(), commands) << "an empty name is not sent";
	EXPECT_FALSE(AcceptEnabled(screen));

	Type(screen, "Ghost");
	// Ends the edit before accepting, so one click both stores the name and closes the screen,
	// unlike the accept during an edit.
	screen.nicknameInputField->DeactivateInputField();
	screen.acceptButton->OnClick().Invoke();
	EXPECT_EQ(Nickname(), "Ghost");
	EXPECT_FALSE(IsOpen()) << "accepting with the keyboard closed also closes the screen";
}

} // namespace
} // namespace Zarnok::UI::testing
