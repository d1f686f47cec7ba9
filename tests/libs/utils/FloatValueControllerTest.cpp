/*
 * Checks how competing requests from scene objects settle on one target, and how the current value
 * then travels towards it. The fixture collects what OnValueChanged reports in changes. Requests
 * alter the target at once, while the value moves when Advance is given a time or when the app
 * steps a frame.
 */
#include "libs/utils/FloatValueController.h"

#include "platform/core/AnimationCurve.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/SceneObject.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using OlvernLib::Tools::FloatValueController;
using platform::core::SceneObject;

class FloatValueControllerTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		controller = &SceneObject::Create("Controller").AddComponent<FloatValueController>();
		controller->OnValueChanged.AddCallable([this](float v) { changes.push_back(v); });
	}

	// Members are built in declaration order, so the app exists before the initialisers of a and b
	// create their scene objects.
	platform::core::HeadlessApp app;
	SceneObject& a = SceneObject::Create("A");
	SceneObject& b = SceneObject::Create("B");
	FloatValueController* controller = nullptr;
	std::vector<float> changes;
};

TEST_F(FloatValueControllerTest, ArbitratesRequests)
{
	controller->targetResolving = FloatValueController::TargetResolving::Maximum;
	controller->defaultValue = -1.0f;
	controller->RequestValue(a, 2);
	controller->RequestValue(b, 5);
	EXPECT_EQ(controller->Target(), 5.0f);
	controller->UnrequestValue(b);
	EXPECT_EQ(controller->Target(), 2.0f);
	// With no request left the target falls back to defaultValue. The second withdrawal of a, just
	// below, has nothing to remove and must be tolerated.
	controller->UnrequestValue(a);
	EXPECT_EQ(controller->Target(), -1.0f);
	controller->UnrequestValue(a);

	controller->targetResolving = FloatValueController::TargetResolving::Minimum;
	controller->RequestValue(a, 3);
	controller->RequestValue(b, 3);
	EXPECT_EQ(controller->Target(), 3.0f);
	controller->RequestValue(b, 1);
	EXPECT_EQ(controller->Target(), 1.0f);
	// A repeated request from the same source replaces its value in place, so a keeps slot 0 with
	// 7 and the list stays at two.
	controller->RequestValue(a, 7);
	ASSERT_EQ(controller->Requests().size(), 2u);
	EXPECT_EQ(controller->Requests()[0].source, &a);
	EXPECT_EQ(controller->Requests()[0].value, 7.0f);
	// Requests compare by source, not by value.
	EXPECT_TRUE((FloatValueController::Request{&a, 1} == FloatValueController::Request{&a, 2}));
	EXPECT_FALSE((FloatValueController::Request{&a, 1} == FloatValueController::Request{&b, 1}));
}

TEST_F(FloatValueControllerTest, ApproachesWithoutOvershootAndRestsAtTheTarget)
{
	controller->RequestValue(a, 1.0f);
	controller->softingSpeed = 2.0f;
	controller->Advance(0.2f);
	EXPECT_FLOAT_EQ(controller->Value(), 0.4f);
	controller->Advance(0.2f);
	// 0.8 plus a full step of 0.4 would be 1.2, so the step is cut to land on exactly 1.
	controller->Advance(0.2f);
	EXPECT_EQ(controller->Value(), 1.0f);
	const std::size_t raised = changes.size();
	controller->Advance(0.2f);
	EXPECT_EQ(changes.size(), raised);
	EXPECT_EQ(changes.back(), 1.0f);
	controller->UnrequestValue(a);
	controller->Advance(10.0f);
	EXPECT_EQ(controller->Value(), 0.0f);
	EXPECT_EQ(changes.back(), 0.0f);
}

TEST_F(FloatValueControllerTest, CurveScalesTheStepByTheRemainingDistance)
{
	// Full speed one reference delta or more away, half speed at the target.
	controller->softingCurve = platform::core::AnimationCurve::Linear(0, 0.5f, 1, 1);
	controller->softingReferenceDelta = 2.0f;
	controller->RequestValue(a, 4.0f);
	controller->Advance(1.0f);
	EXPECT_FLOAT_EQ(controller->Value(), 1.0f);
	controller->UnrequestValue(a);
	controller->RequestValue(a, 2.0f);
	controller->Advance(0.5f); // distance 1: t = 0.5, factor 0.75
	EXPECT_FLOAT_EQ(controller->Value(), 1.375f);
}

TEST_F(FloatValueControllerTest, FrameUpdatesMoveTheValue)
{
	controller->RequestValue(a, 100.0f);
	app.Step(0.25);
	EXPECT_GT(controller->Value(), 0.0f);
	EXPECT_LE(controller->Value(), 0.25f + 1e-4f);
}

} // namespace
