/*
 * Plays small controllers built in code on an Animator and checks states, blended values, events,
 * hooks and root motion. Clips write to the Glow component's field or to a transform, bound by
 * object path, component name and field name, which is why Glow has to be registered first. Most
 * tests advance time through ManualUpdate, where a step of 0 re-evaluates transitions and weights
 * without moving the clips. The curves are linear, so each expected value can be worked out by
 * hand.
 */
#include "platform/anim/Animator.h"

#include "platform/anim/AnimationEvents.h"
#include "platform/core/DocumentTypes.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/LogCapture.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

#include <gtest/gtest.h>

namespace platform::anim
{
namespace
{

/// A component with an animatable field that records the animation events it receives.
class Glow : public core::Component
{
public:
	float intensity = 0.0f;
	std::vector<std::string> received;

	// Both handlers add the event's parameter to their entry, so a test sees the order of the
	// events and also which event on the clip caused each one.
	void OnHit(const AnimationEvent& event) { received.push_back("hit:" + event.StringParameter); }
	void OnStep(const AnimationEvent& event) { received.push_back("step:" + std::to_string(event.IntParameter)); }
};

void RegisterGlow()
{
	// The fixture is built anew for each test, but the static local runs the lambda once per
	// process, so the type and its handlers are registered a single time.
	static const bool registered = []
	{
		core::DocumentTypes::RegisterComponent<Glow>("Glow", "Tests.Anim.Glow").Field("intensity", &Glow::intensity);
		AnimationEvents::Register<Glow>("OnHit", &Glow::OnHit);
		AnimationEvents::Register<Glow>("OnStep", &Glow::OnStep);
		return true;
	}();
	(void)registered;
}

/// A clip of length seconds on the animator object's own transform: forward (local z) by distance and turning by
/// degrees about y, both linear.
std::shared_ptr<AnimationClip> RootClip(const std::string& name, float length, bool loop, float distance, float degrees)
{
	// The empty path in the bindings means the animator's own object. These are the curves the
	// animator can turn into root motion.
	auto clip = std::make_shared<AnimationClip>();
	clip->Name = name;
	clip->Length = length;
	clip->Loop = loop;
	clip->Curves.push_back(
		{{"", "Transform", "localPosition.z"}, core::AnimationCurve::Linear(0.0f, 0.0f, length, distance)});
	clip->Curves.push_back(
		{{"", "Transform", "localEulerAngles.y"}, core::AnimationCurve::Linear(0.0f, 0.0f, length, degrees)});
	return clip;
}

void ExpectNear(math::Vector3 actual, math::Vector3 expected, const std::string& label)
{
	EXPECT_NEAR(actual.x, expected.x, 1e-3f) << label;
	EXPECT_NEAR(actual.y, expected.y, 1e-3f) << label;
	EXPECT_NEAR(actual.z, expected.z, 1e-3f) << label;
}

std::shared_ptr<AnimationClip> Ramp(const std::string& name, float length, bool loop, float from, float to)
{
	// The value at time t is from + (to - from) * t / length: a ramp of 0.5 s from 10 to 20 gives
	// 15 at 0.25 s. Equal ends give a constant, which the blending tests use.
	auto clip = std::make_shared<AnimationClip>();
	clip->Name = name;
	clip->Length = length;
	clip->Loop = loop;
	clip->Curves.push_back({{"", "Glow", "intensity"}, core::AnimationCurve::Linear(0.0f, from, length, to)});
	return clip;
}

/// Records the hooks of the state it is attached to.
class Recorder : public StateMachineBehaviour
{
public:
	// Keeps a reference to the caller's list, so the recorders of several states write into one
	// log and their calls appear in the order they happened.
	explicit Recorder(std::vector<std::string>& hookLog) : log(hookLog) {}
	void OnStateEnter(Animator&, const AnimatorStateInfo& state, int) override { log.push_back("enter:" + state.Name); }
	void OnStateUpdate(Animator&, const AnimatorStateInfo& state, int) override
	{
		log.push_back("update:" + state.Name);
	}
	void OnStateExit(Animator&, const AnimatorStateInfo& state, int) override { log.push_back("exit:" + state.Name); }

private:
	std::vector<std::string>& log;
};

class AnimatorTest : public ::testing::Test
{
protected:
	// Members are initialised in the order they are declared below, so app exists before the
	// object is created. The comma expression registers Glow before the component is added.
	AnimatorTest()
		: object(core::SceneObject::Create("Soldier"))
		, glow((RegisterGlow(), object.AddComponent<Glow>()))
		, animator(object.AddComponent<Animator>())
	{
	}

