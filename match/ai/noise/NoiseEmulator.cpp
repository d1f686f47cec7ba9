/*
 * Counts down a random period and raises a noise through the noise manager each time it runs out.
 * Start looks the manager up once; without one the timer keeps running but nothing is heard.
 */
#include "match/ai/noise/NoiseEmulator.h"

#include "match/ai/noise/NoiseManager.h"
#include "platform/core/EngineObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace Zarnok
{

void NoiseEmulator::Start()
{
	noiseManager = platform::core::EngineObject::FindObjectOfType<NoiseManager>();
	if (noiseManager.Get() == nullptr)
	{
		platform::core::Log::Warning("NoiseEmulator: no noise manager; " + Object().Name() + " stays silent");
	}
}

void NoiseEmulator::OnEnable()
{
	// Every enabling begins a full new period, whatever was left of the last one.
	DrawTimer();
}

void NoiseEmulator::DrawTimer()
{
	invokationTimer = random.Range(periodSpan.x, periodSpan.y);
}

void NoiseEmulator::Update()
{
	invokationTimer -= platform::core::Time::DeltaTime();
	if (invokationTimer > 0.0f)
	{
		return;
	}
	// The new period starts from this frame and the overshoot is dropped, so a long frame yields
	// one noise and no burst to catch up.
	DrawTimer();
	if (NoiseManager* manager = noiseManager.Get())
	{
		manager->EmulateNoise(noiseType, GetTransform().Position(), ZarnokProtocol::FactionTags::NONE, nullptr);
	}
}

} // namespace Zarnok
