#pragma once

#include "match/ai/behaviour/UnitTask.h"

namespace Zarnok
{

class UnitHearing;

/// The hearing beside the tree (a UnitHearing on the tree's object); nullptr for a unit that hears nothing.
UnitHearing* HearingOf(const UnitAiBehaviour& tree);

/// Success when the unit heard enough: with noiseMask 0, when anything is remembered (or when noiseWeightThreshold
/// is 0 or less); else when the remembered noises of the mask weigh at least noiseWeightThreshold together.
class HearedSomething final : public UnitConditional
{
public:
	int noiseMask = 0;
	int noiseWeightThreshold = 0;

protected:
	platform::bt::TaskStatus OnUpdate() override;
};

} // namespace Zarnok
