/*
 * Checks that resource paths are built from a fixed folder, a type or unit name and the item's own
 * name, joined by slashes.
 */
#include "libs/utils/ResourcePath.h"

#include "platform/runtime/Enum.h"

#include <gtest/gtest.h>

namespace resource_path_testing
{

enum class ItemType
{
	Weapon,
	Armor,
};
ZARNOK_DESCRIBE_ENUM(ItemType, Weapon, Armor)

} // namespace resource_path_testing

namespace
{

using resource_path_testing::ItemType;

TEST(ResourcePath, IconPathsUseTheItemTypeName)
{
	EXPECT_EQ(Project::ResourcePath::Items::Icon(ItemType::Armor, "helmet"), "Sprites/Armor/helmet");
	// 7 matches no described enumerator, so the number itself takes the place of the type name.
	EXPECT_EQ(Project::ResourcePath::Items::Icon(static_cast<ItemType>(7), "odd"), "Sprites/7/odd");
	EXPECT_EQ(Project::ResourcePath::Unit::GetVisualsPath("Wolf"), "Visuals/Units/Wolf");
	EXPECT_EQ(Project::ResourcePath::Shooting::WeaponModel("Rifle"), "Visuals/Weapons/Rifle");
}

} // namespace
