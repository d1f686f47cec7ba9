#pragma once

#include "match/combat/weapons/BodyShape.h"
#include "match/combat/weapons/DeathAnimationLayer.h"

#include <cstdint>
#include <optional>

namespace Zarnok
{

/// On the unit's validated death the model falls away from its killer ("DieX", "DieZ", a "Variation" of that
/// side's death clips, "Dead"), turned to a free side when a wall stands within 2 m of the fall side. A model
/// without an animator is laid down instead. Either way the model's death sound plays once where it fell.
class DeathDirectionalAnimationLayer final : public DeathAnimationLayer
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

protected:
	void OnDied(const DamageInfoValidated& info) override;

private:
	std::optional<float> WallOffset(BodySide side) const;
	int VariationsOf(BodySide fall) const;

	BodyShape* bodyShape = nullptr;
};

} // namespace Zarnok
