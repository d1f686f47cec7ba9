/*
 * Runs whole raid loads in a simulated room, from the first Load call to the end of the match or a
 * failed start, and checks what the clients end up with. MakeRoom adds the peers, publishes the
 * room properties and sets up one controller per peer; LoadAll starts them; Pump then advances the
 * room until a condition holds. A test that needs other services copies a peer's SceneServices,
 * changes the copy and calls Setup again before LoadAll. Scene objects are created without naming
 * a peer, so the peer concerned is activated first.
 */
#include "match/world/GameplaySceneController.h"

#include "WorldTestRoom.h"
#include "match/ai/noise/EnvironmentManager.h"
#include "match/net/RoomProperties.h"
#include "match/world/ExterminationManager.h"
#include "match/world/BagsManager.h"
#include "match/world/ExtractionManager.h"
#include "match/world/GenrefGroup.h"
#include "match/world/IMobPopulation.h"
#include "match/world/LootContainersManager.h"
#include "match/world/MapManager.h"
#include "match/world/PlayerStorages.h"
#include "match/world/PlayersManager.h"
#include "match/world/StashGenref.h"
#include "match/world/StashManager.h"
#include "match/world/StorageController.h"
#include "match/world/StorageManager.h"
#include "match/world/Unit.h"
#include "match/world/UnitStorages.h"
#include "match/world/UnitsManager.h"
#include "match/world/VitalityComponent.h"
#include "match/world/WorldComponentTypes.h"
#include "platform/core/JsonSceneSource.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsComponentTypes.h"
#include "platform/render/RenderDocumentTypes.h"
#include "platform/room/RoomClient.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

using Zarnok::GameplaySceneController;
using Zarnok::SceneLoadStatus;
using WorldTest::WorldTestRoom;

// Keeps controllers and room peers in step: controllers[i] belongs to room.PeerAt(i), which the
// helpers and the tests rely on when they use one index for both.
class GameplaySceneControllerTest : public testing::Test
{
protected:
	/// Peers whose managers the scene controllers set up, in a room with the map id, seed and bots set.
	void MakeRoom(size_t peerCount, bool withAuthority)
	{
		for (size_t index = 0; index < peerCount; ++index)
		{
			ASSERT_TRUE(room.AddPeer(WorldTestRoom::Managers::ByScene, withAuthority));
		}
		platform::room::Properties properties{{Zarnok::Networking::RoomPropertyKeys::MapId, std::string("Map_Outskirts")},
		                                      {Zarnok::Networking::RoomPropertyKeys::MapSeed, int32_t{77}},
		                                      {Zarnok::Networking::RoomPropertyKeys::BotsEnabled, true}};
		room.PeerAt(0).Client.SetRoomProperties(properties, std::nullopt);
		ASSERT_TRUE(room.Pump(
			[this, peerCount]
			{
				for (size_t index = 0; index < peerCount; ++index)
				{
					const platform::room::Properties& seen = room.PeerAt(index).Client.RoomProperties();
					// Player numbers count from 1, so peer 0 waits for playerEquipment1 and peer 1
					// for playerEquipment2, besides the seed. Without this wait a controller could
					// be set up before its client has seen them.
					if (!seen.contains("seed") || !seen.contains("playerEquipment" + std::to_string(index + 1)))
					{
						return false;
					}
				}
				return true;
			}));
		for (size_t index = 0; index < peerCount; ++index)
		{
			WorldTest::Peer& peer = room.PeerAt(index);
			// Create and AddComponent take no peer, so the activation decides whose scene gets the
			// controller.
			peer.Activate();
			controllers.push_back(&platform::core::SceneObject::Create("GameplayScene")
			                           .AddComponent<GameplaySceneController>());
			controllers.back()->Setup(peer.SceneServices);
		}
	}
	void LoadAll()
	{
		for (size_t index = 0; index < controllers.size(); ++index)
		{
			room.PeerAt(index).Activate();
			controllers[index]->Load();
		}
	}
	// Asks for this exact status on each controller, so a wait for Success goes on if one of them
	// fails, until Pump gives up. With no controllers it is true at once.
	bool AllLoaded(SceneLoadStatus status)
	{
		for (GameplaySceneController* controller : controllers)
		{
			if (controller->LoadStatus() != status)
			{
				return false;
			}
		}
		return true;
	}

