#include "shell/InputScript.h"

#include "platform/input/InputSystem.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace Zarnok
