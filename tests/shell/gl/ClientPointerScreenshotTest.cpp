// The client on its shipped data and embedded room, drawn by the OpenGL renderer and driven as a person drives it:
// SDL mouse, key and text events through the window's event queue. A player past the tutorial clicks the main
// menu's raid button and sees the matchmaking screen; opens the profile and renames the hero by typing.
#include "platform/core/Application.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/JsonSceneSource.h"
#include "platform/core/Preferences.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "shared_logic/engine/core/SharedLogicCommand.h"
#include "shared_logic/modules/UserIdentityModule.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "shell/core/SceneController.h"
#include "shell/scenes/AppManager.h"
#include "shell/startup/AppInitializer.h"
#include "tests/fixtures/render/GlWindowFixture.h"
#include "tests/fixtures/shell/ClientGlTest.h"
#include "ui/framework/ZarnokGui.h"
#include "ui/meta/FlowController.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

using DependencyInjectionCore::ContainerHolder;
using platform::math::Color32;
using platform::math::Rect;

// Each gesture helper queues an SDL event and then steps the app, so the client handles one event
// before the next is sent. The checks read either the client's own objects, found through the
// container, or the picture in shot, which needs at least one frame after
// EnterMainMenuPastTheTutorial.
class ClientPointerScreenshotTest : public Fixture::ClientGlTest
{
protected:
	ClientPointerScreenshotTest() : Fixture::ClientGlTest("zarnok pointer test", "zarnok-pointer") {}

	void SetUp() override
	{
		Fixture::ClientGlTest::SetUp();
		// A skip or fatal failure in the base SetUp returns only from that call, so this override
		// has to check for it before it touches input and window.
		if (IsSkipped() || HasFatalFailure())
		{
			return;
		}
		// The window's own event queue feeds the input system, as in the running client.
		input->SetEventPump([this] { window->PollEvents(*input); });
	}

	static Zarnok::UI::ZarnokGui& Gui() { return *ContainerHolder::Container().Resolve<Zarnok::UI::ZarnokGui>(); }
	static Zarnok::UI::FlowController& Flow()
	{
		return *ContainerHolder::Container().Resolve<Zarnok::UI::FlowController>();
	}

	/// A new player plays the tutorial first: past it, back on the main menu, with the screen read after the UI.
	void EnterMainMenuPastTheTutorial()
	{
		platform::core::SceneManager::LoadSceneAsync(0, platform::core::LoadSceneMode::Single);
		// The switcher can still be null in the first frames of start-up, so it is tested before
		// it is used; the later wait can leave that test out. The wait gives up after 3000 frames.
		ASSERT_TRUE(app->StepUntil(
			[] { return Switcher() != nullptr && Switcher()->IsInBattle() && !Switcher()->IsLoading(); }, 3000))
			<< "a new player's tutorial raid";
		SharedLogicCommand::UserIdentityModule::SetTutorialPassed_Gameplay();
		Switcher()->GoToMeta();
		ASSERT_TRUE(app->StepUntil([] { return !Switcher()->IsLoading() && !Switcher()->IsInBattle(); }, 600));
		app->StepFor(1.0); // past the screens' fade-in
		ASSERT_NE(Flow().Current(), nullptr);
		ASSERT_EQ(Flow().Current()->Name(), "ToMainMenu");
		// Registered here and not in SetUp: the UI exists by now, so this reader runs after it and
		// the picture includes it. Nothing is captured until the next frame is drawn, so shot
		// stays null until then.
		system->AddOverlayRenderer([this](platform::render::ScriptableRenderContext&)
		                           { shot = Fixture::ReadScreen(*system); });
	}

