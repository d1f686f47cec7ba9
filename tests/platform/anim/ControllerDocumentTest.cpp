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

int entered = 0;

class CountEnters : public StateMachineBehaviour
{
public:
	void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override { ++entered; }
};

void RegisterBehaviour()
{
	static const bool registered = []
	{
		StateBehaviourTypes::Register("CountEnters", [] { return std::make_unique<CountEnters>(); });
		return true;
	}();
	(void)registered;
}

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
	ASSERT_TRUE(parsed.has_value());
	ASSERT_EQ(parsed->Layers.size(), 1u);
	EXPECT_FALSE(parsed->Layers[0].Transitions[0].HasExitTime);
	EXPECT_TRUE(parsed->Layers[0].Transitions[1].HasExitTime);
	core::SceneObject& door = core::SceneObject::Create("Door");
	core::SceneObject& leaf = core::SceneObject::Create("Leaf", &door);
	Animator& animator = door.AddComponent<Animator>();
	animator.SetController(std::make_shared<const AnimatorController>(*parsed));
	entered = 0;
	animator.SetBool("Open", true);
	animator.ManualUpdate(0.0f);
	EXPECT_EQ(animator.GetCurrentStateInfo(0)->Name, "Opening");
	EXPECT_EQ(entered, 1);
	animator.ManualUpdate(1.0f);
	EXPECT_NEAR(leaf.GetTransform().LocalEulerAngles().y, 45.0f, 1e-3f);
}

TEST(ControllerDocument, RefusesBrokenDocumentsWithALoggedError)
{
	RegisterBehaviour();
	struct Case
	{
		const char* json;
		const char* message;
	};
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
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.json);
		core::LogCapture capture;
		EXPECT_FALSE(ParseAnimatorController(c.json, "Broken").has_value());
		EXPECT_TRUE(capture.Contains(core::LogLevel::Error, c.message));
		EXPECT_TRUE(capture.Contains(core::LogLevel::Error, "'Broken'"));
	}
	core::LogCapture capture;
	EXPECT_EQ(LoadAnimatorController("Animators/../../secret"), nullptr);
	EXPECT_GE(capture.Count(core::LogLevel::Error), 1u);
}

} // namespace
} // namespace platform::anim
