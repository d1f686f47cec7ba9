/*
 * Checks how loot is rolled, placed in containers and moved between storages, using the shipped
 * definitions with a few values overwritten in memory. LootScene joins an app, the match item
 * table and the container manager into one client; StashMap adds a map whose stash placements are
 * drawn when GenerateLoot runs. The rolls draw from the shared GlobalRandom, so its seed is set
 * before a roll whose result matters, and equal seeds must give equal results. The last test feeds
 * a transfer notification to the item table and follows it through two StorageControllers.
 */
#include "match/world/LootContainersManager.h"

#include "match/net/protocol/CombatRecords.h"
#include "match/world/GenrefGroup.h"
#include "match/world/MapManager.h"
#include "match/world/StashGenref.h"
#include "match/world/StashManager.h"
#include "match/world/StorageController.h"
#include "match/world/StorageManager.h"
#include "platform/core/GlobalRandom.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/engine/definitions/DefinitionsUtils.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

using platform::core::GlobalRandom;
using platform::core::SceneObject;
using Zarnok::Lootable;
using Zarnok::LootableDef;
using Zarnok::LootableMappingDef;
using Zarnok::RolledLoot;

const platform::math::Quaternion Identity = platform::math::Quaternion::Identity();

Zarnok::Definitions ShippedDefinitions()
{
	// Without the variable the path starts at the working directory, so the test then has to run
	// from the source root. The null check comes first because a path cannot be built from a null
	// pointer.
	const char* root = std::getenv("ZARNOK_SOURCE_DIR");
	return TavrikLib::SharedLogic::DefinitionsUtils::LoadFolder(std::filesystem::path(root != nullptr ? root : ".") /
	                                                            "data" / "Definitions");
}

/// One client's scene: the match item table and the loot containers, over the shipped definitions.
struct LootScene
{
	explicit LootScene(const Zarnok::Definitions& definitions)
	{
		containers.Initialize(storage, definitions);
	}

	// Members are initialised in this order: the app has to exist before the two Create calls, and
	// the constructor body then sees both components.
	platform::core::HeadlessApp app;
	Zarnok::StorageManager& storage = SceneObject::Create("Storage").AddComponent<Zarnok::StorageManager>();
	Zarnok::LootContainersManager& containers =
		SceneObject::Create("Lootables").AddComponent<Zarnok::LootContainersManager>();
};

class LootContainersTest : public testing::Test
{
protected:
	/// A container definition of its own with the given mapping rows and ammunition rows (tag "TestAmmo").
	LootableDef& Container(int32_t itemsMin, int32_t itemsMax, std::vector<LootableMappingDef> rows,
	                       std::vector<Zarnok::AmmoLootPresetDef> ammo = {})
	{
		// The dictionary gives out a const definition; the cast lets the test edit it in place.
		// Each call changes this same Lootable_Box, so a reference from an earlier call shows the
		// later values.
		auto& def = const_cast<LootableDef&>(*definitions.LootableDefDict.At("Lootable_Box"));
		def.ItemsMin = itemsMin;
		def.ItemsMax = itemsMax;
		def.AidkitChance = 0.0f;
		def.CurrencyHardChance = 0.0f;
		def.AmmoPreset = "TestAmmo";
		// Drops the shipped rows and those of an earlier call, so the pool holds just the given
		// rows.
		std::erase_if(definitions.LootableMappingDefs,
		              [](const LootableMappingDef& row) { return row.LootableId == "Lootable_Box"; });
		for (LootableMappingDef& row : rows)
		{
			row.LootableId = "Lootable_Box";
			definitions.LootableMappingDefs.push_back(row);
		}
		for (Zarnok::AmmoLootPresetDef& row : ammo)
		{
			row.Tag = "TestAmmo";
			definitions.AmmoLootPresetDefs.push_back(row);
		}
		return def;
	}

	// Declared before scene, which is built from it. The scene reads it live: rows changed by
	// Container after the scene was made still count in the next roll.
	Zarnok::Definitions definitions = ShippedDefinitions();
	LootScene scene{definitions};
};