	/// Idle (loop, 0 -> 1 over 1 s) and Attack (0.5 s, 10 -> 20); Attack on the "Attack" trigger, back with exit time.
	std::shared_ptr<AnimatorController> IdleAttack(float fade)
	{
		auto controller = std::make_shared<AnimatorController>();
		// The last value of each parameter is its default: Speed starts at 1.5 and Ammo at 3.
		controller->Parameters = {{"Attack", AnimatorParameterType::Trigger, 0.0f},
		                          {"Speed", AnimatorParameterType::Float, 1.5f},
		                          {"Ammo", AnimatorParameterType::Int, 3.0f}};
		AnimatorLayer base;
		base.Name = "Base";
		base.States = {{"Idle", Ramp("idle", 1.0f, true, 0.0f, 1.0f), 1.0f, {}},
		               {"Attack", Ramp("attack", 0.5f, false, 10.0f, 20.0f), 1.0f, {}}};
		for (AnimatorState& state : base.States)
		{
			// The state holds a factory, which makes a Recorder on demand. It captures this, so
			// the controller may not be played after the fixture is gone.
			state.Behaviours.push_back([this] { return std::make_unique<Recorder>(hooks); });
		}
		// Indices refer to States: 0 is Idle, 1 is Attack. The first transition waits for the
		// trigger and not for an exit time, and fades over the given seconds. The second has no
		// condition and leaves at exit time 1, when the attack clip has played once, without a
		// fade.
		base.Transitions = {{0, 1, {{"Attack", ConditionMode::If, 0.0f}}, false, 1.0f, fade},
		                    {1, 0, {}, true, 1.0f, 0.0f}};
		controller->Layers.push_back(base);
		return controller;
	}

	// Dereferences the optional directly, so a controller with at least one layer has to be set
	// first.
	std::string State() const { return animator.GetCurrentStateInfo(0)->Name; }

	core::HeadlessApp app;
	core::SceneObject& object;
	Glow& glow;
	Animator& animator;
	std::vector<std::string> hooks;
};

TEST_F(AnimatorTest, ParametersByNameAndIdWarnOnceForUnknownNames)
{
	animator.SetController(IdleAttack(0.0f));
	EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 1.5f);
	animator.SetFloat(Animator::StringToHash("Speed"), 2.0f);
	EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 2.0f);
	animator.SetInteger("Ammo", 7);
	EXPECT_EQ(animator.GetInteger(Animator::StringToHash("Ammo")), 7);
	// Equal text gives an equal id however the string was built, and case counts.
	EXPECT_EQ(Animator::StringToHash("Speed"), Animator::StringToHash(std::string("Sp") + "eed"));
	EXPECT_NE(Animator::StringToHash("Speed"), Animator::StringToHash("speed"));

	// Starts after the valid calls, so the count covers the lines below alone. The three uses of
	// "Missing" warn once together, and writing a bool to the float Speed warns once more and
	// leaves its 2.0 in place.
	core::LogCapture capture;
	animator.SetFloat("Missing", 1.0f);
	animator.SetFloat("Missing", 2.0f);
	EXPECT_FLOAT_EQ(animator.GetFloat("Missing"), 0.0f);
	animator.SetBool("Speed", true); // a float, not a bool
	EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 2.0f);
	EXPECT_EQ(capture.Count(core::LogLevel::Warning), 2u);
}

