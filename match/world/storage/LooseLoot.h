#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace Zarnok
{

/// What a container holds beside its slots' items: rounds, aid kits and hard currency. A mob carries some, rolled
/// with its loot, and drops it in the bag of its backpack.
struct LooseLoot
{
	/// Rounds by ammunition type (Pistol, Rifle, Shotgun).
	std::array<int32_t, 3> ammo{};
	int32_t aidKits = 0;
	int32_t currencyHard = 0;

	bool IsEmpty() const { return aidKits == 0 && currencyHard == 0 && ammo == std::array<int32_t, 3>{}; }
	/// Every count of this at most other's.
	bool FitsIn(const LooseLoot& other) const
	{
		for (std::size_t type = 0; type < ammo.size(); ++type)
		{
			if (ammo[type] > other.ammo[type])
			{
				return false;
			}
		}
		return aidKits <= other.aidKits && currencyHard <= other.currencyHard;
	}

	friend bool operator==(const LooseLoot&, const LooseLoot&) = default;
};

} // namespace Zarnok