	WorldTestRoom room;
	std::vector<GameplaySceneController*> controllers;
};

TEST_F(GameplaySceneControllerTest, ARaidLoadsAlikeOnEveryClient)
{
	MakeRoom(2, true);
	// Started after MakeRoom, so messages from joining and publishing the properties stay out of
	// the list checked below.
	platform::core::LogCapture log;
	LoadAll();
	ASSERT_TRUE(room.Pump([this] { return AllLoaded(SceneLoadStatus::Success); }));
	// A successful load is not taken to mean that the second client already has its six units, so
	// they are waited for separately.
	ASSERT_TRUE(room.Pump([this] { return room.PeerAt(1).Units->Units().size() == 6; }));

	// The opening messages: the master's hero, its bots, the level, the storages and its report; then the other
	// client's.
	std::vector<std::string> sent;
	for (const platform::core::LogMessage& line : log.Messages())
	{
		const std::string prefix = "NetworkManager:EventSent - '";
		if (line.Message.starts_with(prefix))
		{
			// Cuts the prefix and the closing quote, hence the extra 1 taken from the length: what
			// stays is the bare event name, such as 8-MapLoadedReport.
			sent.push_back(line.Message.substr(prefix.size(), line.Message.size() - prefix.size() - 1));
		}
	}
	const std::string info = "28-PlayerInfoEvent";
	EXPECT_EQ(sent,
	          (std::vector<std::string>{info, info, info, info, info, info, "29-LevelInfoEvent",
	                                    "6-MapStorageInfoEvent", "8-MapLoadedReport", info, "8-MapLoadedReport"}));

	const Zarnok::StorageManager& first = *room.PeerAt(0).Storage;
	const Zarnok::StorageManager& second = *room.PeerAt(1).Storage;
	// Three items per player (the empty backpack slot adds none), then the seeded bot presets: two or three each.
	EXPECT_EQ(first.items, second.items);
	EXPECT_EQ(first.playerEquipmentIds, second.playerEquipmentIds);
	// An equipment entry is an index into the item table: player 1 takes 0 to 2 and player 2 goes
	// on with 3 to 5, while -1 marks the empty backpack slot.
	EXPECT_EQ(first.playerEquipmentIds.at(1), (Zarnok::StorageManager::EquipmentIds{0, 1, 2, -1}));
	EXPECT_EQ(first.playerEquipmentIds.at(2), (Zarnok::StorageManager::EquipmentIds{3, 4, 5, -1}));
	ASSERT_EQ(first.playerEquipmentIds.size(), 7u) << "two players and five bot places";
	for (int32_t bot = 3; bot <= 7; ++bot)
	{
		const Zarnok::StorageManager::EquipmentIds& slots = first.playerEquipmentIds.at(bot);
		// Six items belong to the two players, so the lowest bot index is 6. Stopping here also
		// keeps a -1 from being cast to a huge index on the next line.
		ASSERT_GE(slots[0], 6) << "a bot's weapon comes after the players' items";
		EXPECT_EQ(first.items[static_cast<size_t>(slots[0])].type, 1);
		EXPECT_EQ(first.items[static_cast<size_t>(slots[2])].type, 6);
	}
	// Six player items plus five bots with two or three each: 6 + 10 = 16 at least, 6 + 15 = 21 at
	// most.
	EXPECT_GE(first.items.size(), 16u);
	EXPECT_LE(first.items.size(), 21u);

	for (size_t index = 0; index < 2; ++index)
	{
		EXPECT_EQ(controllers[index]->MapId(), "Map_Outskirts");
		EXPECT_EQ(controllers[index]->MapSeed(), 77);
		Zarnok::Unit* hero = room.PeerAt(index).Players->LocalControlledUnit();
		ASSERT_NE(hero, nullptr);
		EXPECT_EQ(hero->Vitality()->CurrentArmor(), 20) << "the published light body armour";
	}
	// Equipment is kept for five bot places, yet four bots stand in the raid: 2 + 4 = 6 units
	// against 2 + 5 = 7 equipment entries.
	EXPECT_EQ(room.PeerAt(0).Units->Units().size(), 6u) << "two heroes and four bots: a full raid";
}

