/*
 * Checks the text script that replays timed key and mouse input, from parsing to its effect on the
 * input system. The parser tests look at the steps or the error text; the others queue due steps
 * into an InputSystem and call its Update before they look at the result. In the replay tests,
 * callbacks answer whether a scene is loaded and where an object is, and the tests change those
 * answers between frames. Time is passed in as a number, so nothing waits on a real clock.
 */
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
	// Seven lines with mixed line ends give four steps. Two of them share the time 0.5, which is
	// allowed: times may repeat but not go back.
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
		{"1 press", "line 1: needs \"<seconds> press <object> [<dx> <dy>]\""},
		{"1 press Stick 5", "line 1: needs \"<seconds> press"},
		{"1 press Stick 5 6 7", "line 1: needs \"<seconds> press"},
		{"1 press Stick up 6", "\"up\" is no offset in pixels"},
		{"1 press Stick 1x 6", "\"1x\" is no offset in pixels"},
		{"1 press Stick 5 inf", "\"inf\" is no offset in pixels"},
		{"1 press Stick\n2 move Stick", "line 2: needs \"<seconds> move <object> <dx> <dy>\""},
		{"1 press Stick\n2 move Stick 1 nan", "line 2: \"nan\" is no offset in pixels"},
		{"1 press Stick\n2 release now", "line 2: needs \"<seconds> release\""},
		{"soon release", "\"soon\" is no number"},
		{"1 release", "line 1: needs the left button held"},
		{"1 move Stick 1 2", "line 1: needs the left button held"},
		{"1 press A\n2 press B", "line 2: presses while the left button is held"},
		{"1 press A\n2 release\n3 release", "line 3: needs the left button held"},
	};
	for (const auto& [text, expected] : cases)
	{
		try
		{
			(void)InputScript::Parse(text);
			// ADD_FAILURE does not leave the test, so one wrongly accepted text does not hide the
			// cases after it.
			ADD_FAILURE() << "accepted: " << text;
		}
		catch (const std::invalid_argument& error)
		{
			EXPECT_NE(std::string(error.what()).find(expected), std::string::npos) << error.what();
		}
	}
	// A file that cannot be loaded gives the same exception type as a malformed line, so callers
	// need one handler for both.
	EXPECT_THROW((void)InputScript::Load("/nonexistent/zarnok/walk.txt"), std::invalid_argument);
}

TEST(InputScript, StepsReachTheInputSystemOnceEachWhenTheirTimeHasCome)
{
	platform::input::InputSystem input;
	InputScript script = InputScript::Parse("0.5 w down\n0.5 d down\n1.5 w up\n");

	script.QueueDue(0.4, input);
	input.Update(0.4);
	EXPECT_FALSE(input.GetKey(Key::W));

	// A step is due at its own time or later: both steps stamped 0.5 are queued now, though
	// neither was at 0.4.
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

	// The up step is stamped 1.5, but the first call after that time still queues it. D has no up
	// line and stays held even when the script is finished.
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
	// Lines before the first scene line form section 0, which belongs to RaidScene.
	EXPECT_EQ(steps[0].Section, 0);
	EXPECT_EQ(steps[0].Scene, InputScript::RaidScene);
	EXPECT_EQ(steps[0].Kind, InputScript::StepKind::Key);
	EXPECT_TRUE(steps[0].Object.empty());
	EXPECT_EQ(steps[1].Section, 1);
	EXPECT_EQ(steps[1].Scene, "Meta");
	EXPECT_EQ(steps[1].Kind, InputScript::StepKind::Click);
	EXPECT_EQ(steps[1].Object, "Play");
	EXPECT_EQ(steps[2].Seconds, 1.5);
	EXPECT_EQ(steps[2].Object, "Menu/Deploy");
	EXPECT_EQ(steps[3].Section, 2);
	EXPECT_EQ(steps[3].Scene, "Gameplay");
	EXPECT_EQ(steps[3].Key, Key::E);
	EXPECT_EQ(steps[3].Seconds, 0.0) << "a section's seconds start again from 0";
}

TEST(InputScript, ReadsPressesMovesAndReleasesWithTheirObjectsAndOffsets)
{
	const InputScript script =
		InputScript::Parse("1 press Hud/Stick\n1.5 move Hud/Stick 40 -12.5\n2 release\nscene Meta\n0 press Fire 3 4\n");
	const std::vector<InputScript::Step>& steps = script.Steps();
	ASSERT_EQ(steps.size(), 4u);
	EXPECT_EQ(steps[0].Kind, InputScript::StepKind::Press);
	EXPECT_EQ(steps[0].Object, "Hud/Stick");
	// A press without numbers has a zero offset, so it lands on the object's own position.
	EXPECT_EQ(steps[0].Offset.x, 0.0f);
	EXPECT_EQ(steps[0].Offset.y, 0.0f);
	EXPECT_EQ(steps[1].Kind, InputScript::StepKind::Move);
	EXPECT_EQ(steps[1].Seconds, 1.5);
	EXPECT_EQ(steps[1].Object, "Hud/Stick");
	EXPECT_EQ(steps[1].Offset.x, 40.0f);
	EXPECT_EQ(steps[1].Offset.y, -12.5f);
	EXPECT_EQ(steps[2].Kind, InputScript::StepKind::Release);
	// A release names no object because it lets go wherever the pointer is.
	EXPECT_TRUE(steps[2].Object.empty());
	EXPECT_EQ(steps[3].Kind, InputScript::StepKind::Press);
	EXPECT_EQ(steps[3].Section, 1);
	EXPECT_EQ(steps[3].Offset.x, 3.0f);
	EXPECT_EQ(steps[3].Offset.y, 4.0f);
}

