// Whole raids of the client on its shipped data, headless, against a room service with the raid authority in this
// process: the hero is walked by held keys out through an extraction zone, then at the bots of a raid; the
// stored profile, the raid's item table against the authority's, the sent results and analytics are checked.
#include "match/ai/behaviour/NPCManager.h"
#include "match/ai/noise/EnvironmentManager.h"
#include "match/combat/EquipmentManager.h"
#include "match/combat/StatsControllerExtensions.h"
#include "match/combat/Weapon.h"
#include "match/combat/weapons/MeleeWeapon.h"
#include "match/combat/weapons/UnitMeleeController.h"
#include "match/combat/weapons/UnitWeaponController.h"
#include "match/net/NetworkManager.h"
#include "match/world/ExtractionManager.h"
#include "match/world/ExtractionZone.h"
#include "match/world/GameplaySceneController.h"
#include "match/world/Lootable.h"
#include "match/world/PlayersManager.h"
#include "match/world/StorageController.h"
#include "match/world/StorageManager.h"
#include "match/world/Unit.h"
#include "match/world/UnitStorages.h"
#include "match/world/UnitsManager.h"
#include "match/world/VitalityComponent.h"
#include "match/world/VitalityManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/PlaylistController.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Application.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/JsonSceneSource.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Preferences.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/room/RoomClient.h"
#include "platform/room/RoomTypes.h"
#include "platform/ui/Text.h"
#include "servers/room/IRoomPlugin.h"
#include "servers/room/RoomServer.h"
#include "servers/room/authority/RaidAuthorityPlugin.h"
#include "servers/room/authority/RaidLimits.h"
#include "shared_logic/engine/CommandContainer.h"
#include "shared_logic/engine/core/CommandRecordId.h"
#include "shared_logic/engine/core/SharedLogicCommand.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/engine/definitions/DefinitionsUtils.h"
#include "shared_logic/modules/CommandRecords.h"
#include "shared_logic/modules/EquipmentModule.h"
#include "shared_logic/modules/game/GameLogicCore.h"
#include "shared_logic/modules/records/WireCodec.h"
#include "shell/core/ContainerHolder.h"
#include "shell/scenes/AppManager.h"
#include "shell/startup/AppInitializer.h"
#include "tests/e2e/raid/HeadlessClientTest.h"
#include "tests/e2e/raid/StoredRaidRecords.h"
#include "tests/fixtures/ChildProcess.h"
#include "tests/platform/core/ScratchDirectory.h"
#include "ui/framework/GenericRichMessageBoxScreen.h"
#include "ui/framework/IGui.h"
#include "ui/meta/FlowController.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace
{

using DependencyInjectionCore::ContainerHolder;
using platform::input::Key;
using platform::math::Vector3;
namespace authority = servers::room::authority;

/// The raid authority of a room whose seed a test chooses: as a player joins, the room's seed becomes that seed,
/// before the raid reads it.
class SeededAuthority final : public servers::room::IRoomPlugin
{
public:
	SeededAuthority(servers::room::IRoomPluginHost& roomHost, const authority::RaidLimits& limits, int32_t roomSeed)
		: host(roomHost)
		, authority(roomHost, limits)
		, seed(roomSeed)
	{
	}

	void OnPlayerJoined(const platform::room::Player& player) override
	{
		host.SetRoomProperties({{authority::SeedKey, seed}});
		authority.OnPlayerJoined(player);
	}
	void OnPlayerLeft(int32_t actorNumber) override { authority.OnPlayerLeft(actorNumber); }
	void OnEvent(int32_t senderActor, uint8_t code, std::span<const uint8_t> payload) override
	{
		authority.OnEvent(senderActor, code, payload);
	}
	void OnUpdate() override { authority.OnUpdate(); }
	bool AcceptRoomPropertyChange(int32_t setterActor, const platform::room::Properties& changes,
	                              std::string& reason) override
	{
		return authority.AcceptRoomPropertyChange(setterActor, changes, reason);
	}

	authority::RaidAuthorityPlugin& Authority() { return authority; }

private:
	servers::room::IRoomPluginHost& host;
	authority::RaidAuthorityPlugin authority;
	int32_t seed;
};

/// The test's room service: the room server with the raid authority on a free loopback port, serviced in every
/// frame's network phase; it keeps the authority of the room it hosts for a look at its storages. With a Seed set,
/// the rooms it makes from then on take that seed.
class TestRoomService
{
public:
	explicit TestRoomService(const std::filesystem::path& designData)
	{
		const authority::RaidLimits limits = authority::RaidLimits::FromDefinitions(
			TavrikLib::SharedLogic::DefinitionsUtils::LoadFolder(designData / "Definitions"));
		server.RegisterPlugin(authority::RaidAuthorityPluginName,
		                      [this, limits](servers::room::IRoomPluginHost& host)
		                      {
								  std::unique_ptr<servers::room::IRoomPlugin> plugin;
								  if (Seed)
								  {
									  auto seeded = std::make_unique<SeededAuthority>(host, limits, *Seed);
									  Authority = &seeded->Authority();
									  plugin = std::move(seeded);
								  }
								  else
								  {
									  auto unseeded = std::make_unique<authority::RaidAuthorityPlugin>(host, limits);
									  Authority = unseeded.get();
									  plugin = std::move(unseeded);
								  }
								  return plugin;
							  });
		servers::room::RoomServerOptions options;
		options.BindAddress = "127.0.0.1";
		options.ServerOnlyEventCodes = authority::AuthorityOnlyEventCodes();
		started = server.Start(options);
	}
	~TestRoomService() { server.Stop(); }

	bool Started() const { return started; }
	uint16_t Port() const { return server.Port(); }
	void AttachToFrameLoop()
	{
		hook =
			platform::core::FrameLoop::AddPhaseHook(platform::core::FramePhase::Network, [this] { server.Service(0); });
	}
	/// Undoes AttachToFrameLoop, while the engine still stands.
	void DetachFromFrameLoop()
	{
		if (hook != 0)
		{
			platform::core::FrameLoop::RemovePhaseHook(hook);
			hook = 0;
		}
	}

	/// The authority of the last room made; nullptr before.
	authority::RaidAuthorityPlugin* Authority = nullptr;
	/// The seed of the rooms made from now on; none: the seed their creator gives.
	std::optional<int32_t> Seed;

private:
	servers::room::RoomServer server;
	bool started = false;
	uint64_t hook = 0;
};

/// Passes every command on to the client's executor and counts them by command id.
class CountingExecutor final : public SharedLogicCommand::ICommandExecutor
{
public:
	explicit CountingExecutor(SharedLogicCommand::ICommandExecutor& clientExecutor) : inner(clientExecutor) {}

	std::any ExecuteCommand(std::vector<uint8_t> commandData) override
	{
		S::CommandContainer envelope;
		EXPECT_TRUE(Wire::Decode(commandData, envelope).Ok());
		++counts[envelope.CommandId];
		return inner.ExecuteCommand(std::move(commandData));
	}

	/// The commands of record R sent so far.
	template <class R>
	int Sent() const
	{
		const auto found = counts.find(TavrikLib::SharedLogicBase::CommandIdOf<R>());
		return found != counts.end() ? found->second : 0;
	}

private:
	SharedLogicCommand::ICommandExecutor& inner;
	std::map<int32_t, int> counts;
};

/// The storages of a table: id, slot count and slots of each, in ascending id.
std::vector<int32_t> TableContents(const Zarnok::StorageTable& table)
{
	std::vector<int32_t> contents;
	for (const Zarnok::Storage* storage : table.All())
	{
		contents.push_back(storage->id);
		contents.push_back(static_cast<int32_t>(storage->itemIndexes.size()));
		contents.insert(contents.end(), storage->itemIndexes.begin(), storage->itemIndexes.end());
	}
	return contents;
}

class HeadlessRaidTest : public RaidTest::HeadlessClientTest
{
protected:
	void SetUp() override
	{
		std::filesystem::copy(ZARNOK_DESIGN_DATA, DataDir(), std::filesystem::copy_options::recursive);
		uint16_t port = 0;
		ASSERT_NO_FATAL_FAILURE(StartRoom(port));
		RaidTest::PointClientAt(DataDir(), port);
		StartClient(UserDir(), DataDir());
	}
	void TearDown() override
	{
		StopClient();
		room.reset();
	}

	/// The client's engine on the user data folder userDir, its frames serving the room service.
	void StartClient(const std::filesystem::path& userDir, const std::filesystem::path& dataDir) override
	{
		HeadlessClientTest::StartClient(userDir, dataDir);
		if (room != nullptr)
		{
			room->AttachToFrameLoop();
		}
	}
	/// The engine goes (its scenes with it) while the room service stays.
	void StopClient() override
	{
		if (room != nullptr)
		{
			room->DetachFromFrameLoop();
		}
		// The counter borrows the client's executor, which may go before the scene's last commands.
		SharedLogicCommand::SetCommandExecutor(nullptr);
		commands.reset();
		HeadlessClientTest::StopClient();
	}

	/// Starts the room service the client plays on and gives its port: here, in this process.
	virtual void StartRoom(uint16_t& port)
	{
		room = std::make_unique<TestRoomService>(DataDir());
		ASSERT_TRUE(room->Started());
		port = room->Port();
	}

	std::filesystem::path DataDir() const { return scratch.Path() / "data"; }
	std::filesystem::path UserDir() const { return scratch.Path() / "user"; }

	/// The heroes and bots spawned in the running raid.
	static size_t SpawnedPlayers()
	{
		const auto* units = platform::core::EngineObject::FindObjectOfType<Zarnok::UnitsManager>();
		if (units == nullptr)
		{
			return 0;
		}
		return static_cast<size_t>(
			std::ranges::count_if(units->Units(),
		                          [](const Zarnok::Unit* unit)
		                          {
									  return unit->UnitType() == ZarnokProtocol::UnitAssignmentType::UserPlayer ||
			                                 unit->UnitType() == ZarnokProtocol::UnitAssignmentType::BotPlayer;
								  }));
	}

	/// Frames until a raid has loaded with players heroes and bots spawned, whenever its mobs come; false after
	/// maxFrames.
	bool WaitForRaid(size_t players, int maxFrames)
	{
		return HeadlessClientTest::WaitForRaid([players] { return SpawnedPlayers() == players; }, maxFrames);
	}

	/// Starts the client from its first scene until a player past the tutorial stands in the meta game; false
	/// after 3000 frames.
	bool StartIntoTheMeta()
	{
		platform::core::SceneManager::LoadSceneAsync(0, platform::core::LoadSceneMode::Single);
		return app->StepUntil(
			[]
			{
				return Switcher() != nullptr && Switcher()->ActiveSceneController() != nullptr &&
			           !Switcher()->IsLoading() && !Switcher()->IsInBattle();
			},
			3000);
	}

	/// The living bot or mob nearest to the hero, but for those of the views passed; nullptr without a hero or
	/// such a unit.
	static const Zarnok::Unit* NearestLivingFoe(const std::set<int32_t>& passed)
	{
		const Zarnok::Unit* hero = LocalHero();
		const auto* units = platform::core::EngineObject::FindObjectOfType<Zarnok::UnitsManager>();
		if (hero == nullptr || units == nullptr)
		{
			return nullptr;
		}
		const Zarnok::Unit* nearest = nullptr;
		float nearestDistance = 0.0f;
		for (const Zarnok::Unit* unit : units->Units())
		{
			if ((unit->UnitType() != ZarnokProtocol::UnitAssignmentType::BotPlayer &&
			     unit->UnitType() != ZarnokProtocol::UnitAssignmentType::Mob) ||
			    unit->Vitality() == nullptr || unit->Vitality()->IsDead() || passed.contains(unit->ViewId()))
			{
				continue;
			}
			const float distance = (unit->GetTransform().Position() - hero->GetTransform().Position()).Magnitude();
			if (nearest == nullptr || distance < nearestDistance)
			{
				nearest = unit;
				nearestDistance = distance;
			}
		}
		return nearest;
	}

	/// The client's item table, slot for slot, is the authority's, where the authority runs in this process.
	void ExpectTableOfTheAuthority(const Zarnok::GameplaySceneController& raid) const
	{
		if (room == nullptr)
		{
			return;
		}
		ASSERT_NE(room->Authority, nullptr);
		EXPECT_EQ(TableContents(raid.Services().Storage->Storages()),
		          TableContents(room->Authority->Storages().Table()));
	}

	nlohmann::json StoredProfile() const { return RaidTest::StoredProfile(UserDir(), DataDir()); }
	/// What a new player carries into the raids.
	static std::vector<std::string> StartingWeapons() { return {"Weapon_Pistol_Glock_Shop", "Melee_Knife"}; }

	/// The tutorial map of the data folder with its danger zone across the way from the hero's spawn point to the
	/// extraction zone, and without its mobs: they would come to the hero's shot and kill it on its way out.
	void PrepareTheTutorialMap() const
	{
		const std::filesystem::path scenePath = DataDir() / "Scenes" / "Tutorial.json";
		nlohmann::json scene = nlohmann::json::parse(platform::core::ScratchDirectory::ReadFile(scenePath));
		for (nlohmann::json& root : scene["objects"])
		{
			if (root["name"] == "Monsters")
			{
				for (nlohmann::json& component : root["components"])
				{
					if (component["type"] == "GenrefGroup")
					{
						component["range"] = {0, 0};
					}
				}
			}
			if (root["name"] != "DangerZones")
			{
				continue;
			}
			for (nlohmann::json& child : root["children"])
			{
				if (child["name"] == "DangerZone_0")
				{
					child["transform"]["position"] = {11.0, 0.0, 5.5};
				}
			}
		}
		std::ofstream(scenePath) << scene.dump(1, '\t');
	}

	/// A new player's tutorial raid: the hero fires one round and swings its knife where it spawned, opens the
	/// nearest stash and takes its items into its backpack, then walks through the danger zone out through the
	/// extraction zone. Sent commands
	/// are counted from its start on.
	void PlayTheTutorialOut()
	{
		PrepareTheTutorialMap();
		platform::core::SceneManager::LoadSceneAsync(0, platform::core::LoadSceneMode::Single);
		ASSERT_TRUE(WaitForRaid(1, 3000)) << "a new player's tutorial raid";
		ASSERT_NE(SharedLogicCommand::CommandExecutor(), nullptr);
		commands = std::make_unique<CountingExecutor>(*SharedLogicCommand::CommandExecutor());
		SharedLogicCommand::SetCommandExecutor(commands.get());
		Zarnok::GameplaySceneController* raid = Raid();
		ASSERT_NE(raid, nullptr);
		// The weapon is loaded after the spawn; the kit came with an empty magazine.
		app->StepFor(3.0);
		Tap(Key::Space);
		Tap(Key::E);
		ASSERT_TRUE(OpenAStashAndTakeItsItems(*raid));
		const nlohmann::json backpack = HeroBackpackIds();
		ASSERT_FALSE(backpack.empty());
		Zarnok::PlayersManager& players = *raid->Services().Players;
		std::vector<bool> dangerFlags;
		const auto dangerHandler = players.onLocalHeroDangerZoneFlagChanged.AddCallable(
			[&dangerFlags, &players](bool inside)
			{
				EXPECT_EQ(players.LocalHeroIsInDangerZone(), inside);
				dangerFlags.push_back(inside);
			});
		const Zarnok::ExtractionManager* extraction = raid->Services().MapServices.Extraction;
		ASSERT_NE(extraction, nullptr);
		ASSERT_FALSE(extraction->Zones().empty());
		const Vector3 zoneAt = extraction->Zones().front()->GetTransform().Position();
		const auto extracted = [extraction] { return extraction->LocalHeroExtracted(); };
		ASSERT_TRUE(WalkTo(zoneAt, 0.5f, extracted, 3000)) << "the hero reached the zone";
		ASSERT_TRUE(app->StepUntil(extracted, 3000)) << "standing in the zone extracts the hero";
		players.onLocalHeroDangerZoneFlagChanged.Remove(dangerHandler);
		EXPECT_EQ(dangerFlags, (std::vector<bool>{true, false})) << "in and out of the danger zone on the way";
		EXPECT_TRUE(raid->MatchEnded());
		app->StepFor(0.5);
		ExpectTableOfTheAuthority(*raid);

		const nlohmann::json afterExtraction = StoredProfile();
		RaidTest::ExpectOneExtractionWith(afterExtraction, StartingWeapons());
		const nlohmann::json& result = afterExtraction["MatchResultsModule"]["lastResult"];
		EXPECT_EQ(result["usedRangedWeapon"], true) << result;
		EXPECT_EQ(result["usedMeleeWeapon"], true) << result;
		EXPECT_EQ(result["usedAllStartingAmmo"], true) << "the magazine was empty at the spawn: " << result;
		EXPECT_EQ(result["extractedBackpackItemIds"], backpack) << result;
		EXPECT_EQ(commands->Sent<S::MatchResultsModule_RegisterResult>(), 1);
		EXPECT_EQ(RaidTest::CountEvents(UserDir(), "RaidEvac"), 1);
		EXPECT_EQ(RaidTest::CountEvents(UserDir(), "PlayerDeath"), 0);
	}

	/// The hero walks to the nearest filled stash and stands until it has inspected it, which the raid's
	/// statistics count, then asks for all of its items in the backpack, as the inventory's take-all does; true
	/// once the authority moved them.
	bool OpenAStashAndTakeItsItems(Zarnok::GameplaySceneController& raid)
	{
		const Zarnok::Unit* hero = LocalHero();
		const auto* storages = hero != nullptr ? hero->GetComponent<Zarnok::UnitStorages>() : nullptr;
		if (storages == nullptr || storages->Backpack == nullptr || raid.Services().Statistics == nullptr)
		{
			return false;
		}
		const auto filled = [](const Zarnok::StorageController& storage)
		{ return std::ranges::any_of(storage.Items(), [](int32_t index) { return index >= 0; }); };
		Zarnok::Lootable* stash = nullptr;
		for (Zarnok::Lootable* lootable : platform::core::EngineObject::FindObjectsOfType<Zarnok::Lootable>())
		{
			const Zarnok::StorageController* storage = lootable->Storage();
			if (lootable->isStash && storage != nullptr && storage->IsInitialized() && filled(*storage) &&
			    (stash == nullptr ||
			     (lootable->GetTransform().Position() - hero->GetTransform().Position()).Magnitude() <
			         (stash->GetTransform().Position() - hero->GetTransform().Position()).Magnitude()))
			{
				stash = lootable;
			}
		}
		if (stash == nullptr)
		{
			return false;
		}
		const auto inspected = [stash]
		{ return stash->LocalInspectionState() == Zarnok::Lootable::InspectionState::Inspected; };
		const auto inspecting = [stash]
		{ return stash->LocalInspectionState() != Zarnok::Lootable::InspectionState::Uninspected; };
		if (!WalkTo(stash->GetTransform().Position(), 0.5f, inspecting, 3000) || !app->StepUntil(inspected, 3000))
		{
			ADD_FAILURE() << "the hero inspected the stash";
			return false;
		}
		EXPECT_EQ(raid.Services().Statistics->OpenedChests(), std::vector<int32_t>{stash->StorageId()});
		const Zarnok::StorageController& backpack = *storages->Backpack;
		raid.Services().Storage->TransferAllItems(stash->StorageId(), backpack.StorageId());
		return app->StepUntil([&backpack, &filled] { return filled(backpack); }, 300);
	}

	/// The item-table indices in the local hero's backpack now.
	static nlohmann::json HeroBackpackIds()
	{
		nlohmann::json ids = nlohmann::json::array();
		const Zarnok::Unit* hero = LocalHero();
		const auto* storages = hero != nullptr ? hero->GetComponent<Zarnok::UnitStorages>() : nullptr;
		if (storages == nullptr || storages->Backpack == nullptr)
		{
			ADD_FAILURE() << "the hero has no backpack";
			return ids;
		}
		for (const int32_t index : storages->Backpack->Items())
		{
			if (index >= 0)
			{
				ids.push_back(index);
			}
		}
		return ids;
	}

	/// Past the tutorial, back in the meta scene, the player's first raid with bots filling the room; the tutorial
	/// raid's hero got out of the radiation zone as its scene went, this one's got in.
	Zarnok::GameplaySceneController* EnterAFirstRaid()
	{
		SharedLogicCommand::UserIdentityModule::SetTutorialPassed_Gameplay();
		Switcher()->GoToMeta();
		EXPECT_TRUE(app->StepUntil([] { return !Switcher()->IsLoading() && !Switcher()->IsInBattle(); }, 600));
		EXPECT_EQ(commands->Sent<S::RadiationModule_GetOutRadiationZone>(), 1);
		EXPECT_EQ(commands->Sent<S::RadiationModule_EnterRadiationZone>(), 0);
		ContainerHolder::Container().Resolve<Zarnok::Networking::NetworkManager>()->RunDefaultMatchmaking(
			"Map_Outskirts");
		// The seeded draws go stashes, noise traps, then mobs: every client draws the same things in that order.
		Zarnok::GameplaySceneController* loading = nullptr;
		EXPECT_TRUE(app->StepUntil(
			[&loading]
			{ return (loading = platform::core::EngineObject::FindObjectOfType<Zarnok::GameplaySceneController>()); },
			600));
		bool stashesDrawn = false;
		if (loading != nullptr)
		{
			loading->OnStashesGenerated.AddCallable(
				[&stashesDrawn]
				{
					stashesDrawn = true;
					const auto* traps = platform::core::EngineObject::FindObjectOfType<Zarnok::EnvironmentManager>();
					const auto* mobs = platform::core::EngineObject::FindObjectOfType<Zarnok::NPCManager>();
					ASSERT_NE(traps, nullptr);
					ASSERT_NE(mobs, nullptr);
					EXPECT_FALSE(traps->NoiseTriggers().empty()) << "the traps are drawn right after the stashes";
					EXPECT_TRUE(mobs->MonstersToSpawn().empty()) << "and before the mobs";
				});
		}
		EXPECT_TRUE(WaitForRaid(static_cast<size_t>(Zarnok::PlayersManager::MaxParticipants), 3000))
			<< "the hero and bots";
		EXPECT_TRUE(stashesDrawn);
		Zarnok::GameplaySceneController* raid = Raid();
		if (raid == nullptr)
		{
			ADD_FAILURE() << "no raid";
			return nullptr;
		}
		EXPECT_EQ(raid->MapId(), Zarnok::Networking::NetworkManager::FTUEMapId);
		EXPECT_EQ(commands->Sent<S::RadiationModule_EnterRadiationZone>(), 1);
		return raid;
	}

	/// A new player's tutorial raid, walked out through its extraction zone; then, past the tutorial, a first raid
	/// with bots, where the hero walks at them until they kill it.
	void PlayToAnExtractionAndADeath()
	{
		ASSERT_NO_FATAL_FAILURE(PlayTheTutorialOut());
		Zarnok::GameplaySceneController* raid = EnterAFirstRaid();
		ASSERT_NE(raid, nullptr);
		Zarnok::Unit* hero = LocalHero();
		ASSERT_NE(hero, nullptr);
		const int32_t actor = hero->ViewId() / 1000;
		const Zarnok::StorageManager& storage = *raid->Services().Storage;
		std::vector<int32_t> carried;
		for (const int32_t index : storage.playerEquipmentIds.at(actor))
		{
			if (index >= 0)
			{
				carried.push_back(index);
			}
		}
		ASSERT_FALSE(carried.empty());
		const auto holders = [&storage](int32_t item)
		{
			std::vector<int32_t> ids;
			for (const Zarnok::Storage* held : storage.Storages().All())
			{
				if (std::ranges::find(held->itemIndexes, item) != held->itemIndexes.end())
				{
					ids.push_back(held->id);
				}
			}
			return ids;
		};
		const std::vector<int32_t> before = holders(carried.front());
		ASSERT_EQ(before.size(), 1u) << "one storage holds an item";
		// The hero walks up to the nearest living bot or mob, leg after leg, and stands in front of it, where it looks,
		// until the raid ends by its death. A bot that spent its magazine on the others cannot kill it: after a stand
		// in front of a foe the hero passes on to the next one.
		const auto ended = [raid] { return raid->MatchEnded(); };
		std::set<int32_t> passed;
		for (int leg = 0; leg < 240 && !ended(); ++leg)
		{
			const Zarnok::Unit* foe = NearestLivingFoe(passed);
			if (foe == nullptr)
			{
				passed.clear();
				app->StepUntil(ended, 60);
				continue;
			}
			const platform::core::Transform& at = foe->GetTransform();
			if (WalkTo(at.Position(), 2.0f, ended, 60) && WalkTo(at.Position() + at.Forward() * 1.5f, 0.5f, ended, 30))
			{
				app->StepUntil(ended, 60);
				passed.insert(foe->ViewId());
			}
		}
		ASSERT_TRUE(ended()) << "the bots kill the hero";
		const int32_t roomSecondsPlayed =
			platform::room::TimestampDifference(raid->Services().Room->ServerTimestamp(), raid->MatchStartTime()) / 1000;
		const auto inOneBag = [&holders, &carried, &before]
		{
			const std::vector<int32_t> bag = holders(carried.front());
			return bag.size() == 1 && bag != before && bag.front() >= Zarnok::StorageTable::FirstAuthorityId &&
			       std::ranges::all_of(carried, [&holders, &bag](int32_t item) { return holders(item) == bag; });
		};
		ASSERT_TRUE(app->StepUntil(inOneBag, 60)) << "a bag of the authority's holds everything the hero carried, and "
													 "nothing else does";
		app->StepFor(0.5);
		ExpectTableOfTheAuthority(*raid);

		const nlohmann::json afterDeath = StoredProfile();
		EXPECT_EQ(afterDeath["GameStatisticModule"]["TotalExtractions"], 1);
		EXPECT_EQ(afterDeath["MatchResultsModule"]["lastResult"]["extracted"], false);
		EXPECT_EQ(RaidTest::LostDefIds(afterDeath), StartingWeapons())
			<< "the equipment left in the bag is marked lost";
		EXPECT_EQ(commands->Sent<S::MatchResultsModule_RegisterResult>(), 2) << "one result for each raid";
		EXPECT_EQ(RaidTest::CountEvents(UserDir(), "RaidEvac"), 1);
		EXPECT_EQ(RaidTest::CountEvents(UserDir(), "PlayerDeath"), 1);
		const nlohmann::json death = RaidTest::LastEventParameters(UserDir(), "PlayerDeath");
		EXPECT_TRUE(death["DeathSource"] == "Bot" || death["DeathSource"] == "Mob") << death;
		EXPECT_NEAR(death["MatchTime"].get<double>(), roomSecondsPlayed, 1.0) << "seconds of the room's clock";
		EXPECT_EQ(RaidTest::CountEvents(UserDir(), "RaidStart"), 2);
	}

	platform::core::ScratchDirectory scratch;
	/// Counts the commands sent from the tutorial raid on.
	std::unique_ptr<CountingExecutor> commands;
	/// The room service in this process; none while the client plays on a program.
	std::unique_ptr<TestRoomService> room;
};

TEST_F(HeadlessRaidTest, TheHeroExtractsFromTheTutorialThenDiesToTheBotsOfAFirstRaid)
{
	PlayToAnExtractionAndADeath();
}

TEST_F(HeadlessRaidTest, TheRaidsMusicPlaysWhileItLoadsAndFadesOutOverASecondOnceTheHeroIsIn)
{
	platform::audio::AudioSystem audio{std::make_unique<platform::audio::RecordingAudioBackend>(8), 1};
	platform::core::SceneManager::LoadSceneAsync(0, platform::core::LoadSceneMode::Single);
	const platform::audio::PlaylistController* music = nullptr;
	ASSERT_TRUE(app->StepUntil(
		[&music]
		{
			const Zarnok::GameplaySceneController* raid = Raid();
			music = raid != nullptr ? raid->musicPlaylist.Get() : nullptr;
			return music != nullptr && !music->CurrentPlaylist().empty();
		},
		3000));
	EXPECT_EQ(music->CurrentPlaylist(), Zarnok::GameplaySceneController::MusicPlaylistName);
	EXPECT_TRUE(music->IsPlaying()) << "the raid's song plays while the raid loads";
	EXPECT_NE(Raid()->LoadStatus(), Zarnok::SceneLoadStatus::Success);
	EXPECT_FLOAT_EQ(music->Volume(), 1.0f);

	ASSERT_TRUE(WaitForRaid(1, 3000)) << "a new player's tutorial raid";
	app->StepFor(0.5);
	EXPECT_GT(music->Volume(), 0.3f) << "half way through the fade";
	EXPECT_LT(music->Volume(), 0.7f) << "half way through the fade";
	EXPECT_TRUE(music->IsPlaying());
	app->StepFor(0.6);
	EXPECT_FLOAT_EQ(music->Volume(), 0.0f);
	EXPECT_TRUE(music->CurrentPlaylist().empty()) << "stopped once silent";
	EXPECT_FALSE(music->IsPlaying());
}

TEST_F(HeadlessRaidTest, LeavingARaidThroughItsDialogIsTheHerosDeath)
{
	ASSERT_NO_FATAL_FAILURE(PlayTheTutorialOut());
	Zarnok::GameplaySceneController* raid = EnterAFirstRaid();
	ASSERT_NE(raid, nullptr);
	ASSERT_NE(LocalHero(), nullptr);

	Tap(Key::Escape);
	const auto flow = ContainerHolder::Container().Resolve<Zarnok::UI::FlowController>();
	ASSERT_NE(flow, nullptr);
	auto* leave = flow->GetDialog<Zarnok::UI::GenericRichMessageBoxScreen>();
	ASSERT_NE(leave, nullptr) << "Escape asks whether to leave the raid";
	leave->OnPressA();
	ASSERT_TRUE(app->StepUntil([] { return !Switcher()->IsLoading() && !Switcher()->IsInBattle(); }, 600))
		<< "back in the meta scene";

	const nlohmann::json afterLeaving = StoredProfile();
	EXPECT_EQ(afterLeaving["MatchResultsModule"]["lastResult"]["extracted"], false);
	EXPECT_EQ(RaidTest::LostDefIds(afterLeaving), StartingWeapons()) << "what the hero carried is lost";
	EXPECT_EQ(commands->Sent<S::MatchResultsModule_RegisterResult>(), 2) << "one result for each raid";
	EXPECT_EQ(commands->Sent<S::RadiationModule_GetOutRadiationZone>(), 2);
	EXPECT_EQ(RaidTest::CountEvents(UserDir(), "PlayerDeath"), 1);
	EXPECT_EQ(RaidTest::LastEventParameters(UserDir(), "PlayerDeath")["DeathSource"], "Self");
}

TEST_F(HeadlessRaidTest, AHeroWithoutAMeleeWeaponFightsWithTheDefaultOneAndItsGunCarriesItsRolledBuff)
{
	namespace Modules = TavrikLib::SharedLogic::Modules;
	// A player past the tutorial who equipped a looted sniper rifle (one rolled buff) and has no melee weapon.
	constexpr const char* Sniper = "Weapon_Sniper_Loot_1";
	ASSERT_NO_FATAL_FAILURE(RaidTest::StorePlayerPastTheTutorialThen(
		UserDir(), DataDir(), 1,
		[Sniper](TavrikLib::SharedLogic::SharedLogicCore& core)
		{
			SharedLogicCommand::ItemsRoutingModule::DebugAddItem(std::string(Sniper));
			const auto& equipment = *core.GetModule<Modules::EquipmentModule>();
			const auto& guns = equipment.GetEquipmentList_UNSAFE(Modules::SlotType::RangeWeapon);
			ASSERT_FALSE(guns.empty());
			SharedLogicCommand::EquipmentModule::EquipItemInSlot(guns.back().Get()->AllocatedId,
		                                                         Modules::SlotType::RangeWeapon);
			SharedLogicCommand::EquipmentModule::UnequipSlot(Modules::SlotType::MeleeWeapon);
			ASSERT_FALSE(equipment.EquippedMeleeWeaponId().has_value());
		}));
	ASSERT_TRUE(StartIntoTheMeta());
	ContainerHolder::Container().Resolve<Zarnok::Networking::NetworkManager>()->RunDefaultMatchmaking("Map_Outskirts");
	ASSERT_TRUE(app->StepUntil(
		[]
		{
			const Zarnok::GameplaySceneController* loaded = Raid();
			return loaded != nullptr && !Switcher()->IsLoading() &&
		           loaded->LoadStatus() == Zarnok::SceneLoadStatus::Success && LocalHero() != nullptr;
		},
		3000))
		<< "the authority accepts the kit with the default melee weapon";
	Zarnok::GameplaySceneController* raid = Raid();
	Zarnok::Unit* hero = LocalHero();
	ASSERT_NE(hero, nullptr);

	// The rifle's stats are its definition's with the rolled buff applied.
	const Zarnok::UnitWeaponController& gunHost = *hero->GetComponent<Zarnok::UnitWeaponController>();
	ASSERT_NE(gunHost.CurrentWeapon(), nullptr);
	const Zarnok::Weapon& gun = *gunHost.CurrentWeapon();
	ASSERT_EQ(gun.Def()->Id, Sniper);
	const int32_t actor = hero->ViewId() / 1000;
	const Zarnok::StorageManager& storage = *raid->Services().Storage;
	const auto& item = storage.items.at(static_cast<size_t>(storage.playerEquipmentIds.at(actor)[0]));
	ASSERT_TRUE(item.passiveBuffsDefsIndexes.has_value() && item.passiveBuffsDefsIndexes->size() == 1u);
	const auto buffed = ContainerHolder::Container().Resolve<Zarnok::EquipmentManager>()->GetWeaponStats(item);
	using Kuv::Stats::StatsControllerExtensions;
	const Zarnok::RangeWeaponDef& def = *gun.Def();
	const std::vector<std::pair<float, float>> inRaidAndBuffed = {
		{static_cast<float>(gun.BulletDamage()), static_cast<float>(StatsControllerExtensions::GetStatValue<int>(
													 *buffed, Zarnok::StatId::Weapon_BulletDamage))},
		{gun.ShotsCD(),
	     60.0f / StatsControllerExtensions::GetStatValue<float>(*buffed, Zarnok::StatId::Weapon_ShootSpeed)},
		{gun.ReloadingTime(),
	     StatsControllerExtensions::GetStatValue<float>(*buffed, Zarnok::StatId::Weapon_ReloadingTime)},
	};
	for (const auto& [inRaid, buffedValue] : inRaidAndBuffed)
	{
		EXPECT_FLOAT_EQ(inRaid, buffedValue);
	}
	EXPECT_TRUE(gun.BulletDamage() != def.BulletDamage || gun.ShotsCD() != 60.0f / def.ShootSpeed ||
	            gun.ReloadingTime() != def.ReloadingTime)
		<< "the buff changes one of them";

	// The melee slot carries the hero's default knife, and E swings it.
	Zarnok::UnitMeleeController& melee = *hero->GetComponent<Zarnok::UnitMeleeController>();
	ASSERT_NE(melee.CurrentWeapon(), nullptr);
	EXPECT_EQ(melee.CurrentWeapon()->WeaponDef()->Id, "Melee_Knife");
	int swings = 0;
	const auto swing = melee.OnMeleeAttackStart.AddCallable([&swings] { ++swings; });
	Hold(Key::E, true);
	app->Step();
	Hold(Key::E, false);
	EXPECT_TRUE(app->StepUntil([&swings] { return swings > 0; }, 60)) << "a tap of E swings the knife";
	melee.OnMeleeAttackStart.Remove(swing);

	// The raid's result is registered: the rifle is lost, the knife the raid lent was never the player's.
	raid->Services().Players->SuicideLocalHero();
	ASSERT_TRUE(app->StepUntil([raid] { return raid->MatchEnded(); }, 600));
	app->StepFor(0.5);
	const nlohmann::json afterDeath = StoredProfile();
	EXPECT_EQ(afterDeath["MatchResultsModule"]["lastResult"]["extracted"], false);
	EXPECT_EQ(RaidTest::LostDefIds(afterDeath), std::vector<std::string>{Sniper});
}

TEST_F(HeadlessRaidTest, AKitTheAuthorityRefusesEndsTheSearchWithItsReasonInsteadOfAnUnarmedRaid)
{
	namespace Modules = TavrikLib::SharedLogic::Modules;
	ASSERT_NO_FATAL_FAILURE(RaidTest::StorePlayerPastTheTutorialThen(
		UserDir(), DataDir(), 1,
		[](TavrikLib::SharedLogic::SharedLogicCore&)
		{ SharedLogicCommand::EquipmentModule::UnequipSlot(Modules::SlotType::RangeWeapon); }));
	ASSERT_TRUE(StartIntoTheMeta());
	const auto network = ContainerHolder::Container().Resolve<Zarnok::Networking::NetworkManager>();
	network->RunDefaultMatchmaking("Map_Outskirts");
	const auto gui = ContainerHolder::Container().Resolve<Zarnok::UI::IGui>();
	const auto box = [&gui] { return dynamic_cast<const Zarnok::UI::GenericRichMessageBoxScreen*>(gui->TopDialog()); };
	ASSERT_TRUE(app->StepUntil([&box] { return box() != nullptr; }, 600)) << "a box tells the player";
	const auto text = [&box](const char* name)
	{ return box()->GetTransform().Find(name)->Object().GetComponent<platform::ui::Text>()->GetText(); };
	EXPECT_EQ(text("Caption"), "The raid refused your equipment");
	EXPECT_EQ(text("Description"), "equipment slot ranged weapon needs an item");
	app->StepFor(3.0);
	EXPECT_EQ(Raid(), nullptr) << "no raid without the equipment";
	EXPECT_FALSE(network->RunningRoutine().has_value());
}

/// Raids of new players on every shipped map, each raid a new client in a room of its own seed, whose hero stands
/// where it spawned.
class FairStartRaidTest : public HeadlessRaidTest
{
protected:
	/// What one raid showed.
	struct StandingRaid
	{
		bool alive = false;
		int32_t spawnPoint = -1;
		/// What killed the hero: "bot", "mob" or "other".
		std::string killer;
	};

	/// A new player's raid on mapId in a room of seed: the tutorial for its map, the first raids' map as a second
	/// raid, any other past them. The hero stands 20 game seconds where it spawned; the bot places and bots are
	/// checked on the way, and a bot is hit before the hero stands.
	StandingRaid StandStill(const std::string& mapId, int32_t seed)
	{
		using Zarnok::Networking::NetworkManager;
		StopClient();
		const std::filesystem::path userDir = scratch.Path() / ("user-" + mapId + "-" + std::to_string(seed));
		const bool tutorial = mapId == NetworkManager::CoreTutorialMapId;
		if (!tutorial)
		{
			RaidTest::StorePlayerPastTheTutorial(userDir, DataDir(), mapId == NetworkManager::FTUEMapId ? 1 : 3);
		}
		room->Seed = seed;
		StartClient(userDir, DataDir());
		platform::core::Time::SetTimeScale(5.0f);
		platform::core::LogCapture log;
		platform::core::SceneManager::LoadSceneAsync(0, platform::core::LoadSceneMode::Single);
		if (!tutorial)
		{
			const auto inMeta = []
			{
				const auto switcher = Switcher();
				return switcher != nullptr && !switcher->IsLoading() && !switcher->IsInBattle() &&
				       platform::core::SceneManager::GetSceneByName("Meta") != nullptr;
			};
			EXPECT_TRUE(app->StepUntil(inMeta, 600));
			ContainerHolder::Container().Resolve<NetworkManager>()->RunDefaultMatchmaking(mapId);
		}
		if (!WaitForRaid(tutorial ? 1 : static_cast<size_t>(Zarnok::PlayersManager::MaxParticipants), 3000))
		{
			ADD_FAILURE() << "no raid with its heroes and bots, seed " << seed;
			return {};
		}
		Zarnok::GameplaySceneController* raid = Raid();
		EXPECT_EQ(raid->MapId(), mapId);
		EXPECT_EQ(raid->MapSeed(), seed);
		const Zarnok::StorageManager& storage = *raid->Services().Storage;
		EXPECT_EQ(storage.playerEquipmentIds.size(), 7u) << "the hero and six bot places, whether bots come or not";
		const std::vector<platform::core::LogMessage> lines = log.Messages();
		EXPECT_EQ(std::ranges::count_if(lines, [](const platform::core::LogMessage& line)
		                                { return line.Message == "NetworkManager:EventSent - '28-PlayerInfoEvent'"; }),
		          7)
			<< "the hero and its six bots are announced";
		ExpectBotsWearTheirOwnArmor(storage);
		if (!tutorial)
		{
			ExpectAHitBotsArmorItemToFollowIt(*raid);
		}

		StandingRaid outcome;
		outcome.spawnPoint = raid->Services().Players->LocalPlayerSpawnPointIndex();
		const double start = platform::core::Time::GameTimeAsDouble();
		app->StepUntil([raid, start]
		               { return raid->MatchEnded() || platform::core::Time::GameTimeAsDouble() - start >= 20.0; },
		               2000);
		outcome.alive = !raid->MatchEnded();
		if (const auto& fatal = raid->Services().Players->FatalLocalPlayerDamage())
		{
			const auto* source = dynamic_cast<const Zarnok::Unit*>(fatal->Source);
			const auto type = source != nullptr ? source->UnitType() : ZarnokProtocol::UnitAssignmentType::None;
			outcome.killer = type == ZarnokProtocol::UnitAssignmentType::BotPlayer ? "bot"
			                 : type == ZarnokProtocol::UnitAssignmentType::Mob     ? "mob"
			                                                                       : "other";
		}
		return outcome;
	}

	/// The bots, spawned in actor order after the hero, have the armour of the body armour in their equipment.
	static void ExpectBotsWearTheirOwnArmor(const Zarnok::StorageManager& storage)
	{
		const auto* units = platform::core::EngineObject::FindObjectOfType<Zarnok::UnitsManager>();
		const int32_t heroActor = LocalHero()->ViewId() / 1000;
		const Zarnok::Definitions& defs = *Raid()->Services().UnitServices.Defs;
		int32_t actor = heroActor;
		for (const Zarnok::Unit* unit : units->Units())
		{
			if (unit->UnitType() != ZarnokProtocol::UnitAssignmentType::BotPlayer)
			{
				continue;
			}
			const int32_t armorItem = storage.playerEquipmentIds.at(++actor)[2];
			const int32_t armor =
				armorItem < 0 ? 0
							  : defs.BodyArmorDefDict.At(*storage.items.at(static_cast<size_t>(armorItem)).id)->Armor;
			EXPECT_EQ(unit->Vitality()->MaxArmor(), armor) << "bot of actor " << actor;
		}
	}

	/// A hit the master client casts on one of its living bots leaves the bot's armour item with what armour is left.
	void ExpectAHitBotsArmorItemToFollowIt(Zarnok::GameplaySceneController& raid)
	{
		const Zarnok::StorageManager& storage = *raid.Services().Storage;
		const int32_t heroActor = LocalHero()->ViewId() / 1000;
		int32_t actor = heroActor;
		for (Zarnok::Unit* unit : platform::core::EngineObject::FindObjectOfType<Zarnok::UnitsManager>()->Units())
		{
			if (unit->UnitType() != ZarnokProtocol::UnitAssignmentType::BotPlayer)
			{
				continue;
			}
			const int32_t armorItem = storage.playerEquipmentIds.at(++actor)[2];
			Zarnok::VitalityComponent& vitality = *unit->Vitality();
			if (vitality.IsDead() || vitality.CurrentArmor() <= 1 || armorItem < 0)
			{
				continue;
			}
			const int32_t before = vitality.CurrentArmor();
			Zarnok::CastDamageInfo hit;
			hit.Target = &vitality;
			hit.DamageAmount = 20;
			ASSERT_TRUE(raid.Services().Vitality->TryCastDamage(hit));
			ASSERT_TRUE(app->StepUntil([&vitality, before] { return vitality.CurrentArmor() != before; }, 120));
			EXPECT_EQ(storage.items.at(static_cast<size_t>(armorItem)).currentArmor, vitality.CurrentArmor());
			return;
		}
		ADD_FAILURE() << "no living bot with armour to hit";
	}
};

TEST_F(FairStartRaidTest, AHeroStandingWhereItSpawnedLivesTwentySecondsInMostRaidsOfEveryMap)
{
	for (const std::string mapId : {"Map_Tutorial", "Map_Hollow_FTUE", "Map_Outskirts", "Map_Factory"})
	{
		SCOPED_TRACE(mapId);
		int alive = 0;
		std::set<int32_t> spawnPoints;
		std::string outcomes;
		for (int32_t seed = 1; seed <= 10; ++seed)
		{
			const StandingRaid raid = StandStill(mapId, seed);
			alive += raid.alive ? 1 : 0;
			spawnPoints.insert(raid.spawnPoint);
			outcomes += " seed " + std::to_string(seed) + " at " + std::to_string(raid.spawnPoint) +
			            (raid.alive ? " alive;" : " killed by a " + raid.killer + ";");
		}
		EXPECT_GE(alive, 6) << outcomes;
		EXPECT_GT(spawnPoints.size(), 1u) << "the room's seed picks the hero's spawn point";
	}
}

/// The same raids against the zarnok-room program on loopback.
class HeadlessRaidOnRoomProgramTest : public HeadlessRaidTest
{
protected:
	void StartRoom(uint16_t& port) override
	{
		roomProgram = std::make_unique<Fixture::ChildProcess>(
			ZARNOK_ROOM_PROGRAM,
			std::vector<std::string>{"--port", "0", "--bind", "127.0.0.1", "--design-data", DataDir().string()}, true);
		ASSERT_TRUE(roomProgram->Started());
		port = Fixture::ListeningPort(roomProgram->ReadLine(10000));
		ASSERT_NE(port, 0) << "zarnok-room listens";
	}
	void TearDown() override
	{
		HeadlessRaidTest::TearDown();
		if (roomProgram != nullptr)
		{
			EXPECT_EQ(roomProgram->Stop(SIGTERM, 5000), 0);
		}
	}

	std::unique_ptr<Fixture::ChildProcess> roomProgram;
};

TEST_F(HeadlessRaidOnRoomProgramTest, TheHeroExtractsFromTheTutorialThenDiesToTheBotsOfAFirstRaid)
{
	PlayToAnExtractionAndADeath();
}

} // namespace