TEST_F(GameplaySceneControllerTest, WithoutAStartTheLoadFailsAfterTheTimeOutAndGoesBackToMeta)
{
	MakeRoom(1, false);
	// A second Setup replaces the services given in MakeRoom before loading begins. The lambda
	// changes a copy, so the peer's own SceneServices keep their timeout.
	controllers[0]->Setup([this]
	                      {
		                      Zarnok::GameplaySceneController::Dependencies services = room.PeerAt(0).SceneServices;
		                      services.StartMatchTimeout = 1.0f;
		                      return services;
	                      }());
	LoadAll();
	int frames = 0;
	// Steps of 0.1 s, so the 1 s timeout should run out after about ten; the limit of 50 leaves
	// ample room before the wait itself gives up.
	ASSERT_TRUE(room.Pump(
		[this, &frames]
		{
			++frames;
			return controllers[0]->LoadStatus() != SceneLoadStatus::InProgress;
		},
		0.1f, 50));
	EXPECT_EQ(controllers[0]->LoadStatus(), SceneLoadStatus::Fail);
	// Ten steps of 0.1 s make the full second; the upper bound leaves two steps of slack.
	EXPECT_GE(frames, 10);
	EXPECT_LE(frames, 12);
	controllers[0]->OnLoadFailed();
	EXPECT_EQ(room.PeerAt(0).Host.MetaLoads, 1);
	EXPECT_EQ(room.PeerAt(0).Host.MessageBoxes, (std::vector<std::string>{"Connection Error / Server response timeout"}));
}

TEST_F(GameplaySceneControllerTest, TheHerosDeathEndsTheRaidOnceAndALeaversHeroGoes)
{
	MakeRoom(2, true);
	LoadAll();
	ASSERT_TRUE(room.Pump([this] { return AllLoaded(SceneLoadStatus::Success); }));
	std::vector<bool> ends;
	controllers[0]->OnMatchEnd.AddCallable([&ends](bool extracted) { ends.push_back(extracted); });
	room.PeerAt(0).Activate();
	room.PeerAt(0).Players->SuicideLocalHero();
	ASSERT_TRUE(room.Pump([this] { return controllers[0]->MatchEnded(); }));
	// The death has already ended the match as not extracted; this second end, with the opposite
	// outcome, must leave the list at a single false.
	controllers[0]->EndMatch(true);
	EXPECT_EQ(ends, (std::vector<bool>{false}));

	// The master hands its role on, then leaves: its hero goes from the other client.
	const int32_t leaverHero = room.PeerAt(0).Controlled->ViewId();
	// The hero's view id was read while peer 0 still controls it; from here on the number is
	// enough to look it up on the other client.
	ASSERT_TRUE(room.Pump([this] { return room.PeerAt(1).Client.IsMasterClient(); }));
	ASSERT_TRUE(room.Pump([this, leaverHero] { return room.PeerAt(1).Units->TryGetUnit(leaverHero) == nullptr; },
	                      0.05f, 400));
	EXPECT_FALSE(room.PeerAt(0).Client.InRoom());
	EXPECT_NE(room.PeerAt(1).Units->TryGetUnit(room.PeerAt(1).Controlled->ViewId()), nullptr);
}

