/*
 * Checks the shipped input map against what the code expects: its actions and interactions, how
 * key events turn into values and callbacks, and how loading fails. Key events are queued and take
 * effect at the next InputSystem update, which is given the time on a running clock, not the
 * length of a step, so a press lasts as long as the difference between two such times. The map is
 * read below the global resource root, which the last test redirects and the fixture puts back.
 */
#include "match/combat/control/UserControlls.h"

#include "platform/core/Resources.h"
#include "platform/input/InputActionAsset.h"
#include "platform/input/InputSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Zarnok
{
namespace
{

using platform::input::InputAction;
using platform::input::InputActionType;
using platform::input::InteractionKind;
using platform::input::Key;
using platform::input::KeyEvent;
using platform::input::PressBehavior;

class UserControllsTest : public ::testing::Test
{
protected:
	UserControllsTest() { platform::core::Resources::SetRoot(ZARNOK_TEST_DATA_DIR); }
	// Runs after a failed assertion too, so a root redirected by one test does not leak into the
	// next.
	~UserControllsTest() override { platform::core::Resources::SetRoot(ZARNOK_TEST_DATA_DIR); }

	void Press(Key key, bool down) { input.QueueEvent(KeyEvent{key, down}); }

	platform::input::InputSystem input;
};

TEST_F(UserControllsTest, TheShippedMapHoldsTheThirteenActionsInOrderWithTheirInteractions)
{
	const UserControlls controls;
	std::vector<std::string> names;
	for (const auto& action : controls.UnitControlls().Actions())
	{
		names.push_back(action->Name());
	}
	EXPECT_EQ(names, (std::vector<std::string>{"Move", "PressFire", "ReleaseFire", "TapFire", "Look", "PressLookAround",
	                                           "ReleaseLookAround", "Recharge", "Squat", "UseSupply", "Melee", "Map",
	                                           "TapMelee"}));
	EXPECT_EQ(controls.UnitControlls().Name(), "Unit Controlls");
	EXPECT_EQ(controls.Move.Type(), InputActionType::Value);
	EXPECT_EQ(controls.Look.Type(), InputActionType::Value);
	EXPECT_EQ(controls.Squat.Type(), InputActionType::Button);

	struct Expected
	{
		const InputAction& action;
		InteractionKind kind;
		PressBehavior behavior;
	};
	const Expected interactions[] = {
		{controls.PressFire, InteractionKind::Press, PressBehavior::PressOnly},
		{controls.ReleaseFire, InteractionKind::Press, PressBehavior::ReleaseOnly},
		{controls.TapFire, InteractionKind::Tap, PressBehavior::PressOnly},
		{controls.Map, InteractionKind::Press, PressBehavior::ReleaseOnly},
		{controls.TapMelee, InteractionKind::Tap, PressBehavior::PressOnly},
	};
	for (const Expected& e : interactions)
	{
		// Ends the test on a missing interaction, before the lines below would read from an empty
		// optional.
		ASSERT_TRUE(e.action.GetInteraction().has_value()) << e.action.Name();
		EXPECT_EQ(e.action.GetInteraction()->kind, e.kind) << e.action.Name();
		EXPECT_EQ(e.action.GetInteraction()->behavior, e.behavior) << e.action.Name();
	}
	// The key test builds on this limit: its press of 0.1 s is under it, the one of 0.4 s over it.
	EXPECT_FLOAT_EQ(controls.TapFire.GetInteraction()->duration, 0.2f);
	EXPECT_FALSE(controls.Recharge.GetInteraction().has_value());
}

TEST_F(UserControllsTest, KeysDriveMoveLookFireAndTheMapToggle)
{
	UserControlls controls;
	controls.UnitControlls().Enable();
	input.Update(0.0);

	Press(Key::W, true);
	Press(Key::D, true);
	Press(Key::LeftArrow, true);
	input.Update(0.1);
	// W and D together give (1, 1): the diagonal is not scaled down to length 1.
	EXPECT_FLOAT_EQ(controls.Move.ReadValue().x, 1.0f);
	EXPECT_FLOAT_EQ(controls.Move.ReadValue().y, 1.0f);
	EXPECT_FLOAT_EQ(controls.Look.ReadValue().x, -1.0f);
	EXPECT_FLOAT_EQ(controls.Look.ReadValue().y, 0.0f);

	int taps = 0;
	int maps = 0;
	// Kept in variables so the same handlers can be removed at the end; they refer to the two
	// counters, which go out of scope before controls does.
	auto onTap = platform::input::ActionCallbacks::Handler::FromCallable([&](const auto&) { ++taps; });
	auto onMap = platform::input::ActionCallbacks::Handler::FromCallable([&](const auto&) { ++maps; });
	controls.TapFire.Performed().Add(onTap);
	controls.Map.Performed().Add(onMap);

	Press(Key::Space, true);
	input.Update(0.2);
	EXPECT_TRUE(controls.PressFire.IsInProgress());
	Press(Key::Space, false);
	input.Update(0.3);
	EXPECT_EQ(taps, 1) << "a press of 0.1 s is a tap";

	Press(Key::M, true);
	input.Update(0.4);
	EXPECT_EQ(maps, 0) << "the map toggles on release";
	Press(Key::M, false);
	input.Update(0.5);
	EXPECT_EQ(maps, 1);

	Press(Key::Space, true);
	input.Update(0.6);
	Press(Key::Space, false);
	input.Update(1.0);
	EXPECT_EQ(taps, 1) << "a press of 0.4 s is no tap";
	controls.TapFire.Performed().Remove(onTap);
	controls.Map.Performed().Remove(onMap);
}

TEST_F(UserControllsTest, AnAssetWithoutOneOfTheActionsIsRefusedByName)
{
	const std::filesystem::path root = std::filesystem::path(::testing::TempDir()) / "user_controlls_missing";
	std::filesystem::create_directories(root / "Input");
	{
		std::ifstream shipped(std::filesystem::path(ZARNOK_TEST_DATA_DIR) / "Input" / "UserControlls.json");
		std::string text((std::istreambuf_iterator<char>(shipped)), std::istreambuf_iterator<char>());
		const std::size_t squat = text.find("{\"name\": \"Squat\"");
		ASSERT_NE(squat, std::string::npos);
		// Cuts from the brace up to and including the line break: with the match at 100 and the
		// break at 149, 50 characters go. Squat is ninth of thirteen actions, so with one action
		// per line its comma goes too and the JSON stays valid.
		text.erase(squat, text.find('\n', squat) - squat + 1);
		std::ofstream(root / "Input" / "UserControlls.json") << text;
	}
	platform::core::Resources::SetRoot(root);
	// The text of the error is checked, not just its type. An out_of_range is no runtime_error, so
	// this failure stays distinct from the missing file below.
	try
	{
		const UserControlls controls;
		FAIL() << "an asset without Squat was accepted";
	}
	catch (const std::out_of_range& error)
	{
		EXPECT_NE(std::string(error.what()).find("Squat"), std::string::npos) << error.what();
	}

	// The root still points at the temporary directory, so now the asset itself is missing.
	std::filesystem::remove(root / "Input" / "UserControlls.json");
	EXPECT_THROW(UserControlls{}, std::runtime_error);
}

} // namespace
} // namespace Zarnok
