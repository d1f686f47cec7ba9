// One frame of the raid AI on one core: 30 monsters and 4 bots on a map of 40 walls, each seeing the others through
// the physics world and updating its target, then the AI manager's ticks (a window of 10 monster trees and every
// bot tree, the shipped trees). The target is under 0.3 ms per frame. Arguments: monsters, bots.
#include "libs/utils/LayerInfo.h"
#include "match/ai/behaviour/AIManager.h"
#include "match/ai/behaviour/AiTaskTypes.h"
#include "match/ai/behaviour/BotController.h"
#include "match/ai/behaviour/UnitAiBehaviour.h"
#include "match/net/protocol/SharedRecords.h"
#include "match/world/Unit.h"
#include "match/world/UnitsManager.h"
#include "match/world/VitalityComponent.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace
{

using platform::core::SceneObject;
using platform::math::Vector3;
using Zarnok::Unit;
using Zarnok::UnitAiBehaviour;
using Faction = ZarnokProtocol::FactionTags;

void AiFrame(benchmark::State& state)
{
	platform::core::HeadlessApp app;
	Zarnok::RegisterAiTaskTypes();
	// Without the variable the working directory must be the source root, as the resources are
	// then looked up in ./data.
	const char* source = std::getenv("ZARNOK_SOURCE_DIR");
	platform::core::Resources::SetRoot(std::filesystem::path(source != nullptr ? source : ".") / "data");
	// The fixed seed repeats the layout from run to run. Walls and units draw from this one
	// sequence, so an extra draw anywhere shifts everything placed after it.
	platform::core::Random random(23);
	// A point on the ground within a square: spot(30) gives x and z between -30 and 30, with y at
	// 0.
	auto spot = [&random](float half) { return Vector3{random.Range(-half, half), 0.0f, random.Range(-half, half)}; };
	for (int i = 0; i < 40; ++i)
	{
		SceneObject& wall = SceneObject::Create("Wall");
		wall.SetLayer(Zarnok::LayerInfo::Terrain().index);
		wall.GetTransform().SetPosition(spot(30.0f));
		wall.AddComponent<platform::physics::BoxCollider>().SetSize({random.Range(1.0f, 6.0f), 3.0f, 1.0f});
	}
	auto& registry = SceneObject::Create("Units").AddComponent<Zarnok::UnitsManager>();
	auto& ai = SceneObject::Create("AI").AddComponent<Zarnok::AIManager>();
	std::vector<Unit*> units;
	std::vector<UnitAiBehaviour*> trees;
	const int monsters = static_cast<int>(state.range(0));
	const int bots = static_cast<int>(state.range(1));
	for (int i = 0; i < monsters + bots; ++i)
	{
		// Monsters come first: with 30 and 4, indices 0 to 29 are monsters and 30 to 33 are bots.
		const bool monster = i < monsters;
		SceneObject& object = SceneObject::Create(monster ? "Monster" : "Bot");
		const Vector3 at = spot(25.0f);
		object.GetTransform().SetPosition(at);
		ZarnokProtocol::VitalityData vitality;
		vitality.maxHealth = 100;
		vitality.currentHealth = 100;
		object.AddComponent<Zarnok::VitalityComponent>().Setup(vitality);
		Unit& unit = object.AddComponent<Unit>();
		unit.factionTag = monster ? Faction::Mutants : Faction::Stalkers;
		// The unit holds a position of its own beside the transform's. Both get the same point, so
		// that they agree from the first frame.
		unit.position = at;
		unit.forward = Vector3(random.Range(-1.0f, 1.0f), 0.0f, random.Range(-1.0f, 1.0f)).Normalized();
		auto& tree = SceneObject::Create("Tree", &object).AddComponent<UnitAiBehaviour>();
		tree.Setup(unit, registry);
		// Each side is hostile to the other alone, so the 30 monsters have 4 possible targets and
		// each bot has 30.
		tree.hostileFactions = monster ? Faction::Stalkers : Faction::Mutants;
		tree.visionSettings = {15.0f, 120.0f, 5.0f};
		tree.LoadTemplate(monster ? "BehaviorTrees/MonsterChase" : "BehaviorTrees/BotFight");
		if (monster)
		{
			// The manager takes a monster's tree directly, but a bot through its unit and a
			// BotController, which must be given the tree first.
			ai.AddMob(tree);
		}
		else
		{
			auto& brain = object.AddComponent<Zarnok::BotController>();
			brain.SetBehaviour(tree);
			ai.AddBot(unit, brain);
		}
		units.push_back(&unit);
		trees.push_back(&tree);
	}
	// One step before the clock starts keeps what the app does for newly created objects out of
	// the measured frames. The loop below never steps the app, so it times only vision, targets
	// and tree ticks.
	app.Step();
	int frame = 0;
	float now = 1.0f;
	for (auto _ : state)
	{
		for (UnitAiBehaviour* tree : trees)
		{
			// Each tree is handed every unit, its own included: 34 trees with 34 units make 1,156
			// entries a frame, so the cost grows with the square of the unit count. A tree's
			// target update follows its vision update, and all trees are done before the manager
			// ticks.
			tree->UpdateVisionData(units, now);
			tree->UpdateTargetData(now);
		}
		ai.TickBehaviours(frame++);
		// The bench keeps its own clock, which starts at 1 second and moves 16 ms a frame however
		// long the frame really took.
		now += 0.016f;
	}
}

BENCHMARK(AiFrame)->Args({30, 4})->Unit(benchmark::kMicrosecond);

} // namespace
