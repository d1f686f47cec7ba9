/*
 * Feeds JSON text to ParseAnimatorController and checks the controller that comes back, or the
 * errors logged when nothing does. One test hands the parsed controller to an Animator and steps
 * it by hand, one reads the parsed blend tree data directly, and one runs a table of broken
 * documents. Behaviours are named in the JSON and built by factories held in StateBehaviourTypes,
 * so a document that names CountEnters needs the type registered before it is parsed. That
 * behaviour reports back through a counter at namespace scope.
 */
#include "platform/anim/ControllerDocument.h"

#include "platform/anim/Animator.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/LogCapture.h"
#include "platform/core/SceneObject.h"

#include <gtest/gtest.h>

namespace platform::anim
{
namespace
{

// The factory creates the CountEnters instances and the tests hold no pointer to them, so the
// count lives outside the class. It keeps its value between tests and must be zeroed before a
// count is taken.
int entered = 0;

class CountEnters : public StateMachineBehaviour
{
public:
	void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override { ++entered; }
};

void RegisterBehaviour()
{
	// The initialiser of a function-local static runs once per process, so each test can call this
	// function, in whatever order, and the name is still registered a single time.
	static const bool registered = []
	{
		StateBehaviourTypes::Register("CountEnters", [] { return std::make_unique<CountEnters>(); });
		return true;
	}();
	(void)registered;
}

// The two swing keys carry slopes of 45, which match a rise of 90 over 2 seconds. The curve is
// therefore a straight line and the angle at time 1 is 45. Only the second transition gives an
// exitTime; the first depends on its condition alone.
constexpr const char* Door = R"({
	"parameters": [{"name": "Open", "type": "Bool", "default": 0}],
	"clips": [{"name": "swing", "length": 2, "curves": [
		{"path": "Leaf", "component": "Transform", "property": "localEulerAngles.y", "keys": [[0, 0, 45, 45], [2, 90, 45, 45]]}]}],
	"layers": [{"name": "Base", "defaultState": "Closed",
		"states": [{"name": "Closed"}, {"name": "Opening", "clip": "swing", "behaviours": ["CountEnters"]}],
		"transitions": [{"from": "Closed", "to": "Opening", "conditions": [{"parameter": "Open", "mode": "If"}]},
		                {"from": "Opening", "to": "Closed", "exitTime": 1.0}]}]
})";

TEST(ControllerDocument, DrivesAnAnimatorFromADocument)
{
	RegisterBehaviour();
	core::HeadlessApp app;
	const std::optional<AnimatorController> parsed = ParseAnimatorController(Door, "Door");
	// ASSERT rather than EXPECT, because the lines below dereference the optional and index into
	// the layers.
	ASSERT_TRUE(parsed.has_value());
	ASSERT_EQ(parsed->Layers.size(), 1u);
	// HasExitTime is not a key in the document; it follows from whether the transition has an
	// exitTime.
	EXPECT_FALSE(parsed->Layers[0].Transitions[0].HasExitTime);
	EXPECT_TRUE(parsed->Layers[0].Transitions[1].HasExitTime);
	core::SceneObject& door = core::SceneObject::Create("Door");
	// The curve's path is "Leaf", so the child under the animator's object needs exactly this name
	// for the swing to move it.
	core::SceneObject& leaf = core::SceneObject::Create("Leaf", &door);
	Animator& animator = door.AddComponent<Animator>();
	animator.SetController(std::make_shared<const AnimatorController>(*parsed));
	// Zeroed after the controller is set and just before the parameter changes, so that the count
	// covers the move into Opening and nothing earlier.
	entered = 0;
	animator.SetBool("Open", true);
	// A step of zero seconds is enough to take the transition, since its condition holds and it
	// waits for no exit time. No clip time passes, so the one-second step below lands on clip time
	// 1, where the angle is 45.
	animator.ManualUpdate(0.0f);
	EXPECT_EQ(animator.GetCurrentStateInfo(0)->Name, "Opening");
	EXPECT_EQ(entered, 1);
	animator.ManualUpdate(1.0f);
	EXPECT_NEAR(leaf.GetTransform().LocalEulerAngles().y, 45.0f, 1e-3f);
}