TEST_F(LootContainersTest, ThePoolEmptiesPersistentRowsRepeatAndTagsExcludeEachOther)
{
	// A row reads container, item, weight, persistent, tags. A single row leaves the pool once
	// picked, so two of them yield 2 items though 3 are asked; a persistent row stays and fills
	// all 3.
	const struct
	{
		const char* name;
		int32_t count;
		std::vector<LootableMappingDef> rows;
		std::vector<std::string> possible;
		size_t items;
	} cases[] = {
		{"two single rows, three asked", 3, {{"", "SellableLoot_Nuts", 5, false, {}}, {"", "SellableLoot_Gears", 5, false, {}}},
		 {"SellableLoot_Nuts", "SellableLoot_Gears"}, 2},
		{"a persistent row", 3, {{"", "SellableLoot_Nuts", 5, true, {}}}, {"SellableLoot_Nuts"}, 3},
		{"a tag shared with a persistent row", 4,
		 {{"", "SellableLoot_Nuts", 1000, true, {"x"}}, {"", "SellableLoot_Gears", 1, true, {"x"}},
		  {"", "SellableLoot_Gold", 1, false, {}}},
		 {"SellableLoot_Nuts", "SellableLoot_Gold"}, 4},
	};
	for (const auto& row : cases)
	{
		const LootableDef& def = Container(row.count, row.count, row.rows);
		// In the third case the weights are 1000, 1 and 1; seed 5 makes Nuts the first pick, which
		// shuts out Gears but not Nuts itself, so four items still come.
		GlobalRandom::InitState(5);
		const RolledLoot loot = scene.containers.GenerateLootData(def);
		ASSERT_EQ(loot.itemIds.size(), row.items) << row.name;
		for (const std::string& item : loot.itemIds)
		{
			EXPECT_NE(std::ranges::find(row.possible, item), row.possible.end()) << row.name << ": " << item;
		}
	}
	// The first row of the last case is picked first at seed 5, so the other "x" row can never come.
	EXPECT_EQ(scene.containers.GenerateLootData(Container(1, 1, cases[2].rows)).itemIds.size(), 1u);
}

TEST_F(LootContainersTest, TheDrawsComeInTheDocumentedOrder)
{
	// Two single rows of weights 3 and 7, three asked: two chances, the count, two picks, then the ammunition
	// rows of the preset (the second pistol row overwrites the first).
	LootableDef& def = Container(3, 3, {{"", "SellableLoot_Nuts", 3, false, {}}, {"", "SellableLoot_Gears", 7, false, {}}},
	                             {{"", Zarnok::AmmoType::Pistol, 1.0f, 10, 30}, {"", Zarnok::AmmoType::Rifle, 0.0f, 5, 9},
	                              {"", Zarnok::AmmoType::Pistol, 1.0f, 40, 50}});
	def.AidkitChance = 0.5f;
	def.CurrencyHardChance = 1.0f;

	// A second generator with the same seed repeats the draws by hand, in the order the roll must
	// make them; a draw swapped, added or left out makes the two differ.
	platform::core::Random replay(321);
	const bool aid = replay.Range(0.0f, 0.99f) < 0.5f;
	(void)replay.Range(0.0f, 0.99f); // the hard currency: a chance of 1 always wins
	(void)replay.Range(3, 4);        // the count
	// The weights add up to 10: below 3 is Nuts, otherwise Gears. A draw of 4.2 takes Gears, and
	// the second pick then runs over the 3 left. The third item asked for finds an empty pool and
	// draws nothing.
	const float first = replay.Range(0.0f, 10.0f);
	const std::string firstItem = first < 3.0f ? "SellableLoot_Nuts" : "SellableLoot_Gears";
	(void)replay.Range(0.0f, first < 3.0f ? 7.0f : 3.0f);
	(void)replay.Range(0.0f, 0.99f); // the first pistol row's chance
	(void)replay.Range(10, 31);
	(void)replay.Range(0.0f, 0.99f); // the rifle row's chance, which fails
	(void)replay.Range(0.0f, 0.99f);
	// The upper bound is exclusive for whole numbers, so 40 to 50 needs 51. This amount replaces
	// the 10 to 30 of the first pistol row instead of being added to it.
	const int32_t pistol = replay.Range(40, 51);

	GlobalRandom::InitState(321);
	const RolledLoot loot = scene.containers.GenerateLootData(def);
	// Equal states mean the same number of draws: two chances, the count, two picks, two for each
	// pistol row and one for the rifle row, whose failed chance skips the amount.
	EXPECT_EQ(GlobalRandom::Instance().State(), replay.State()) << "ten draws";
	ASSERT_EQ(loot.itemIds.size(), 2u);
	EXPECT_EQ(loot.itemIds[0], firstItem);
	EXPECT_EQ(loot.aidKits, aid ? 1 : 0);
	EXPECT_EQ(loot.currencyHard, 1);
	EXPECT_EQ(loot.ammo, (Lootable::Ammo{pistol, 0, 0}));
}