TEST_F(AnimatorTest, TriggerStartsTransitionOnceAndExitTimeReturns)
{
	animator.SetController(IdleAttack(0.0f));
	animator.ManualUpdate(0.25f);
	EXPECT_EQ(State(), "Idle");
	EXPECT_NEAR(glow.intensity, 0.25f, 1e-5f);
	animator.SetTrigger("Attack");
	// The 0.1 s go to Idle, and Attack then starts at time 0. That is why the next 0.25 s land
	// exactly halfway through its 0.5 s clip, at 10 + 10 * 0.5 = 15.
	animator.ManualUpdate(0.1f);
	EXPECT_EQ(State(), "Attack");
	animator.ManualUpdate(0.25f);
	EXPECT_NEAR(glow.intensity, 15.0f, 1e-4f);
	EXPECT_NEAR(animator.GetCurrentStateInfo(0)->NormalizedTime, 0.5f, 1e-5f);
	animator.ManualUpdate(0.25f); // exit time 1 reached: back to idle
	EXPECT_EQ(State(), "Idle");
	animator.ManualUpdate(0.25f); // the trigger was consumed: no second attack
	EXPECT_EQ(State(), "Idle");
	// The update that takes a transition still reports an update of the old state before its exit.
	// The new state gets its enter in that same update but its first update call only in the next
	// one.
	EXPECT_EQ(hooks,
	          (std::vector<std::string>{"enter:Idle", "update:Idle", "update:Idle", "exit:Idle", "enter:Attack",
	                                    "update:Attack", "update:Attack", "exit:Attack", "enter:Idle", "update:Idle"}));
}

TEST_F(AnimatorTest, CrossFadeBlendsTheTwoClips)
{
	animator.SetController(IdleAttack(0.2f));
	animator.SetTrigger("Attack");
	// A step of 0 starts the fade without using up any of its 0.2 s, so the next 0.1 s is exactly
	// half of it.
	animator.ManualUpdate(0.0f);
	ASSERT_TRUE(animator.IsInTransition(0));
	EXPECT_EQ(animator.GetNextStateInfo(0)->Name, "Attack");
	animator.ManualUpdate(0.1f);
	// Idle at 0.1 gives 0.1, attack at 0.1 gives 12; halfway through the fade.
	EXPECT_NEAR(glow.intensity, 0.1f + (12.0f - 0.1f) * 0.5f, 1e-4f);
	// Until the fade ends, the state being left counts as the current one and the target as the
	// next.
	EXPECT_EQ(State(), "Idle");
	animator.ManualUpdate(0.1f);
	EXPECT_FALSE(animator.IsInTransition(0));
	EXPECT_EQ(State(), "Attack");
	// Attack's clock runs from the start of the fade: 0.2 s of its 0.5 s is 0.4.
	EXPECT_NEAR(animator.GetCurrentStateInfo(0)->NormalizedTime, 0.4f, 1e-5f);
	EXPECT_FALSE(animator.GetNextStateInfo(0).has_value());
}

TEST_F(AnimatorTest, EventsFireAtClipTimesAcrossLoops)
{
	auto clip = Ramp("walk", 1.0f, true, 0.0f, 1.0f);
	// Listed out of time order, yet they are expected to fire by time. Each entry holds the time,
	// the handler's name, a string, a float and an int.
	clip->Events = {{0.75f, "OnStep", "", 0.0f, 2},
	                {0.25f, "OnStep", "", 0.0f, 1},
	                {0.0f, "OnHit", "start", 0.0f, 0},
	                {0.5f, "Nobody", "", 0.0f, 0}};
	auto controller = std::make_shared<AnimatorController>();
	AnimatorLayer layer;
	layer.States = {{"Walk", clip, 1.0f, {}}};
	controller->Layers.push_back(layer);
	animator.SetController(controller);
	core::LogCapture capture;
	animator.ManualUpdate(0.2f);
	// An event at time 0 fires on the first update and is not skipped as already passed.
	EXPECT_EQ(glow.received, (std::vector<std::string>{"hit:start"}));
	animator.ManualUpdate(0.6f); // 0.2 .. 0.8: both steps
	animator.ManualUpdate(0.5f); // 0.8 .. 1.3: the loop start and the first step again
	EXPECT_EQ(glow.received, (std::vector<std::string>{"hit:start", "step:1", "step:2", "hit:start", "step:1"}));
	// "Nobody" at 0.5 s is crossed in the second update, while the third ends at 0.3 s of the next
	// loop and does not reach it again. One crossing gives one warning.
	EXPECT_EQ(capture.Count(core::LogLevel::Warning), 1u);
	EXPECT_TRUE(capture.Contains(core::LogLevel::Warning, "'Nobody'"));
}

