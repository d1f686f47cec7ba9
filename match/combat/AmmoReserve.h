#pragma once

#include "shared_logic/engine/definitions/DefinitionEnums.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace Zarnok
{

/// A unit's ammunition by type, never below 0. A type outside the known ones (it may come from the network) holds
/// nothing and takes no change. Main thread only.
class AmmoReserve
{
public:
	/// Rounds of type; 0 for an unknown type.
	int32_t Total(AmmoType type) const;
	/// Sets the rounds of type, floored at 0.
	void Set(AmmoType type, int32_t amount);
	/// Adds delta (negative spends), floored at 0; returns the change actually made.
	int32_t Change(AmmoType type, int32_t delta);

private:
	static bool Known(AmmoType type);

	std::array<int32_t, static_cast<std::size_t>(AmmoType::Count)> totals{};
};

} // namespace Zarnok