TEST(ControllerDocument, ReadsOneAndTwoDimensionalBlendTrees)
{
	// The idle clip gives neither length nor curves, and the layer gives neither defaultState nor
	// transitions. The document must still parse, which shows that these keys are optional.
	const std::optional<AnimatorController> parsed = ParseAnimatorController(R"({
		"parameters": [{"name": "Speed", "type": "Float"}, {"name": "MoveX", "type": "Float"},
		               {"name": "MoveZ", "type": "Float"}],
		"clips": [{"name": "idle"}, {"name": "run", "length": 0.5}],
		"layers": [{"name": "Base", "states": [
			{"name": "Move", "blendTree": {"type": "Simple1D", "parameter": "Speed",
				"children": [{"clip": "idle", "threshold": 0}, {"clip": "run", "threshold": 1}]}},
			{"name": "Strafe", "blendTree": {"type": "FreeformCartesian2D", "parameter": "MoveX", "parameterY": "MoveZ",
				"children": [{"clip": "idle", "position": [0, 0]}, {"clip": "run", "position": [-1, 0.5]}]}}]}]})",
	                                                                         "Locomotion");
	ASSERT_TRUE(parsed.has_value());
	const AnimatorState& move = parsed->Layers[0].States[0];
	ASSERT_NE(move.Tree, nullptr);
	// A state plays either a tree or a clip, so the clip stays null here. A document that gives
	// both is refused in the test below.
	EXPECT_EQ(move.Clip, nullptr);
	EXPECT_EQ(move.Tree->Type, BlendTreeType::Simple1D);
	EXPECT_EQ(move.Tree->BlendParameter, "Speed");
	ASSERT_EQ(move.Tree->Children.size(), 2u);
	// The document names the clip by a string; after parsing, the child points at the clip object
	// itself.
	EXPECT_EQ(move.Tree->Children[1].Clip->Name, "run");
	EXPECT_FLOAT_EQ(move.Tree->Children[1].Threshold, 1.0f);
	const BlendTree& strafe = *parsed->Layers[0].States[1].Tree;
	EXPECT_EQ(strafe.Type, BlendTreeType::FreeformCartesian2D);
	EXPECT_EQ(strafe.BlendParameterY, "MoveZ");
	EXPECT_EQ(strafe.Children[1].Position, math::Vector2(-1, 0.5f));
}