TEST_F(AnimatorTest, LayerWeightsOverrideAndAdd)
{
	auto controller = IdleAttack(0.0f);
	AnimatorLayer upper;
	upper.Name = "Upper";
	// The additive layer below is copied from this one and so also starts at weight 0. The first
	// update then shows the base layer's 0.5 untouched.
	upper.DefaultWeight = 0.0f;
	upper.States = {{"Hold", Ramp("hold", 1.0f, true, 100.0f, 100.0f), 1.0f, {}}};
	controller->Layers.push_back(upper);
	AnimatorLayer additive = upper;
	additive.Name = "Recoil";
	additive.Blending = LayerBlending::Additive;
	additive.States = {{"Kick", Ramp("kick", 1.0f, true, 4.0f, 4.0f), 1.0f, {}}};
	controller->Layers.push_back(additive);
	animator.SetController(controller);
	EXPECT_EQ(animator.LayerCount(), 3);
	EXPECT_EQ(animator.GetLayerIndex("Upper"), 1);
	EXPECT_EQ(animator.GetLayerIndex("Legs"), -1);
	animator.ManualUpdate(0.5f);
	EXPECT_NEAR(glow.intensity, 0.5f, 1e-5f);
	animator.SetLayerWeight(1, 0.5f);
	animator.SetLayerWeight(2, 0.25f);
	// There is no layer 7; the call is expected to change nothing.
	animator.SetLayerWeight(7, 1.0f);
	animator.ManualUpdate(0.0f);
	// Layers apply in order. The override at half weight moves 0.5 to 50.25, then the additive
	// layer adds a quarter of its full value 4, giving 51.25.
	EXPECT_NEAR(glow.intensity, (0.5f + (100.0f - 0.5f) * 0.5f) + 4.0f * 0.25f, 1e-4f);
	EXPECT_FLOAT_EQ(animator.GetLayerWeight(1), 0.5f);
}

TEST_F(AnimatorTest, ControllerSwapKeepsMatchingParameters)
{
	animator.SetController(IdleAttack(0.0f));
	animator.SetFloat("Speed", 4.0f);
	animator.SetInteger("Ammo", 9);
	auto other = std::make_shared<AnimatorController>();
	other->Parameters = {{"Speed", AnimatorParameterType::Float, 1.0f},
	                     {"Ammo", AnimatorParameterType::Float, 5.0f}, // same name, another type
	                     {"Crouch", AnimatorParameterType::Bool, 1.0f}};
	// A state may have no clip at all; it then animates nothing but still counts as the current
	// state.
	other->Layers.push_back({"Base", 1.0f, LayerBlending::Override, false, {{"Stand", nullptr, 1.0f, {}}}, 0, {}});
	animator.SetController(other);
	// Speed matches in name and type and keeps its 4. Ammo was an int and is now a float, so its 9
	// is dropped for the new default of 5. Crouch is new and starts at its default, where 1 means
	// true.
	EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 4.0f);
	EXPECT_FLOAT_EQ(animator.GetFloat("Ammo"), 5.0f);
	EXPECT_TRUE(animator.GetBool("Crouch"));
	EXPECT_EQ(State(), "Stand");
	// No update has run since the swap, so setting the new controller is itself what exits the old
	// state.
	EXPECT_EQ(hooks.back(), "exit:Idle");
}

