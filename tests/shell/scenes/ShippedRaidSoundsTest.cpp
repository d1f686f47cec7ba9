/*
 * Collects the sound names that weapons, units and raid objects use, from constants in the code
 * and from the shipped design tables, and checks each against the groups that the raid's sound
 * list provides. Nothing is played; the names alone are compared.
 */
#include "match/combat/weapons/AidKitSupply.h"
#include "match/combat/weapons/BulletProjectile.h"
#include "match/world/ExterminationManager.h"
#include "match/world/ExtractionZone.h"
#include "match/world/LootableIndicator.h"
#include "match/world/VitalityComponent.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/Resources.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/engine/definitions/DefinitionsUtils.h"
#include "shell/raid/GameplaySceneJoin.h"
#include "tests/fixtures/audio/ShippedSoundGroups.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace
{

std::filesystem::path DataRoot()
{
	// The path is compiled in through a macro, so the test reads no environment variable for it.
	return ZARNOK_TEST_DATA_DIR;
}

TEST(ShippedRaidSounds, EverySoundTheWeaponsAndTheRaidPlayIsAGroupWhoseFilesExist)
{
	platform::core::HeadlessApp app;
	const std::filesystem::path previousRoot = platform::core::Resources::Root();
	platform::core::Resources::SetRoot(DataRoot());
	const std::set<std::string> known = Zarnok::Testing::ShippedSoundGroups(Zarnok::GameplaySceneJoin::RaidSoundGroups);

	const Zarnok::Definitions definitions =
		TavrikLib::SharedLogic::DefinitionsUtils::LoadFolder(DataRoot() / "Definitions");
	// A set, so a sound shared by several weapons or units is looked up once and reported once.
	std::set<std::string> played = {Zarnok::AidKitSupply::HealSound,
	                                Zarnok::ExterminationManager::CountdownSound,
	                                Zarnok::ExterminationManager::RambleSound,
	                                Zarnok::ExtractionZone::ExtractionSoundId,
	                                Zarnok::LootableIndicator::InspectionSoundId,
	                                std::string(Zarnok::VitalityComponent::UnitImpactSound),
	                                std::string(Zarnok::BulletProjectile::TerrainImpactSound)};
	for (const auto& weapon : definitions.RangeWeaponDefs)
	{
		// The names go in as the tables hold them. An empty field is not skipped: it becomes a
		// name like the others and has to be a known group too.
		played.insert({weapon.ShotSound, weapon.DryShotSound, weapon.ReloadingSound});
	}
	for (const auto& visuals : definitions.UnitVisualsDefs)
	{
		played.insert({visuals.Sound_FootSteps, visuals.Sound_Death});
	}
	for (const auto& melee : definitions.MeleeWeaponDefs)
	{
		played.insert({melee.StartAttackSound, melee.AttackSound});
	}
	for (const std::string& name : played)
	{
		// Not fatal, so one run lists all the missing groups.
		EXPECT_TRUE(known.contains(name)) << "no sound group " << name;
	}
	platform::core::Resources::SetRoot(previousRoot);
}

} // namespace