TEST_F(GameplaySceneControllerTest, TheMapsManagersStashesFirstThenTheExterminationByTheMapAndTheWayOut)
{
	MakeRoom(1, true);
	WorldTest::Peer& peer = room.PeerAt(0);
	peer.Activate();
	platform::core::SceneObject& raid = platform::core::SceneObject::Create("Raid");
	Zarnok::GameplaySceneController::Dependencies services = peer.SceneServices;
	auto& map = services.MapServices;
	map.Map = &raid.AddComponent<Zarnok::MapManager>();
	map.Map->exterminationTime = 240;
	map.Extraction = &raid.AddComponent<Zarnok::ExtractionManager>();
	map.Extermination = &raid.AddComponent<Zarnok::ExterminationManager>();
	map.LootContainers = &raid.AddComponent<Zarnok::LootContainersManager>();
	map.Stashes = &raid.AddComponent<Zarnok::StashManager>();
	map.UnitStorages = &raid.AddComponent<Zarnok::PlayerStorages>();
	map.Bags = &raid.AddComponent<Zarnok::BagsManager>();
	auto& loot = platform::core::SceneObject::Create("Loot", &raid).AddComponent<Zarnok::GenrefGroup>();
	// One stash placement and a range of exactly one: the draw has a single possible result, so
	// one container is certain.
	loot.range = {1, 1};
	auto& stash = platform::core::SceneObject::Create("Stash", &raid).AddComponent<Zarnok::StashGenref>();
	stash.lootableDefId = "Lootable_MilitaryCrate";
	loot.genrefs.emplace_back(&stash);
	map.Map->lootGroups.emplace_back(&loot);
	controllers[0]->Setup(services);
	std::vector<bool> ends;
	controllers[0]->OnMatchEnd.AddCallable([&ends](bool extracted) { ends.push_back(extracted); });
	LoadAll();
	ASSERT_TRUE(room.Pump([this] { return AllLoaded(SceneLoadStatus::Success); }));

	ASSERT_EQ(map.LootContainers->Lootables().size(), 1u);
	// With a single stash, the number of its items is also the first free index of the item table:
	// three items take 0 to 2, and the player's weapon gets 3.
	const auto stashItems = static_cast<int32_t>(map.LootContainers->Lootables()[0]->Storage()->GetTotalOccupiedRoom());
	EXPECT_GE(stashItems, 2) << "a military crate holds 2 to 4 items";
	EXPECT_EQ(peer.Storage->playerEquipmentIds.at(1)[0], stashItems) << "the player's items come after the stash's";
	const auto* heroStorages = peer.Players->LocalControlledUnit()->Object().GetComponent<Zarnok::UnitStorages>();
	ASSERT_NE(heroStorages, nullptr);
	EXPECT_EQ(heroStorages->Equipment->GetItem(0), stashItems) << "the hero's equipment storage holds its weapon";

	EXPECT_TRUE(map.Extermination->CountdownRunning());
	// The map's time from the start event, less the -1 s the countdown's delay begins with.
	EXPECT_NEAR(map.Extermination->CountdownTimer(), 239.0f, 1.0f);

	peer.Activate();
	map.Extraction->ExtractUnit(*peer.Players->LocalControlledUnit());
	EXPECT_EQ(ends, (std::vector<bool>{true}));
	EXPECT_TRUE(map.Extraction->LocalHeroExtracted());
	EXPECT_EQ(peer.Players->OnLocalObservedUnitChanged.Count(), 1u) << "the zones' subscriptions went with the match";
}

/// The raid's mobs as the controller drives them: what it was asked, in order, with the item table's size then.
class RecordingMobs final : public Zarnok::IMobPopulation
{
public:
	void Initialize(const Services& services) override
	{
		calls.push_back("Initialize");
		given = services;
		// Read now rather than later, because the players' equipment is added to the same table
		// afterwards.
		itemsAtPlan = services.Storage->items.size();
	}
	void GenerateLoot() override { calls.push_back("GenerateLoot"); }
	void SpawnMonsters() override
	{
		calls.push_back("SpawnMonsters");
		// Holds whether the start had been seen when spawning was asked for; startSeen itself
		// could turn true later and would not show the order.
		startedAtSpawn = startSeen;
	}
	void Deinitialize() override { calls.push_back("Deinitialize"); }