TEST_F(AnimatorTest, AnyStateTransitionOnIntConditionAndTransformBinding)
{
	auto controller = std::make_shared<AnimatorController>();
	controller->Parameters = {{"Hits", AnimatorParameterType::Int, 0.0f}};
	auto slide = std::make_shared<AnimationClip>();
	slide->Length = 2.0f;
	// The path "Body" names a child of the animator's object, so the curve moves the child created
	// below and not the animator itself.
	slide->Curves.push_back(
		{{"Body", "Transform", "localPosition.x"}, core::AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 4.0f)});
	core::SceneObject& body = core::SceneObject::Create("Body", &object);
	AnimatorLayer layer;
	layer.States = {{"Alive", nullptr, 1.0f, {}}, {"Dead", slide, 1.0f, {}}};
	// Greater is strict: with a limit of 2, two hits leave the state Alive and the third makes it
	// Dead.
	layer.Transitions = {
		{AnimatorTransition::AnyState, 1, {{"Hits", ConditionMode::Greater, 2.0f}}, false, 1.0f, 0.0f}};
	controller->Layers.push_back(layer);
	animator.SetController(controller);
	animator.SetInteger("Hits", 2);
	animator.ManualUpdate(0.1f);
	EXPECT_EQ(State(), "Alive");
	animator.SetInteger("Hits", 3);
	animator.ManualUpdate(0.1f);
	EXPECT_EQ(State(), "Dead");
	animator.ManualUpdate(1.0f);
	animator.ManualUpdate(0.5f); // the any-state transition does not restart the state it leads to
	EXPECT_EQ(State(), "Dead");
	// The slide has run 1.5 s of its 2 s, so x = 4 * 0.75 = 3. Hits is still 3 and the condition
	// still holds, so re-entering Dead on every update would have kept x lower.
	EXPECT_NEAR(body.GetTransform().LocalPosition().x, 3.0f, 1e-4f);
}

TEST_F(AnimatorTest, AdvancesInTheAnimationPhaseWhileEnabled)
{
	animator.SetController(IdleAttack(0.0f));
	// Uses the app's frame loop, not ManualUpdate, to show that an enabled animator is advanced by
	// the engine.
	app.Step(0.25);
	EXPECT_NEAR(animator.GetCurrentStateInfo(0)->NormalizedTime, 0.25f, 1e-4f);
	animator.SetEnabled(false);
	app.Step(0.25);
	EXPECT_NEAR(animator.GetCurrentStateInfo(0)->NormalizedTime, 0.25f, 1e-4f);
	animator.SetEnabled(true);
	// The time spent disabled is not caught up, and enabling again does not restart the state: the
	// clip goes on from 0.25 to 0.5.
	app.Step(0.25);
	EXPECT_NEAR(animator.GetCurrentStateInfo(0)->NormalizedTime, 0.5f, 1e-4f);
}

TEST_F(AnimatorTest, RootMotionMovesTheObjectAlongItsFacingOnlyWhenApplied)
{
	auto controller = std::make_shared<AnimatorController>();
	AnimatorLayer layer;
	layer.States = {{"Walk", RootClip("walk", 1.0f, true, 2.0f, 0.0f), 1.0f, {}}};
	controller->Layers.push_back(layer);
	for (const bool apply : {true, false})
	{
		SCOPED_TRACE(apply ? "applied" : "kept in place");
		// Places the object anew for each round, since the first round has moved it.
		object.GetTransform().SetLocalPosition({5, 0, 0});
		object.GetTransform().SetLocalRotation(math::Quaternion::Euler(0, 90, 0)); // facing +x
		animator.SetController(controller);
		animator.SetApplyRootMotion(apply);
		for (int frame = 0; frame < 6; ++frame) // 1.5 s: across the loop's end
		{
			animator.ManualUpdate(0.25f);
		}
		// The clip covers 2 units per second, so 1.5 s gives 3 along the facing, from x = 5 to 8.
		// The jump of the curve back to 0 at the loop's end must not pull the object back. With
		// root motion off, the curve is not written to the position either.
		ExpectNear(object.GetTransform().LocalPosition(), apply ? math::Vector3(8, 0, 0) : math::Vector3(5, 0, 0),
		           "position");
		ExpectNear(animator.DeltaPosition(), {0.5f, 0, 0}, "the motion is measured either way");
		// The clip's turn curve is 0 throughout, yet the object keeps its 90 degrees: rotation is
		// applied as a change from frame to frame, not as the curve's absolute value.
		EXPECT_NEAR(object.GetTransform().LocalEulerAngles().y, 90.0f, 1e-3f);
	}
}

