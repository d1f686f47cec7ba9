#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Zarnok
{
class Definitions;
}

namespace servers::room::authority
{

/// What the design data lets a raid unit have and deal. The authority takes a unit's maximum health from here and
/// refuses announcements and damage requests beyond it.
struct RaidLimits
{
	/// Health of each unit definition, by its position in the units page (a unit's unitDefIndex).
	std::vector<int32_t> UnitHealth;
	/// (armour, damage reduction) of each body armour; a unit without armour announces (0, 0).
	std::vector<std::pair<int32_t, int32_t>> BodyArmors;
	/// The most one weapon hit (one pellet) may deal: the largest bullet damage raised by the best bullet-damage
	/// buff in every roll its weapon and a module in each of its slots can make, or the largest melee damage times
	/// that weapon's backstab factor.
	int32_t MaxHitDamage = 0;
	/// The item type (Zarnok::ItemType) of each item definition, by its id.
	std::map<std::string, uint8_t, std::less<>> ItemTypes;

	static RaidLimits FromDefinitions(const Zarnok::Definitions& definitions);

	/// The definition health of unitDefIndex; none for an index outside the units page.
	std::optional<int32_t> HealthOf(int32_t unitDefIndex) const;
	/// True for no armour (0, 0) and for the exact values of one body armour.
	bool IsKnownArmor(int32_t armor, int32_t damageReduction) const;
	/// The item type of the item definition id; none for an id the definitions do not know.
	std::optional<uint8_t> ItemTypeOf(std::string_view id) const;
};

} // namespace servers::room::authority
