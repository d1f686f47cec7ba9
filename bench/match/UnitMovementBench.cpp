// One frame of the movement update and of the movement streaming for a raid's units on one peer: 6 player units and
// 30 monsters, every one followed from records that arrive 10 times a second, plus the owner's packing of its own
// record. The target is under 0.3 ms per frame on one core.
#include "match/combat/StatsManager.h"
#include "match/world/IMovementAgent.h"
#include "match/world/Unit.h"
#include "match/world/UnitMovementController.h"
#include "match/world/UnitMovementSyncController.h"
#include "match/world/UnitSyncCodec.h"
#include "match/world/VitalityComponent.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/modules/records/WireCodec.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{

using platform::math::Vector3;

/// Carries a unit over flat ground.
class FlatAgent final : public Zarnok::IMovementAgent
{
public:
	// The agent keeps a reference and does not own the transform, so it must not be used after the
	// unit's object is gone.
	explicit FlatAgent(platform::core::Transform& unitTransform) : transform(unitTransform) {}
	bool Warp(Vector3 position) override
	{
		transform.SetPosition(position);
		return true;
	}
	// The offset is added as it is, without collision or ground checks, so the measured time holds
	// no navigation cost.
	void Move(Vector3 offset) override { transform.SetPosition(transform.Position() + offset); }
	void SetSpeed(float /*speed*/) override {}
	void SetEnabled(bool /*enabled*/) override {}

private:
	platform::core::Transform& transform;
};

Zarnok::UnitDef MakeDef(const char* id, float speed, float accelerationTime, float decelerationTime)
{
	Zarnok::UnitDef def;
	def.Id = id;
	def.Speed = speed;
	def.LookAroundSpeedCof = 1.0f;
	def.ShootingSpeedCof = 0.6f;
	def.SquatSpeedCof = 0.5f;
	def.AccelerationTime = accelerationTime;
	def.DecelerationTime = decelerationTime;
	def.RotationDamping = 8.0f;
	return def;
}

struct Raid
{
	Raid()
	{
		// Both definitions go in before the first unit is made. Each unit keeps a pointer into
		// this vector, and a later push_back could move the elements and leave those pointers
		// dangling.
		definitions.UnitDefs.push_back(MakeDef("Unit_Player", 3.5f, 0.2f, 0.1f));
		definitions.UnitDefs.push_back(MakeDef("Unit_Zombie", 2.5f, 0.3f, 0.2f));
		for (int index = 0; index < 36; ++index)
		{
			const Zarnok::UnitDef& def = definitions.UnitDefs[index < 6 ? 0 : 1];
			platform::core::SceneObject& object = platform::core::SceneObject::Create("Unit");
			// A 6 by 6 grid with 3 m between neighbours: index 7 stands at (-6, 0, -6) and index
			// 35 at (6, 0, 6). The six players, indexes 0 to 5, fill the row at z = -9.
			object.GetTransform().SetPosition(Vector3(static_cast<float>(index % 6) * 3.0f - 9.0f, 0.0f,
			                                          static_cast<float>(index / 6) * 3.0f - 9.0f));
			object.AddComponent<Zarnok::VitalityComponent>();
			auto& movement = object.AddComponent<Zarnok::UnitMovementController>();
			Zarnok::Unit& unit = object.AddComponent<Zarnok::Unit>();
			stats.CreateMonoStatsController(def, object.GetTransform());
			unit.def = &def;
			unit.NetworkView().SetViewId(1000 + index);
			unit.Initialize(definitions, nullptr, std::make_unique<FlatAgent>(object.GetTransform()));
			auto& sync = object.AddComponent<Zarnok::UnitMovementSyncController>();
			unit.SetSyncController(sync);
			// The components' own updates are switched off because the benchmark calls Step on
			// both by hand; otherwise the frame run below would advance them too.
			movement.SetUpdateEnabled(false);
			sync.SetUpdateEnabled(false);
			units.push_back(&unit);
		}
		app.Step();
	}

	/// The record unit index would send at frame.
	ZarnokProtocol::PackedUnitSyncData RecordOf(size_t index, int frame) const
	{
		Zarnok::UnitMovementInput input;
		// Units start 37 apart in yaw and turn by one per frame, so records six frames apart
		// differ by 6. Unit 2 at frame 6 moves along yaw 80 and looks along 100.
		const float yaw = static_cast<float>(index * 37 + frame);
		input.moveDirection = Zarnok::UnitSyncCodec::DirectionOfYaw(yaw);
		input.lookDirection = Zarnok::UnitSyncCodec::DirectionOfYaw(yaw + 20.0f);
		input.gaz = 1.0f;
		// True for every third unit, 12 of the 36, so both kinds of record are in the mix.
		input.isLookingAround = index % 3 == 0;
		// The position sent is where the unit stands now, not a point on a separate path, so the
		// record does not pull the unit towards some other place.
		return Zarnok::UnitSyncCodec::Pack(input, units[index]->GetTransform().Position(), Vector3::Forward(), 0.8f,
		                                   40.0f);
	}

	platform::core::HeadlessApp app;
	Zarnok::Definitions definitions;
	Zarnok::StatsManager stats;
	std::vector<Zarnok::Unit*> units;
};

void BM_MovementAndSyncFrame(benchmark::State& state)
{
	Raid raid;
	constexpr float frameSeconds = 1.0f / 60.0f;
	int frame = 0;
	for (auto _ : state)
	{
		// At 60 frames a second every sixth frame gives the 10 records a second: frames 0, 6, 12
		// and so on. All units get theirs in the same frame, so the reported time averages one
		// heavy frame with five light ones.
		const bool recordsArrive = frame % 6 == 0;
		for (size_t index = 0; index < raid.units.size(); ++index)
		{
			Zarnok::Unit& unit = *raid.units[index];
			if (recordsArrive)
			{
				// The record is taken in before the two steps, so this frame's movement already
				// works with it.
				unit.SyncController()->UpdateMC(raid.RecordOf(index, frame), 0.0);
			}
			// For each unit the movement steps before the streaming. Keep this order, since both
			// work on the same unit and swapping them would change what is measured.
			unit.MovementController()->Step(frameSeconds);
			unit.SyncController()->Step(frameSeconds);
		}
		if (recordsArrive)
		{
			// The owner's serialisation pass for its own hero.
			benchmark::DoNotOptimize(Wire::Encode(raid.units[0]->SyncController()->Pack()));
		}
		++frame;
	}
	state.counters["units"] = static_cast<double>(raid.units.size());
}
BENCHMARK(BM_MovementAndSyncFrame)->Unit(benchmark::kMicrosecond);

} // namespace