TEST_F(AnimatorTest, RootMotionFollowsTheClipPathWhateverTheFrameSteps)
{
	auto controller = std::make_shared<AnimatorController>();
	AnimatorLayer layer;
	layer.States = {{"Turn", RootClip("turn", 1.0f, false, 1.0f, 90.0f), 1.0f, {}}};
	controller->Layers.push_back(layer);
	animator.SetApplyRootMotion(true);
	for (const int frames : {1, 10})
	{
		SCOPED_TRACE(std::to_string(frames) + " frames");
		object.GetTransform().SetLocalPosition({0, 0, 0});
		object.GetTransform().SetLocalRotation(math::Quaternion::Identity());
		// Setting the same controller again restarts its state from time 0. Without that, the
		// second round would begin at the held end of the clip and not move.
		animator.SetController(controller);
		for (int frame = 0; frame < frames; ++frame)
		{
			animator.ManualUpdate(1.0f / static_cast<float>(frames));
		}
		// The clip moves straight ahead while it turns. If each frame's step were taken along the
		// facing reached so far, ten frames would bend the path toward +x and end elsewhere than
		// one frame does.
		ExpectNear(object.GetTransform().LocalPosition(), {0, 0, 1}, "the clip's end point");
		EXPECT_NEAR(object.GetTransform().LocalEulerAngles().y, 90.0f, 1e-2f);
		animator.ManualUpdate(0.5f); // a clip that does not loop holds its end: no more motion
		ExpectNear(animator.DeltaPosition(), {0, 0, 0}, "after the end");
		ExpectNear(object.GetTransform().LocalPosition(), {0, 0, 1}, "held");
	}
}

TEST_F(AnimatorTest, RootMotionComesFromTheFirstLayerAndFadesOutWithItsState)
{
	auto controller = std::make_shared<AnimatorController>();
	controller->Parameters = {{"Stop", AnimatorParameterType::Trigger, 0.0f}};
	AnimatorLayer base;
	base.States = {{"Walk", RootClip("walk", 1.0f, true, 2.0f, 0.0f), 1.0f, {}}, {"Stand", nullptr, 1.0f, {}}};
	base.Transitions = {{0, 1, {{"Stop", ConditionMode::If, 0.0f}}, false, 1.0f, 0.5f}};
	AnimatorLayer upper;
	upper.Name = "Upper";
	// Carries 100 units and 90 degrees per loop, so even a hundredth of it leaking into the root
	// motion would break the position checks below.
	upper.States = {{"Lunge", RootClip("lunge", 1.0f, true, 100.0f, 90.0f), 1.0f, {}}};
	controller->Layers = {base, upper};
	animator.SetController(controller);
	animator.SetApplyRootMotion(true);
	animator.ManualUpdate(0.25f);
	ExpectNear(object.GetTransform().LocalPosition(), {0, 0, 0.5f}, "walking; the upper layer adds nothing");
	animator.SetTrigger("Stop");
	animator.ManualUpdate(0.0f);
	ASSERT_TRUE(animator.IsInTransition(0));
	animator.ManualUpdate(0.25f); // halfway through the fade: half the walk's 0.5
	ExpectNear(object.GetTransform().LocalPosition(), {0, 0, 0.75f}, "fading");
	// The walk's weight at the end of the frame is what counts. It is 0 here, so this last frame
	// of the fade adds nothing and z stays at 0.75.
	animator.ManualUpdate(0.25f); // the fade ends: standing
	animator.ManualUpdate(0.25f);
	ExpectNear(object.GetTransform().LocalPosition(), {0, 0, 0.75f}, "standing");
	EXPECT_EQ(State(), "Stand");
	EXPECT_NEAR(object.GetTransform().LocalEulerAngles().y, 0.0f, 1e-3f);
}