	/// The pixel rectangle of a screen's child (rows from the bottom, as the shot); path "" is the screen itself.
	static Rect RectOf(std::string_view screen, const char* path)
	{
		const platform::core::Component* root = Gui().Find(screen);
		const platform::core::Transform* child = root == nullptr ? nullptr
		                                         : *path == '\0' ? &root->GetTransform()
		                                                         : root->GetTransform().Find(path);
		// A missing screen and a missing child both end here. The function returns a value, so it
		// cannot use ASSERT; the exception makes gtest fail the test and names the path.
		if (child == nullptr)
		{
			throw std::logic_error("no " + std::string(path) + " in " + std::string(screen));
		}
		return platform::ui::RectTransformUtility::PixelRect(*platform::ui::RectOf(child->Object()));
	}

	// SDL_PushEvent copies the event into the queue and returns 1 only when it was added: 0 means
	// an event filter dropped it, a negative value an error.
	static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
	/// A left click at the centre of rect, pressed and released in two frames, with the mouse moved there first.
	void ClickCentreOf(const Rect& rect)
	{
		const int x = static_cast<int>(rect.x + rect.width / 2);
		// Were Height 720, a rect with y 100 and height 40 would have its centre at row 120 from
		// the bottom, which is SDL row 720 - 1 - 120 = 599.
		const int y = Height - 1 - static_cast<int>(rect.y + rect.height / 2); // SDL rows run downwards
		SDL_Event motion{};
		motion.type = SDL_MOUSEMOTION;
		motion.motion.x = x;
		motion.motion.y = y;
		Push(motion);
		app->Step();
		for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP})
		{
			SDL_Event button{};
			button.type = type;
			button.button.button = SDL_BUTTON_LEFT;
			button.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
			button.button.clicks = 1;
			button.button.x = x;
			button.button.y = y;
			Push(button);
			app->Step();
		}
	}
	// Sends the text as SDL text input, without key events. SDL's buffer holds 32 bytes with the
	// terminator, so a longer text is cut short.
	void Type(const char* text)
	{
		SDL_Event typed{};
		typed.type = SDL_TEXTINPUT;
		SDL_strlcpy(typed.text.text, text, sizeof(typed.text.text));
		Push(typed);
		app->Step();
	}
	// Only the scancode is filled in and the keycode stays 0, so the press is recognised only by
	// code that reads scancodes.
	void PressKey(SDL_Scancode key)
	{
		for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP})
		{
			SDL_Event event{};
			event.type = type;
			event.key.keysym.scancode = key;
			event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
			Push(event);
			app->Step();
		}
	}

	void Keep(const char* name) const
	{
		// Does nothing when the variable is unset or empty, or when no frame has been captured
		// yet.
		if (const char* keep = std::getenv("ZARNOK_KEEP_SCREENSHOTS"); keep != nullptr && *keep != '\0' && shot)
		{
			const std::vector<std::uint8_t> bytes = shot->EncodeToPNG();
			std::filesystem::create_directories(keep);
			// The temporary stream closes at the end of the statement, which flushes the file; a
			// picture of the same name is overwritten.
			std::ofstream(std::filesystem::path(keep) / name, std::ios::binary)
				.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
		}
	}
	// across and up are fractions of rect from its left and bottom edges: with x 100 and width
	// 200, across 0.1 reads column 120. shot must not be null.
	Color32 PixelIn(const Rect& rect, float across, float up) const
	{
		return shot->GetPixel(static_cast<int>(rect.x + rect.width * across),
		                      static_cast<int>(rect.y + rect.height * up));
	}

	// The latest frame's picture, replaced on every draw.
	std::shared_ptr<platform::render::Texture2D> shot;
};

