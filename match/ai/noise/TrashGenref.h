#pragma once

#include "match/ai/noise/NoiseTypes.h"
#include "match/world/Genref.h"

namespace Zarnok
{

/// A spot of the map where a noise trap (rubbish that rattles when run over) may lie; its children are the
/// rubbish's models.
class TrashGenref final : public Genref
{
public:
	NoiseType noiseType = NoiseType::Glass;
	/// Radius of the trap's trigger sphere.
	float triggerRadius = 0.8f;
};

} // namespace Zarnok