TEST_F(AnimatorTest, OneDimensionalBlendTreeWeighsClipsThatPlayInStep)
{
	auto idle = Ramp("idle", 1.0f, true, 0.0f, 0.0f);
	// Idle's event lies at 0.4 of 1 s and run's at 0.2 of 0.5 s, which is the same normalised time
	// 0.4. Both are reached in the same update, so the weights alone decide whose event fires.
	idle->Events = {{0.4f, "OnStep", "", 0.0f, 1}};
	auto run = Ramp("run", 0.5f, true, 10.0f, 10.0f);
	run->Events = {{0.2f, "OnStep", "", 0.0f, 2}};
	run->Curves.push_back({{"", "Transform", "localPosition.z"}, core::AnimationCurve::Linear(0.0f, 0.0f, 0.5f, 2.0f)});
	auto tree = std::make_shared<BlendTree>();
	tree->BlendParameter = "Speed";
	// The second value of each child is its threshold on Speed: idle has full weight at 0 and run
	// at 1.
	tree->Children = {{idle, 0.0f, {}}, {run, 1.0f, {}}};
	auto controller = std::make_shared<AnimatorController>();
	controller->Parameters = {{"Speed", AnimatorParameterType::Float, 0.25f}};
	AnimatorLayer layer;
	layer.States = {{"Move", nullptr, 1.0f, {}, tree}};
	controller->Layers.push_back(layer);
	animator.SetController(controller);
	animator.SetApplyRootMotion(true);

	animator.ManualUpdate(0.0f);
	EXPECT_NEAR(glow.intensity, 2.5f, 1e-4f);
	// The state's length is the weighted mean of the clip lengths, 0.875 s here. That common
	// length keeps both clips at the same normalised time, so the 0.35 s step below gives 0.35 /
	// 0.875 = 0.4.
	EXPECT_NEAR(animator.GetCurrentStateInfo(0)->Length, 0.75f * 1.0f + 0.25f * 0.5f, 1e-5f);
	animator.ManualUpdate(0.35f); // normalised 0.4: idle's event at 0.4 s, run's at 0.2 s
	EXPECT_NEAR(animator.GetCurrentStateInfo(0)->NormalizedTime, 0.4f, 1e-5f);
	EXPECT_EQ(glow.received, std::vector<std::string>{"step:1"}) << "only the heaviest child's events";
	// At normalised 0.4, run is 0.2 s in and has moved 0.2 * 4 = 0.8, of which its weight of 0.25
	// gives 0.2. Idle has no position curve and adds none.
	ExpectNear(animator.DeltaPosition(), {0, 0, 0.25f * 0.8f}, "a quarter of run's root motion");
	ExpectNear(object.GetTransform().LocalPosition(), {0, 0, 0.2f}, "applied");

	// Speeds outside the thresholds take the nearest child: 5 gives run's 10 and -1 gives idle's
	// 0.
	for (const auto& [speed, intensity] : {std::pair{1.0f, 10.0f}, {5.0f, 10.0f}, {-1.0f, 0.0f}, {0.5f, 5.0f}})
	{
		animator.SetFloat("Speed", speed);
		animator.ManualUpdate(0.0f);
		EXPECT_NEAR(glow.intensity, intensity, 1e-4f) << "speed " << speed;
	}
	EXPECT_NEAR(animator.GetCurrentStateInfo(0)->NormalizedTime, 0.4f, 1e-5f) << "weights change, time does not";
}