TEST_F(ClientPointerScreenshotTest, ClickingTheMainMenusRaidButtonOpensTheMatchmakingScreen)
{
	EnterMainMenuPastTheTutorial();
	const Rect play = RectOf("MainMenuScreen", "Play");
	ClickCentreOf(play);
	app->StepFor(0.6);
	ASSERT_NE(shot, nullptr);
	Keep("zarnok-clicked-raid.png");
	EXPECT_EQ(Flow().Current()->Name(), "ToMatchMaking");
	const platform::core::Component* matchmaking = Gui().Find("MatchmakingScreen");
	ASSERT_NE(matchmaking, nullptr);
	EXPECT_TRUE(matchmaking->Object().ActiveInHierarchy());
	EXPECT_FALSE(Gui().Find("MainMenuScreen")->Object().ActiveInHierarchy()) << "the main menu made way";
	const Color32 deploy = PixelIn(RectOf("MatchmakingScreen", "Deploy"), 0.1f, 0.2f);
	// Orange has far more red than blue: a pixel with red 230 and blue 30 passes, as 230 > 110,
	// while grey or white fails.
	EXPECT_GT(deploy.r, deploy.b + 80) << "the orange deploy button is drawn";
	const Color32 description = PixelIn(RectOf("MatchmakingScreen", "Content/Description"), 0.5f, 0.5f);
	// Compares with a second spot, so a screen filled with orange would not pass. Red 230 and blue
	// 30 against 40 and 50 differ by 190 + 20 = 210.
	EXPECT_GT(std::abs(deploy.r - description.r) + std::abs(deploy.b - description.b), 80)
		<< "the description panel is not the button";
}

TEST_F(ClientPointerScreenshotTest, TypingANicknameIntoTheProfileRenamesThePlayer)
{
	EnterMainMenuPastTheTutorial();
	const auto identity = ContainerHolder::Container().Resolve<TavrikLib::SharedLogic::Modules::UserIdentityModule>();
	ASSERT_NE(identity, nullptr);
	const std::string before = identity->NickName().value_or("");
	ASSERT_EQ(before.size(), 10u) << "a new player's default name";

	ClickCentreOf(RectOf("UserRankWidget", "Nickname"));
	app->StepFor(0.6);
	ASSERT_EQ(Flow().Current()->Name(), "ToUserProfile") << "the rank widget opens the profile";
	const platform::core::Component* profile = Gui().Find("UserProfileScreen");
	ASSERT_NE(profile, nullptr);
	auto* field = profile->GetTransform().Find("Panel/Field")->Object().GetComponent<platform::ui::InputField>();
	ASSERT_NE(field, nullptr);
	ClickCentreOf(RectOf("UserProfileScreen", "Panel/Field"));
	ASSERT_TRUE(field->IsFocused()) << "clicking the field starts editing";
	EXPECT_TRUE(input->IsTextInputActive());
	// The added text goes Roo, Rooq, Roo, Rook, which covers appending to the old name and
	// deleting one character.
	Type("Roo");
	Type("q");
	PressKey(SDL_SCANCODE_BACKSPACE);
	Type("k");
	EXPECT_EQ(field->Text(), before + "Rook");
	PressKey(SDL_SCANCODE_RETURN);
	EXPECT_FALSE(field->IsFocused()) << "Enter ends editing";
	EXPECT_FALSE(input->IsTextInputActive());
	EXPECT_EQ(identity->NickName(), before) << "nothing is sent before accepting";
	// These frames also refresh shot, so the picture shows the field after editing has ended.
	app->StepFor(0.3);
	ASSERT_NE(shot, nullptr);
	Keep("zarnok-typed-nickname.png");
	// The typed name is drawn: light glyph pixels in the field's left half, over its dark ground.
	const Rect fieldRect = RectOf("UserProfileScreen", "Panel/Field");
	int light = 0;
	for (int x = static_cast<int>(fieldRect.x); x < static_cast<int>(fieldRect.x + fieldRect.width / 2); ++x)
	{
		// One row at mid-height is enough, as it crosses the letters' strokes; a pixel counts only
		// when all three channels exceed 170.
		const Color32 pixel = shot->GetPixel(x, static_cast<int>(fieldRect.y + fieldRect.height / 2));
		light += pixel.r > 170 && pixel.g > 170 && pixel.b > 170 ? 1 : 0;
	}
	EXPECT_GT(light, 10) << "the nickname's glyphs";

	ClickCentreOf(RectOf("UserProfileScreen", "Panel/Accept"));
	// No extra wait: the rename has to take effect within the three frames that the click steps.
	EXPECT_EQ(identity->NickName(), before + "Rook") << "accepting sends the rename";
}

} // namespace