TEST(ControllerDocument, RefusesBrokenDocumentsWithALoggedError)
{
	// With CountEnters registered, the refusal of 'Shell' below comes from the unknown name and
	// not from an empty registry.
	RegisterBehaviour();
	struct Case
	{
		const char* json;
		// A fragment to look for in the logged error, not the whole text.
		const char* message;
	};
	// The later rows declare a valid parameter and clip so that parsing gets as far as the fault
	// under test. In the Int row, for example, everything fits except the type of S, and in the
	// threshold row the only fault is that 1 is followed by 0. "unknown clip" appears twice
	// because a clip can be named by a state or by a blend tree child, and both lookups have to
	// fail cleanly.
	const Case cases[] = {
		{"{", "parse"},
		{R"({"parameters": []})", "layers"},
		{R"({"parameters": [{"name": "X", "type": "Vector"}], "layers": []})", "unknown parameter type 'Vector'"},
		{R"({"layers": [{"name": "B", "states": [{"name": "S", "clip": "nope"}]}]})", "unknown clip"},
		{R"({"layers": [{"name": "B", "states": [{"name": "S", "behaviours": ["Shell"]}]}]})",
	     "unknown state behaviour 'Shell'"},
		{R"({"layers": [{"name": "B", "states": [{"name": "S"}], "transitions": [{"from": "S", "to": "T"}]}]})",
	     "no state 'T'"},
		{R"({"layers": [{"name": "B", "states": [{"name": "S"}], "transitions": [{"from": "Any", "to": "S",
		    "conditions": [{"parameter": "Ghost", "mode": "If"}]}]}]})",
	     "unknown parameter 'Ghost'"},
		{R"({"clips": [{"name": "c", "curves": [{"component": "Transform", "property": "x", "keys": [[0, 1]]}]}],
		    "layers": []})",
	     "a key is"},
		{R"({"clips": [{"name": "c"}, {"name": "c"}], "layers": []})", "duplicate clip"},
		{R"({"layers": [{"name": 5, "states": []}]})", "type must be string"},
		{R"({"parameters": [{"name": "S", "type": "Float"}], "clips": [{"name": "c"}], "layers": [{"name": "B",
		    "states": [{"name": "M", "clip": "c", "blendTree": {"type": "Simple1D", "parameter": "S",
		    "children": [{"clip": "c", "threshold": 0}]}}]}]})",
	     "both a clip and a blend tree"},
		{R"({"parameters": [{"name": "S", "type": "Float"}], "clips": [{"name": "c"}], "layers": [{"name": "B",
		    "states": [{"name": "M", "blendTree": {"type": "Radial", "parameter": "S", "children": []}}]}]})",
	     "unknown blend tree type 'Radial'"},
		{R"({"parameters": [{"name": "S", "type": "Int"}], "clips": [{"name": "c"}], "layers": [{"name": "B",
		    "states": [{"name": "M", "blendTree": {"type": "Simple1D", "parameter": "S",
		    "children": [{"clip": "c", "threshold": 0}]}}]}]})",
	     "needs the float parameter 'S'"},
		{R"({"parameters": [{"name": "S", "type": "Float"}], "clips": [{"name": "c"}], "layers": [{"name": "B",
		    "states": [{"name": "M", "blendTree": {"type": "Simple1D", "parameter": "S",
		    "children": [{"clip": "c", "threshold": 1}, {"clip": "c", "threshold": 0}]}}]}]})",
	     "thresholds must not decrease"},
		{R"({"parameters": [{"name": "S", "type": "Float"}], "clips": [{"name": "c"}], "layers": [{"name": "B",
		    "states": [{"name": "M", "blendTree": {"type": "Simple1D", "parameter": "S", "children": []}}]}]})",
	     "has no children"},
		{R"({"parameters": [{"name": "S", "type": "Float"}], "clips": [{"name": "c"}], "layers": [{"name": "B",
		    "states": [{"name": "M", "blendTree": {"type": "Simple1D", "parameter": "S",
		    "children": [{"clip": "ghost", "threshold": 0}]}}]}]})",
	     "unknown clip"},
		{R"({"parameters": [{"name": "S", "type": "Float"}], "clips": [{"name": "c"}], "layers": [{"name": "B",
		    "states": [{"name": "M", "blendTree": {"type": "FreeformCartesian2D", "parameter": "S", "parameterY": "S",
		    "children": [{"clip": "c", "position": [0]}]}}]}]})",
	     "a position is [x, y]"},
		{R"({"parameters": [{"name": "S", "type": "Float"}], "clips": [{"name": "c"}], "layers": [{"name": "B",
		    "states": [{"name": "M", "blendTree": {"type": "FreeformCartesian2D", "parameter": "S",
		    "children": [{"clip": "c", "position": [0, 0]}]}}]}]})",
	     "parameterY"},
	};
	for (const Case& c : cases)
	{
		// All rows share the same expectation lines, so the document is added to the failure
		// message to show which row failed.
		SCOPED_TRACE(c.json);
		// A new capture for each row, so that an error logged by an earlier row cannot satisfy
		// this one.
		core::LogCapture capture;
		EXPECT_FALSE(ParseAnimatorController(c.json, "Broken").has_value());
		EXPECT_TRUE(capture.Contains(core::LogLevel::Error, c.message));
		// The name passed to the parser has to appear in the error, otherwise a log reader could
		// not tell which document was refused.
		EXPECT_TRUE(capture.Contains(core::LogLevel::Error, "'Broken'"));
	}
	core::LogCapture capture;
	// Loading signals failure with a null pointer, where parsing returns an empty optional. The
	// error count is left open because only the presence of a report matters here.
	EXPECT_EQ(LoadAnimatorController("Animators/../../secret"), nullptr);
	EXPECT_GE(capture.Count(core::LogLevel::Error), 1u);
}

} // namespace
} // namespace platform::anim