TEST_F(AnimatorTest, TwoDimensionalBlendTreeLeavesUnanimatedSharesAtTheCurrentValue)
{
	// Has no curves, so it takes a share of the weight but offers no value for any field.
	auto still = std::make_shared<AnimationClip>();
	still->Name = "still";
	auto tree = std::make_shared<BlendTree>();
	tree->Type = BlendTreeType::FreeformCartesian2D;
	tree->BlendParameter = "MoveX";
	tree->BlendParameterY = "MoveZ";
	// The pair at the end of each child is its place in the MoveX/MoveZ plane; the threshold
	// before it has no part in this type.
	tree->Children = {{Ramp("dim", 1.0f, true, 0.0f, 0.0f), 0.0f, {0, 0}},
	                  {still, 0.0f, {1, 0}},
	                  {Ramp("bright", 1.0f, true, 20.0f, 20.0f), 0.0f, {0, 1}}};
	auto controller = std::make_shared<AnimatorController>();
	controller->Parameters = {{"MoveX", AnimatorParameterType::Float, 0.5f},
	                          {"MoveZ", AnimatorParameterType::Float, 0.0f}};
	AnimatorLayer layer;
	layer.States = {{"Strafe", nullptr, 1.0f, {}, tree}};
	controller->Layers.push_back(layer);
	animator.SetController(controller);
	// Set before the update because the share of "still" falls back on the value the field holds
	// at that moment: 0.5 * 0 + 0.5 * 8 = 4.
	glow.intensity = 8.0f;
	animator.ManualUpdate(0.1f); // half "dim" (0), half "still" (no curve: keeps 8)
	EXPECT_NEAR(glow.intensity, 4.0f, 1e-4f);
	animator.SetFloat("MoveX", 0.0f);
	animator.SetFloat("MoveZ", 1.0f);
	animator.ManualUpdate(0.1f);
	// At (0, 1) all the weight is on "bright", which animates the field, so nothing of the earlier
	// value remains.
	EXPECT_NEAR(glow.intensity, 20.0f, 1e-4f);
}

TEST(BlendTree, WeightsFollowTheParameters)
{
	BlendTree line;
	// Weights depend on thresholds and positions alone, so the children need no clips. The
	// thresholds 0, 1 and 3 are unevenly spaced: 2 lies halfway between the last two and gives
	// them 0.5 each.
	line.Children = {{nullptr, 0.0f, {}}, {nullptr, 1.0f, {}}, {nullptr, 3.0f, {}}};
	BlendTree plane;
	plane.Type = BlendTreeType::FreeformCartesian2D;
	plane.Children = {{nullptr, 0.0f, {0, 0}}, {nullptr, 0.0f, {1, 0}}, {nullptr, 0.0f, {0, 1}}};
	const struct
	{
		const BlendTree* tree;
		float x;
		float y;
		std::vector<float> expected;
	} cases[] = {
		{&line, -1.0f, 0.0f, {1, 0, 0}},         {&line, 0.5f, 0.0f, {0.5f, 0.5f, 0}},
		{&line, 2.0f, 0.0f, {0, 0.5f, 0.5f}},    {&line, 3.0f, 0.0f, {0, 0, 1}},
		{&line, 10.0f, 0.0f, {0, 0, 1}},         {&plane, 0.0f, 0.0f, {1, 0, 0}},
		{&plane, 1.0f, 0.0f, {0, 1, 0}},         {&plane, 0.5f, 0.0f, {0.5f, 0.5f, 0}},
		{&plane, 10.0f, 10.0f, {0, 0.5f, 0.5f}}, // far outside: the two children facing the point
	};
	for (const auto& c : cases)
	{
		std::vector<float> weights;
		c.tree->Weights(c.x, c.y, weights);
		// Ends the test on a wrong count, since the loop below indexes both lists together. There
		// is one weight per child, in the order of the children, including those at 0.
		ASSERT_EQ(weights.size(), c.expected.size());
		for (std::size_t i = 0; i < weights.size(); ++i)
		{
			EXPECT_NEAR(weights[i], c.expected[i], 1e-5f) << "at " << c.x << ", " << c.y << " child " << i;
		}
	}
	std::vector<float> weights;
	// A tree with no children has nothing to weigh and is expected to give an empty list.
	BlendTree().Weights(1.0f, 1.0f, weights);
	EXPECT_TRUE(weights.empty());
}

} // namespace
} // namespace platform::anim