	std::vector<std::string> calls;
	Services given;
	size_t itemsAtPlan = 0;
	bool startSeen = false;
	bool startedAtSpawn = false;
};

TEST_F(GameplaySceneControllerTest, MobsArePlannedAfterTheStashesOnEveryClientAndSpawnedByTheMasterAfterTheStart)
{
	MakeRoom(2, true);
	std::vector<std::unique_ptr<RecordingMobs>> mobs;
	std::vector<Zarnok::LootContainersManager*> containers;
	for (size_t index = 0; index < 2; ++index)
	{
		WorldTest::Peer& peer = room.PeerAt(index);
		peer.Activate();
		platform::core::SceneObject& raid = platform::core::SceneObject::Create("Raid");
		Zarnok::GameplaySceneController::Dependencies services = peer.SceneServices;
		auto& map = services.MapServices;
		map.Map = &raid.AddComponent<Zarnok::MapManager>();
		map.Extraction = &raid.AddComponent<Zarnok::ExtractionManager>();
		map.Extermination = &raid.AddComponent<Zarnok::ExterminationManager>();
		map.LootContainers = &raid.AddComponent<Zarnok::LootContainersManager>();
		map.Stashes = &raid.AddComponent<Zarnok::StashManager>();
		map.UnitStorages = &raid.AddComponent<Zarnok::PlayerStorages>();
		map.Bags = &raid.AddComponent<Zarnok::BagsManager>();
		auto& loot = platform::core::SceneObject::Create("Loot", &raid).AddComponent<Zarnok::GenrefGroup>();
		loot.range = {1, 1};
		auto& stash = platform::core::SceneObject::Create("Stash", &raid).AddComponent<Zarnok::StashGenref>();
		stash.lootableDefId = "Lootable_MilitaryCrate";
		loot.genrefs.emplace_back(&stash);
		map.Map->lootGroups.emplace_back(&loot);
		mobs.push_back(std::make_unique<RecordingMobs>());
		services.Mobs = mobs.back().get();
		containers.push_back(map.LootContainers);
		controllers[index]->Setup(services);
		// The index is copied, since the loop variable is gone when the match starts; the vector
		// is captured by reference and lives as long as the test body.
		controllers[index]->OnMatchStart.AddCallable([&mobs, index] { mobs[index]->startSeen = true; });
	}
	LoadAll();
	ASSERT_TRUE(room.Pump([this] { return AllLoaded(SceneLoadStatus::Success); }));

	EXPECT_EQ(mobs[0]->calls, (std::vector<std::string>{"Initialize", "GenerateLoot", "SpawnMonsters"}));
	EXPECT_TRUE(mobs[0]->startedAtSpawn) << "the master asks for mobs once the match has started";
	EXPECT_EQ(mobs[1]->calls, (std::vector<std::string>{"Initialize", "GenerateLoot"})) << "not the master";
	for (size_t index = 0; index < 2; ++index)
	{
		SCOPED_TRACE(index);
		const RecordingMobs& recorded = *mobs[index];
		// One stash per client, so its item count must equal the table size recorded at planning:
		// a larger size would mean equipment came in earlier, a smaller one that the stash was not
		// rolled yet.
		EXPECT_EQ(recorded.itemsAtPlan,
		          static_cast<size_t>(containers[index]->Lootables()[0]->Storage()->GetTotalOccupiedRoom()))
			<< "the stashes are rolled first, the players' equipment comes after";
		EXPECT_EQ(recorded.given.Map, controllers[index]->Services().MapServices.Map);
		EXPECT_EQ(recorded.given.LootContainers, containers[index]);
		EXPECT_EQ(recorded.given.Units, room.PeerAt(index).Units);
		EXPECT_NE(recorded.given.Defs, nullptr);
		EXPECT_NE(recorded.given.Stats, nullptr);
	}

	room.PeerAt(1).Activate();
	controllers[1]->Unload();
	// Deinitialize is waited for instead of expected straight after Unload, so the test does not
	// depend on its happening within the call.
	ASSERT_TRUE(room.Pump([&mobs] { return mobs[1]->calls.back() == "Deinitialize"; }));
}

