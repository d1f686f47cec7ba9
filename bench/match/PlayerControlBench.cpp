// One frame of the local player's control: the control step with a turning aim stick, then the aim focus picking
// among 36 units (6 players and 30 monsters) around the hero.
#include "match/combat/control/FocusController.h"
#include "match/combat/control/PlayerControlStep.h"
#include "match/world/Unit.h"
#include "match/world/VitalityComponent.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{

using namespace Zarnok;
using platform::core::SceneObject;

/// Every unit visible, with the shipped eyes' cone and a 3 m circle.
class OpenFog final : public IFogVisibility
{
public:
	bool IsHidden(const Unit& /*unit*/) const override { return false; }
	float VisionCone() const override { return 120.0f; }
	float VisionCircle() const override { return 3.0f; }
};

Unit& MakeUnit(float x, float z)
{
	SceneObject& object = SceneObject::Create("Unit");
	object.GetTransform().SetPosition({x, 0.0f, z});
	object.AddComponent<VitalityComponent>();
	Unit& unit = object.AddComponent<Unit>();
	// The place is written twice, to the transform and to the unit's own position field, so code
	// reading either one finds the unit at the same spot.
	unit.position = {x, 0.0f, z};
	return unit;
}

void BM_PlayerControlFrame(benchmark::State& state)
{
	platform::core::HeadlessApp app;
	// The hero goes in first at the origin; the focus object below is created with units[0].
	std::vector<Unit*> units{&MakeUnit(0.0f, 0.0f)};
	for (int i = 0; i < 35; ++i)
	{
		const float angle = static_cast<float>(i) * 0.7f;
		// Units wind round the hero 0.7 rad apart, their distance cycling through seven rings from
		// 2 to 17 m. For i = 8 that is 5.6 rad and 4.5 m; i = 6, 13, 20, 27 and 34 stand at 17 m,
		// past the 15 given to focus.Distance.
		const float distance = 2.0f + static_cast<float>(i % 7) * 2.5f;
		units.push_back(&MakeUnit(std::sin(angle) * distance, std::cos(angle) * distance));
	}
	FocusController& focus = SceneObject::Create("Focus", &units[0]->Object()).AddComponent<FocusController>();
	const OpenFog fog;
	focus.Setup(units, &fog);
	focus.SetupConfiguration({60.0f, 0.3f, 1.0f, 1.0f});
	focus.Distance = 15.0f;

	PlayerControlStep step({platform::core::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f), 1.0f});
	step.turnToMoveDirUsualDelay = 0.7f;
	step.turnToMoveDirAfterSnapDelay = 2.0f;
	PlayerControlFrame frame;
	frame.deltaTime = 1.0f / 60.0f;
	frame.pressFire = true;
	frame.move = {0.3f, 0.8f};
	frame.weaponAimAssist = {30.0f, 0.5f};
	for (auto _ : state)
	{
		frame.sceneTime += frame.deltaTime;
		// The stick keeps a length of 0.6 and turns one radian per second of scene time, a full
		// circle in about 377 frames.
		frame.look = {std::sin(frame.sceneTime) * 0.6f, std::cos(frame.sceneTime) * 0.6f};
		// The step gets the target picked in the frame before, because this frame's picking needs
		// the look direction the step is about to return. Hence the order Step, SetDirection,
		// UpdateTarget.
		frame.focusTarget = focus.Target();
		const PlayerControlResult result = step.Step(frame);
		focus.SetDirection(result.movement.lookDirection);
		focus.UpdateTarget();
		benchmark::DoNotOptimize(result);
	}
}
BENCHMARK(BM_PlayerControlFrame);

} // namespace
