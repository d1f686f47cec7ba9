#pragma once

#include "libs/utils/Event.h"
#include "match/combat/weapons/AnimationLayer.h"
#include "match/combat/weapons/BodyShape.h"
#include "match/world/VitalityRecords.h"
#include "platform/core/Random.h"

#include <cstdint>
#include <optional>

namespace Zarnok
{

class VitalityComponent;

/// On the unit's validated death the model falls away from its killer ("DieX", "DieZ", a "Variation" of that
/// side's death clips, "Dead"), turned to a free side when a wall stands within 2 m of the fall side. A model
/// without an animator is laid down instead. Variations draw from this peer's own generator.
class DeathDirectionalAnimationLayer final : public AnimationLayer
{
public:
	static constexpr float WallProbeDistance = 2.0f;

	int frontDeathVariationsCount = 1;
	int backDeathVariationsCount = 1;
	int rightDeathVariationsCount = 1;
	int leftDeathVariationsCount = 1;
	/// Default and Terrain.
	uint32_t wallsLayerMask = (1u << 0) | (1u << 3);

	void Attach(Unit& unit) override;
	void Detach(Unit& unit) override;

private:
	void OnDied(const DamageInfoValidated& info);
	std::optional<float> WallOffset(BodySide side) const;
	int VariationsOf(BodySide fall) const;

	BodyShape* bodyShape = nullptr;
	VitalityComponent* vitality = nullptr;
	Event<const DamageInfoValidated&>::Handler diedHandler;
	platform::core::Random random{0};
};

} // namespace Zarnok