TEST_F(LootContainersTest, ChancesOfOneAlwaysWinAndOfZeroNever)
{
	// Chances are drawn from 0 to 0.99 and win when the draw is below the chance, so 0.995 is as
	// certain as 1, and a draw of 0 still loses against 0.
	for (const float chance : {1.0f, 0.995f, 0.0f})
	{
		LootableDef& def = Container(0, 0, {});
		def.AidkitChance = chance;
		def.CurrencyHardChance = chance;
		for (int seed = 0; seed < 20; ++seed)
		{
			GlobalRandom::InitState(seed);
			const RolledLoot loot = scene.containers.GenerateLootData(def);
			EXPECT_EQ(loot.aidKits, chance > 0.0f ? 1 : 0) << chance;
			EXPECT_EQ(loot.currencyHard, chance > 0.0f ? 1 : 0) << chance;
			EXPECT_TRUE(loot.itemIds.empty());
		}
	}
}

/// A map with one loot group of six stash placements, three drawn.
struct StashMap
{
	explicit StashMap(LootScene& scene)
	{
		SceneObject& mapObject = SceneObject::Create("Map");
		map = &mapObject.AddComponent<Zarnok::MapManager>();
		auto& group = SceneObject::Create("Loot", &mapObject).AddComponent<Zarnok::GenrefGroup>();
		group.range = {3, 3};
		const std::array<const char*, 3> kinds{"Lootable_Box", "Lootable_MilitaryCrate", "Lootable_Box"};
		for (int index = 0; index < 6; ++index)
		{
			SceneObject& place = SceneObject::Create("Stash_" + std::to_string(index), &mapObject);
			// Places stand 10 apart, so a position tells which placement a stash came from.
			place.GetTransform().SetPosition({10.0f * static_cast<float>(index), 0.0f, 0.0f});
			auto& genref = place.AddComponent<Zarnok::StashGenref>();
			genref.id = index;
			genref.lootableDefId = kinds[static_cast<size_t>(index % 3)];
			genref.visuals = &SceneObject::Create("Crate", &place);
			group.genrefs.emplace_back(&genref);
		}
		map->lootGroups.emplace_back(&group);
		stashes = &mapObject.AddComponent<Zarnok::StashManager>();
		stashes->Initialize(*map, scene.storage, scene.containers);
	}

	// Pointers into the client's scene: the objects outlive this struct, which is why roll may
	// drop it and return the client alone.
	Zarnok::MapManager* map = nullptr;
	Zarnok::StashManager* stashes = nullptr;
};

