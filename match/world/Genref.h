#pragma once

#include "platform/core/Component.h"

#include <cstdint>

namespace Zarnok
{

/// A spot of the map where something may appear (a stash, a noise trap, a monster, an extraction zone); the base
/// of the placement kinds. Its group draws, at load, whether it is used; an unused one has its object switched off.
class Genref : public platform::core::Component
{
public:
	/// Identifies the placement within its map; messages refer to placements by it. -1 when unset.
	int32_t id = -1;
	/// Relative chance of being drawn within its group; 0 is drawn only as the last candidate left.
	float weight = 1.0f;
};

} // namespace Zarnok