/// A raid on the shipped map scene: its raid-end and loot managers come from its root objects.
TEST_F(GameplaySceneControllerTest, TheShippedMapScenesManagersEndTheRaidByExtractionAndRunTheCountdown)
{
	// The map's objects are built from scene data here instead of AddComponent calls, so the
	// component types must be registered before the load.
	Zarnok::RegisterWorldComponentTypes();
	Zarnok::RegisterNoiseComponentTypes();
	platform::physics::RegisterPhysicsComponentTypes();
	platform::render::RegisterRenderComponentTypes();
	// The resource root is shared by the whole process, so the old value is kept and put back at
	// the end.
	const std::filesystem::path previousRoot = platform::core::Resources::Root();
	platform::core::Resources::SetRoot(ZARNOK_TEST_DATA_DIR);
	MakeRoom(1, true);
	platform::core::SceneManager::SetSceneSource(std::make_unique<platform::core::JsonSceneSource>());
	WorldTest::Peer& peer = room.PeerAt(0);
	peer.Activate();
	Zarnok::GameplaySceneController::Dependencies services = peer.SceneServices;
	// No map service is filled in by hand here; with this flag set the controller has to find them
	// in the loaded scene.
	services.LoadsMapScene = true;
	controllers[0]->Setup(services);
	std::vector<bool> ends;
	controllers[0]->OnMatchEnd.AddCallable([&ends](bool extracted) { ends.push_back(extracted); });
	LoadAll();
	ASSERT_TRUE(room.Pump([this] { return AllLoaded(SceneLoadStatus::Success); }));

	const auto& map = controllers[0]->Services().MapServices;
	ASSERT_NE(map.Map, nullptr);
	const platform::core::SceneObject* raidEnd = platform::core::SceneObject::FindRoot("RaidEnd");
	const platform::core::SceneObject* containers = platform::core::SceneObject::FindRoot("LootContainers");
	ASSERT_NE(raidEnd, nullptr);
	ASSERT_NE(containers, nullptr);
	EXPECT_EQ(map.Extraction, raidEnd->GetComponent<Zarnok::ExtractionManager>());
	EXPECT_EQ(map.Extermination, raidEnd->GetComponent<Zarnok::ExterminationManager>());
	EXPECT_EQ(map.LootContainers, containers->GetComponent<Zarnok::LootContainersManager>());
	EXPECT_EQ(map.Stashes, containers->GetComponent<Zarnok::StashManager>());
	EXPECT_EQ(map.UnitStorages, containers->GetComponent<Zarnok::PlayerStorages>());
	EXPECT_EQ(map.Bags, containers->GetComponent<Zarnok::BagsManager>());
	EXPECT_FALSE(map.Extraction->Zones().empty()) << "the map's extraction zones are placed";
	EXPECT_FALSE(map.LootContainers->Lootables().empty()) << "the map's stashes are rolled";
	EXPECT_TRUE(map.Extermination->CountdownRunning());
	// The expected time follows the scene's own setting, less the same 1 s as in the hand-built
	// raid: a map set to 240 would give 239.
	EXPECT_NEAR(map.Extermination->CountdownTimer(), static_cast<float>(map.Map->ExterminationTime()) - 1.0f, 1.0f);

	peer.Activate();
	map.Extraction->ExtractUnit(*peer.Players->LocalControlledUnit());
	EXPECT_EQ(ends, (std::vector<bool>{true}));
	EXPECT_TRUE(controllers[0]->MatchEnded());
	platform::core::Resources::SetRoot(previousRoot);
}

} // namespace
