#pragma once

#include "match/ai/noise/NoiseTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Random.h"
#include "platform/math/Vector2.h"

namespace Zarnok
{

class NoiseManager;

/// A scripted noise source (the tutorial's barricade and gunshot noises): while enabled it emulates a noise of its
/// type at its own position, of no faction and no unit, every period drawn from periodSpan. The periods are drawn
/// on this peer alone. Main thread only.
class NoiseEmulator final : public platform::core::Component
{
public:
	NoiseType noiseType = NoiseType::Glass;
	/// Shortest and longest period, seconds.
	platform::math::Vector2 periodSpan{5.0f, 5.0f};

	/// Seconds until the next noise.
	float InvokationTimer() const { return invokationTimer; }

protected:
	void Start() override;
	void OnEnable() override;
	void Update() override;

private:
	void DrawTimer();

	platform::core::Handle<NoiseManager> noiseManager;
	platform::core::Random random = platform::core::Random::FromEntropy();
	float invokationTimer = 0.0f;
};

} // namespace Zarnok
