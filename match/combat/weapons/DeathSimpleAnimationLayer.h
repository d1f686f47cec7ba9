#pragma once

#include "match/combat/weapons/DeathAnimationLayer.h"

namespace Zarnok
{

/// On the unit's validated death the model plays one of its death clips ("Variation", "Dead") whoever killed it,
/// and its death sound once where it fell. For models whose deaths have no direction; a model without an animator
/// only sounds.
class DeathSimpleAnimationLayer final : public DeathAnimationLayer
{
public:
	/// [Limit: >= 1]
	int variationsCount = 1;

protected:
	void OnDied(const DamageInfoValidated& info) override;
};

} // namespace Zarnok
