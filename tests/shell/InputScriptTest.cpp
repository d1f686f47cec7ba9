#include "shell/core/InputScript.h"

#include "platform/input/InputSystem.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace Zarnok
{
namespace
{

using platform::input::Key;

TEST(InputScript, ReadsTimedKeyStepsAndSkipsCommentsAndBlankLines)
{
	const InputScript script =
		InputScript::Parse("# walk in\r\n\n0.5 w down\n  \n0.5 leftArrow down\r\n2 w up\n2 space down\n");
	const std::vector<InputScript::Step>& steps = script.Steps();
	ASSERT_EQ(steps.size(), 4u);
	EXPECT_EQ(steps[0].Seconds, 0.5);
	EXPECT_EQ(steps[0].Key, Key::W);
	EXPECT_TRUE(steps[0].Down);
	EXPECT_EQ(steps[1].Key, Key::LeftArrow);
	EXPECT_EQ(steps[2].Seconds, 2.0);
	EXPECT_FALSE(steps[2].Down);
	EXPECT_EQ(steps[3].Key, Key::Space);
	EXPECT_FALSE(script.Finished());
	EXPECT_TRUE(InputScript::Parse("# nothing to press\n").Finished());
}

TEST(InputScript, ABadLineIsRefusedWithItsNumberAndWhy)
{
	const std::vector<std::pair<std::string, std::string>> cases = {
		{"1 w", "line 1: needs"},
		{"1 w down now", "line 1: needs"},
		{"# fine\nsoon w down", "line 2: \"soon\" is no number"},
		{"1.5s w down", "\"1.5s\" is no number"},
		{"-1 w down", "\"-1\" is no number"},
		{"inf w down", "\"inf\" is no number"},
		{"nan w down", "\"nan\" is no number"},
		{"1 W down", "\"W\" names no key"},
		{"1 jump down", "\"jump\" names no key"},
		{"1 w pressed", "\"pressed\" is neither down nor up"},
		{"2 w down\n1 w up", "line 2: goes back in time"},
		{"1 click", "line 1: needs"},
		{"1 click Play now", "line 1: needs"},
		{"scene", "line 1: needs \"scene <name>\""},
		{"scene Meta Gameplay", "line 1: needs \"scene <name>\""},
		{"scene Meta\n2 click Play\n1 click Deploy", "line 3: goes back in time"},
	};
	for (const auto& [text, expected] : cases)
	{
		try
		{
			(void)InputScript::Parse(text);
			ADD_FAILURE() << "accepted: " << text;
		}
		catch (const std::invalid_argument& error)
		{
			EXPECT_NE(std::string(error.what()).find(expected), std::string::npos) << error.what();
		}
	}
	EXPECT_THROW((void)InputScript::Load("/nonexistent/zarnok/walk.txt"), std::invalid_argument);
}

TEST(InputScript, StepsReachTheInputSystemOnceEachWhenTheirTimeHasCome)
{
	platform::input::InputSystem input;
	InputScript script = InputScript::Parse("0.5 w down\n0.5 d down\n1.5 w up\n");

	script.QueueDue(0.4, input);
	input.Update(0.4);
	EXPECT_FALSE(input.GetKey(Key::W));

	script.QueueDue(0.5, input);
	input.Update(0.5);
	EXPECT_TRUE(input.GetKeyDown(Key::W));
	EXPECT_TRUE(input.GetKey(Key::D));

	// A step is queued once: held keys stay held, the down edge does not come again.
	script.QueueDue(1.0, input);
	input.Update(1.0);
	EXPECT_TRUE(input.GetKey(Key::W));
	EXPECT_FALSE(input.GetKeyDown(Key::W));
	EXPECT_FALSE(script.Finished());

	script.QueueDue(3.0, input);
	input.Update(3.0);
	EXPECT_FALSE(input.GetKey(Key::W));
	EXPECT_TRUE(input.GetKey(Key::D));
	EXPECT_TRUE(script.Finished());
}

TEST(InputScript, SceneLinesStartSectionsAndClicksNameTheirObject)
{
	const InputScript script =
		InputScript::Parse("0.5 w down\nscene Meta\n1 click Play\n1.5 click Menu/Deploy\nscene Gameplay\n0 e down\n");
	const std::vector<InputScript::Step>& steps = script.Steps();
	ASSERT_EQ(steps.size(), 4u);
	EXPECT_EQ(steps[0].Section, 0);
	EXPECT_EQ(steps[0].Scene, InputScript::RaidScene);
	EXPECT_TRUE(steps[0].Click.empty());
	EXPECT_EQ(steps[1].Section, 1);
	EXPECT_EQ(steps[1].Scene, "Meta");
	EXPECT_EQ(steps[1].Click, "Play");
	EXPECT_EQ(steps[2].Seconds, 1.5);
	EXPECT_EQ(steps[2].Click, "Menu/Deploy");
	EXPECT_EQ(steps[3].Section, 2);
	EXPECT_EQ(steps[3].Scene, "Gameplay");
	EXPECT_EQ(steps[3].Key, Key::E);
	EXPECT_EQ(steps[3].Seconds, 0.0) << "a section's seconds start again from 0";
}

/// A replay over a stand-in for the running game: which scenes are loaded and where clickable objects are.
class InputScriptReplay : public ::testing::Test
{
protected:
	void Play(double gameSeconds)
	{
		script.Play(
			gameSeconds, [this](std::string_view scene) { return loaded.contains(std::string(scene)); }, input,
			[this](std::string_view object) -> std::optional<platform::math::Vector2>
			{
				const auto found = objects.find(std::string(object));
				return found != objects.end() ? std::optional(found->second) : std::nullopt;
			});
		input.Update(gameSeconds);
	}
	/// The mouse went down and up at `at` in the last frame.
	bool Clicked(platform::math::Vector2 at) const
	{
		const platform::input::PointerState& mouse = input.Mouse();
		return mouse.pressedThisFrame && mouse.releasedThisFrame && mouse.position.x == at.x &&
		       mouse.position.y == at.y;
	}
	bool MouseUsed() const { return input.Mouse().pressedThisFrame || input.Mouse().releasedThisFrame; }

	InputScript script = InputScript::Parse("scene Meta\n1 click Play\n1 d down\nscene Gameplay\n2 w down\n");
	platform::input::InputSystem input;
	std::set<std::string> loaded;
	std::map<std::string, platform::math::Vector2> objects;
};

TEST_F(InputScriptReplay, ASectionsClockStartsWhenItsSceneIsLoaded)
{
	Play(10.0);
	Play(20.0);
	EXPECT_FALSE(MouseUsed()) << "no Meta scene yet";
	loaded.insert("Meta");
	objects["Play"] = {300.0f, 200.0f};
	Play(30.0);
	Play(30.9);
	EXPECT_FALSE(MouseUsed()) << "1 s after the load, not before";
	Play(31.0);
	EXPECT_TRUE(Clicked({300.0f, 200.0f}));
	EXPECT_TRUE(input.GetKey(Key::D));

	// The raid scene's section starts when that scene is loaded after the Meta section is done.
	loaded.insert("Gameplay");
	Play(32.0);
	Play(33.9);
	EXPECT_FALSE(input.GetKey(Key::W));
	Play(34.0);
	EXPECT_TRUE(input.GetKey(Key::W));
	EXPECT_TRUE(script.Finished());
}

TEST_F(InputScriptReplay, AClickAndTheStepsAfterItWaitForItsObject)
{
	loaded.insert("Meta");
	loaded.insert("Gameplay");
	Play(0.0);
	Play(5.0);
	EXPECT_FALSE(MouseUsed());
	EXPECT_FALSE(input.GetKey(Key::D)) << "the key after the click waits with it";
	EXPECT_FALSE(input.GetKey(Key::W)) << "the next section waits too";

	objects["Play"] = {10.0f, 20.0f};
	Play(6.0);
	EXPECT_TRUE(Clicked({10.0f, 20.0f}));
	EXPECT_TRUE(input.GetKey(Key::D));
	EXPECT_FALSE(input.GetKey(Key::W)) << "the raid section's clock starts now";
	Play(8.0);
	EXPECT_TRUE(input.GetKey(Key::W));
	EXPECT_TRUE(script.Finished());
}

} // namespace
} // namespace Zarnok