TEST_F(LootContainersTest, TwoClientsSeededAlikeRollTheSameStashes)
{
	auto roll = [this](int seed)
	{
		auto client = std::make_unique<LootScene>(definitions);
		StashMap map(*client);
		// Seeded after the scene and map are built and right before the roll, so building them
		// cannot shift the draws.
		GlobalRandom::InitState(seed);
		map.stashes->GenerateLoot();
		return client;
	};
	const std::unique_ptr<LootScene> first = roll(1234);
	const std::vector<Lootable*>& stashes = first->containers.Lootables();
	ASSERT_EQ(stashes.size(), 3u);
	std::vector<Zarnok::StorageManager::StorageItemData> items = first->storage.items;
	std::vector<std::vector<int32_t>> slots;
	// Runs on across the stashes: if the first holds 3 items they are 0 to 2 and the second begins
	// at 3.
	int32_t next = 0;
	for (size_t index = 0; index < stashes.size(); ++index)
	{
		const Lootable& stash = *stashes[index];
		EXPECT_EQ(stash.StorageId(), static_cast<int32_t>(index) + 1) << "stash storage ids count from 1";
		EXPECT_TRUE(stash.isStash);
		EXPECT_EQ(stash.Storage()->LoadCapacity(), -1);
		EXPECT_EQ(stash.Object().GetComponentInChildren<Zarnok::StorageController>(), stash.Storage());
		ASSERT_NE(stash.GetTransform().Find("Crate"), nullptr) << "the placement's visuals went with it";
		const std::span<const int32_t> held = stash.Storage()->Items();
		slots.emplace_back(held.begin(), held.end());
		for (const int32_t item : held)
		{
			EXPECT_EQ(item, next++) << "stash items fill the table in order";
		}
		// Told apart by the inspection time, 4 for a crate and 2 for a box; a crate holds 2 to 4
		// items and a box 1 to 3.
		const bool crate = stash.inspectionTime == 4;
		EXPECT_TRUE(crate || stash.inspectionTime == 2);
		EXPECT_GE(held.size(), crate ? 2u : 1u);
		EXPECT_LE(held.size(), crate ? 4u : 3u);
	}
	EXPECT_EQ(static_cast<int32_t>(items.size()), next);
	for (const auto& item : items)
	{
		EXPECT_FLOAT_EQ(item.durabilityPercent, 1.0f);
		EXPECT_FALSE(item.weaponModules.has_value());
	}

	const std::unique_ptr<LootScene> second = roll(1234);
	EXPECT_EQ(second->storage.items, items);
	ASSERT_EQ(second->containers.Lootables().size(), 3u);
	for (size_t index = 0; index < 3; ++index)
	{
		const Lootable& stash = *second->containers.Lootables()[index];
		EXPECT_EQ(stash.StorageId(), stashes[index]->StorageId());
		EXPECT_EQ(std::vector<int32_t>(stash.Storage()->Items().begin(), stash.Storage()->Items().end()), slots[index]);
		EXPECT_EQ(stash.ammo, stashes[index]->ammo);
		EXPECT_EQ(stash.aidKits, stashes[index]->aidKits);
		EXPECT_EQ(stash.GetTransform().Position(), stashes[index]->GetTransform().Position());
	}
	const std::unique_ptr<LootScene> other = roll(99);
	EXPECT_NE(other->storage.items, items) << "another seed rolls other stashes";
}

TEST_F(LootContainersTest, TheNearbyContainerIsTheFirstMadeWithinRange)
{
	for (int id : {1, 2, 3})
	{
		scene.storage.Storages().Create(id, 2, -1);
	}
	// Both are within reach of the origin and the farther one is made first: it must be returned
	// although the other is closer, so the search goes by order and not by distance.
	Lootable& farther = scene.containers.CreateLootable(1, {}, 0, 0, nullptr, {3.9f, 0.0f, 0.0f}, Identity);
	Lootable& nearer = scene.containers.CreateLootable(2, {}, 0, 0, nullptr, {1.0f, 0.0f, 0.0f}, Identity);
	scene.containers.CreateLootable(3, {}, 0, 0, nullptr, {20.0f, 0.0f, 0.0f}, Identity);
	EXPECT_EQ(scene.containers.TryGetLootableNearby({0.0f, 0.0f, 0.0f}), &farther);
	EXPECT_EQ(scene.containers.TryGetLootableNearby({24.0f, 0.0f, 0.0f}), nullptr) << "exactly 4 away is not near";
	EXPECT_EQ(scene.containers.TryGetLootable(2), &nearer);
	EXPECT_EQ(scene.containers.TryGetLootable(7), nullptr);

	std::vector<int32_t> removed;
	scene.containers.onLootContainerRemoved.AddCallable([&removed](Lootable& gone) { removed.push_back(gone.StorageId()); });
	scene.containers.RemoveLootable(farther);
	EXPECT_EQ(removed, (std::vector<int32_t>{1}));
	EXPECT_EQ(scene.containers.TryGetLootableNearby({0.0f, 0.0f, 0.0f}), &nearer);
}

