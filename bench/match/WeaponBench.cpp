// One frame of 36 armed units (6 players and 30 monsters) holding the trigger: burst rifles firing, emptying their
// magazines and reloading, with a shot processor that only counts bullets.
#include "match/combat/AmmoReserve.h"
#include "match/combat/IShotProcessor.h"
#include "match/combat/IWeaponOwner.h"
#include "match/combat/StatsManager.h"
#include "match/combat/Weapon.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/SceneObject.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{

using namespace Zarnok;

class BenchOwner final : public IWeaponOwner
{
public:
	float MovementFactor() const override { return 0.5f; }
	AmmoReserve& Ammo() override { return reserve; }
	platform::math::Vector3 Position() const override { return {}; }

private:
	AmmoReserve reserve;
};

class CountingProcessor final : public IShotProcessor
{
public:
	explicit CountingProcessor(int64_t& bullets) : count(bullets) {}
	void Setup(Weapon& /*weapon*/) override {}
	void Shoot() override { ++count; }

private:
	int64_t& count;
};

void BM_WeaponsFrame(benchmark::State& state)
{
	platform::core::HeadlessApp app;
	StatsManager stats;
	std::vector<std::unique_ptr<BenchOwner>> owners;
	int64_t bullets = 0;
	// Unlimited ammunition, bursts of 3 bullets in one frame five times a second, an instant reload every 10 bursts.
	RangeWeaponDef rifle;
	rifle.MagazineCount = 30;
	rifle.BulletCount = 1;
	rifle.ShootSpeed = 300.0f;
	rifle.BurstShotCount = 3;
	for (int i = 0; i < 36; ++i)
	{
		owners.push_back(std::make_unique<BenchOwner>());
		auto& object = platform::core::SceneObject::Create("WeaponHost");
		auto& weapon = object.AddComponent<Weapon>();
		weapon.Setup(rifle, 30, stats.CreateMonoStatsController(rifle, object.GetTransform()), *owners.back(),
		             std::make_unique<CountingProcessor>(bullets));
		weapon.SetFireIsOn(true);
	}
	for (auto _ : state)
	{
		app.Step(1.0 / 60.0);
	}
	state.counters["bullets/frame"] =
		benchmark::Counter(static_cast<double>(bullets) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_WeaponsFrame);

} // namespace