/// A replay over a stand-in for the running game: which scenes are loaded and where clickable objects are.
class InputScriptReplay : public ::testing::Test
{
protected:
	// One frame: due steps are queued, then Update makes them visible. The other way round, a test
	// would see each step a frame late.
	void Play(double gameSeconds)
	{
		script.Play(
			gameSeconds, [this](std::string_view scene) { return loaded.contains(std::string(scene)); }, input,
			[this](std::string_view object) -> std::optional<platform::math::Vector2>
			{
				const auto found = objects.find(std::string(object));
				// An empty result means that the object is not there yet, and the step that needs
				// it waits.
				return found != objects.end() ? std::optional(found->second) : std::nullopt;
			});
		input.Update(gameSeconds);
	}
	/// The mouse went down and up at `at` in the last frame.
	bool Clicked(platform::math::Vector2 at) const
	{
		const platform::input::PointerState& mouse = input.Mouse();
		// A click presses and releases within one frame, so both edges must show in the same
		// state.
		return mouse.pressedThisFrame && mouse.releasedThisFrame && mouse.position.x == at.x &&
		       mouse.position.y == at.y;
	}
	/// The left button is held (or not) with the pointer at `at`.
	bool MouseHeldAt(bool held, platform::math::Vector2 at) const
	{
		const platform::input::PointerState& mouse = input.Mouse();
		return mouse.pressed == held && mouse.position.x == at.x && mouse.position.y == at.y;
	}
	// Only edges count, so a button that is merely still held is not reported as used.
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
	// This is the first frame to see Meta, so 30.0 is the section's zero and its steps at 1 s fall
	// due at 31.0.
	Play(30.0);
	Play(30.9);
	EXPECT_FALSE(MouseUsed()) << "1 s after the load, not before";
	Play(31.0);
	EXPECT_TRUE(Clicked({300.0f, 200.0f}));
	EXPECT_TRUE(input.GetKey(Key::D));

	// The raid scene's section starts when that scene is loaded after the Meta section is done.
	loaded.insert("Gameplay");
	// The second section's zero is 32.0, which puts its step at 2 s on 34.0.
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
	// The click has been due since 1.0, but "Play" has no position, and steps are never taken out
	// of order.
	Play(5.0);
	EXPECT_FALSE(MouseUsed());
	EXPECT_FALSE(input.GetKey(Key::D)) << "the key after the click waits with it";
	EXPECT_FALSE(input.GetKey(Key::W)) << "the next section waits too";

	objects["Play"] = {10.0f, 20.0f};
	Play(6.0);
	EXPECT_TRUE(Clicked({10.0f, 20.0f}));
	EXPECT_TRUE(input.GetKey(Key::D));
	EXPECT_FALSE(input.GetKey(Key::W)) << "the raid section's clock starts now";
	// The first section ended at 6.0, so the second one's step at 2 s falls due at 8.0.
	Play(8.0);
	EXPECT_TRUE(input.GetKey(Key::W));
	EXPECT_TRUE(script.Finished());
}

TEST_F(InputScriptReplay, APressHoldsTheButtonAtItsOffsetAMoveDragsItAndAReleaseLetsGoThere)
{
	script = InputScript::Parse("1 press Stick 10 -5\n2 move Stick 40 0\n2 move Fire 0 0\n3 release\n"
	                            "4 press Fire\n4 release\n");
	// The script has no scene line and so runs in RaidScene; loading "Gameplay" is what starts its
	// clock.
	loaded.insert("Gameplay");
	objects["Stick"] = {100.0f, 100.0f};
	Play(0.0);
	Play(1.0);
	EXPECT_TRUE(input.Mouse().pressedThisFrame);
	// The offset is added to the object's position: 100 + 10 and 100 - 5.
	EXPECT_TRUE(MouseHeldAt(true, {110.0f, 95.0f}));

	// The second move waits for its object, the button still held where the first one left it.
	Play(2.0);
	EXPECT_FALSE(MouseUsed());
	EXPECT_TRUE(MouseHeldAt(true, {140.0f, 100.0f}));
	Play(3.0);
	EXPECT_TRUE(MouseHeldAt(true, {140.0f, 100.0f}));

	objects["Fire"] = {500.0f, 60.0f};
	// By now the waiting move, stamped 2, and the release, stamped 3, are both due. They run in
	// one frame in script order, so the pointer reaches Fire before the button goes up.
	Play(3.5);
	EXPECT_TRUE(input.Mouse().releasedThisFrame);
	EXPECT_TRUE(MouseHeldAt(false, {500.0f, 60.0f})) << "released where the drag ended";

	// A press and a release in one frame: a tap at the object's centre.
	objects["Fire"] = {520.0f, 70.0f};
	// Fire has been moved since the drag; its position is asked for when the press falls due, so
	// the tap lands at the new place.
	Play(4.0);
	EXPECT_TRUE(Clicked({520.0f, 70.0f}));
	EXPECT_TRUE(script.Finished());
}

} // namespace
} // namespace Zarnok