TEST_F(LootContainersTest, TheInspectionTimerStaysWithinItsTime)
{
	scene.storage.Storages().Create(1, 1, -1);
	Lootable& lootable = scene.containers.CreateLootable(1, {}, 0, 0, nullptr, {}, Identity);
	std::vector<float> progress;
	lootable.onLocalInspectionProgressChanged.AddCallable([&progress](float value) { progress.push_back(value); });
	// A negative value is held at 0, where the timer already stands, so nothing is reported.
	lootable.SetLocalInspectionTimer(-1.0f);
	EXPECT_FLOAT_EQ(lootable.LocalInspectionTimer(), 0.0f);
	EXPECT_TRUE(progress.empty()) << "no change";
	lootable.SetLocalInspectionTimer(1.5f);
	// Differs from 1.5 by one float step, too little to count as a change, hence just two reports:
	// 1.5 of 3 s is 0.5, and 10 is held at 3, giving 1.
	lootable.SetLocalInspectionTimer(1.5f + 1e-7f);
	lootable.SetLocalInspectionTimer(10.0f);
	EXPECT_EQ(progress, (std::vector<float>{0.5f, 1.0f}));
	lootable.inspectionTime = 0;
	EXPECT_FLOAT_EQ(lootable.LocalInspectionProgress(), 1.0f) << "an instant inspection, not a division by zero";
}

TEST_F(LootContainersTest, AStorageControllerAnswersFromItsLiveSlotsAndRelaysChanges)
{
	const_cast<Zarnok::ItemDef&>(*definitions.ItemDefDict.At("SellableLoot_Nuts")).Weight = 800;
	const_cast<Zarnok::ItemDef&>(*definitions.ItemDefDict.At("SellableLoot_Gears")).Weight = 300;
	scene.storage.items = {{"SellableLoot_Nuts", 4, 1.0f, {}, {}, 0, 0}, {"SellableLoot_Gears", 4, 1.0f, {}, {}, 0, 0}};
	scene.storage.Storages().Create(1, std::vector<int32_t>{-1, 0, -1}, 1000);
	scene.storage.Storages().Create(2, std::vector<int32_t>{1, -1}, -1);
	auto& backpack = SceneObject::Create("Backpack").AddComponent<Zarnok::StorageController>();
	backpack.Initialize(scene.storage, definitions, 1);
	auto& pile = SceneObject::Create("Pile").AddComponent<Zarnok::StorageController>();
	pile.Initialize(scene.storage, definitions, 2);

	EXPECT_EQ(backpack.GetTotalWeight(), 800);
	EXPECT_EQ(backpack.GetOcupiedIndexes(), (std::vector<uint8_t>{1}));
	EXPECT_EQ(backpack.TryGetEmptyIndex(), 0);
	std::string error;
	// Both items weigh 800 + 300 = 1100 against a limit of 1000. The optional last argument is
	// added to that: 1100 - 99 = 1001 is still refused, 1100 - 100 = 1000 is accepted, so the
	// limit itself is allowed.
	EXPECT_FALSE(backpack.InsertValid(0, 1, error));
	EXPECT_EQ(error, "NoFreeLoad");
	EXPECT_FALSE(backpack.InsertValid(0, 1, error, -99));
	EXPECT_TRUE(backpack.InsertValid(0, 1, error, -100));
	EXPECT_TRUE(error.empty());
	EXPECT_FALSE(backpack.InsertValid(3, 1, error, -1000));
	EXPECT_EQ(error, "InvalidIndex");
	EXPECT_TRUE(pile.InsertValid(1, 0, error)) << "unlimited load";

	std::vector<std::string> changes;
	for (Zarnok::StorageController* controller : {&backpack, &pile})
	{
		controller->onContentChanged.AddCallable([&changes](Zarnok::StorageController& changed, int32_t slot)
		                                         { changes.push_back(changed.Object().Name() + " " + std::to_string(slot)); });
	}
	// Item 1 goes from slot 0 of storage 2 to slot 2 of storage 1; the source reports before the
	// target.
	std::array<uint8_t, 1> from{0};
	std::array<uint8_t, 1> to{2};
	scene.storage.OnItemsTransferNotification(
		{2, ZarnokProtocol::MemorySlice<uint8_t>::Of(from), 1, ZarnokProtocol::MemorySlice<uint8_t>::Of(to)});
	EXPECT_EQ(changes, (std::vector<std::string>{"Pile 0", "Backpack 2"}));
	// 800 + 300, above the limit of 1000: the notification is applied without the check
	// InsertValid makes, and the controller sees it without a new Initialize.
	EXPECT_EQ(backpack.GetTotalWeight(), 1100);
	EXPECT_FALSE(pile.HasAnyOccupiedSlot());
	EXPECT_TRUE(pile.GetOcupiedIndexes().empty());
}

} // namespace
