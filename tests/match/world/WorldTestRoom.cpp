/*
 * Runs a whole match inside one test process: a room server and several peers, each with its own
 * engine, advanced together frame by frame. AddPeer wires up a peer and brings it into the room,
 * StartWithHeroes then makes the server spawn the heroes, and the other helpers change equipment
 * or positions. All waiting goes through Pump, which repeats RunFrame until a condition holds. The
 * current engine is shared global state, so a peer has to be activated before its objects are
 * touched. Definitions, stats and the unit template are shared by the peers through pointers into
 * the room.
 */
#include "WorldTestRoom.h"

#include "match/combat/weapons/WeaponComponentTypes.h"
#include "match/net/protocol/RaidRecords.h"
#include "match/world/NetworkEntitiesManager.h"
#include "match/world/PlayersManager.h"
#include "match/world/StorageController.h"
#include "match/world/StorageManager.h"
#include "match/world/Unit.h"
#include "match/world/UnitsManager.h"
#include "match/world/VitalityComponent.h"
#include "match/world/VitalityManager.h"
#include "match/world/WorldComponentTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/nav/NavComponentTypes.h"
#include "platform/physics/PhysicsComponentTypes.h"
#include "platform/render/RenderDocumentTypes.h"
#include "platform/runtime/Ticks.h"
#include "servers/room/authority/RaidAuthorityPlugin.h"
#include "shared_logic/engine/definitions/DefinitionsUtils.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace WorldTest
{

namespace
{

// Without the variable the path is "./data", so the tests then have to be started from the
// directory that holds data.
std::filesystem::path DataRoot()
{
	const char* root = std::getenv("ZARNOK_SOURCE_DIR");
	return std::filesystem::path(root != nullptr ? root : ".") / "data";
}

} // namespace

// Manager is handed Client, Host, Config and Clock, which are declared before it and are therefore
// already constructed. App exists too when the body runs, so the world object has an engine to
// live in.
Peer::Peer()
	: Clock(*platform::runtime::DateTime::FromTicks(638'000'000'000'000'000))
	, Manager(Client, Host, Config, Clock)
{
	Config.PluginVersion = servers::room::authority::RaidAuthorityPluginName;
	platform::core::SceneObject& world = platform::core::SceneObject::Create("World");
	Entities = &world.AddComponent<Zarnok::NetworkEntitiesManager>();
	Units = &world.AddComponent<Zarnok::UnitsManager>();
	Vitality = &world.AddComponent<Zarnok::VitalityManager>();
	Players = &world.AddComponent<Zarnok::PlayersManager>();
	Storage = &world.AddComponent<Zarnok::StorageManager>();
	// The lambda keeps this, so a Peer must not move once built; the room holds peers by
	// unique_ptr for that reason. Controlled stays null until the event fires, which
	// StartWithHeroes waits for.
	Players->OnLocalObservedUnitChanged.AddCallable([this](Zarnok::Unit& unit) { Controlled = &unit; });
}

// Members are destroyed after this body, App first, so this engine must be current before its
// scene is torn down.
Peer::~Peer()
{
	Activate();
}

void Peer::Activate()
{
	platform::core::Engine::SetCurrent(&App.GetEngine());
}

// Null for an unknown view id, and for units on nav agents, because AddPeer records only the
// GroundAgents it makes. The pointer is not owning: the agent goes with its unit.
GroundAgent* Peer::AgentOf(int32_t viewId) const
{
	for (const auto& [id, agent] : Agents)
	{
		if (id == viewId)
		{
			return agent;
		}
	}
	return nullptr;
}

// Component types and the resource root are set before the unit template is loaded, since its path
// is relative to that root. The console log stays off until the destructor turns it on again.
WorldTestRoom::WorldTestRoom()
{
	platform::core::Log::SetConsoleEnabled(false);
	platform::render::RegisterRenderComponentTypes();
	platform::physics::RegisterPhysicsComponentTypes();
	platform::nav::RegisterNavComponentTypes();
	Zarnok::RegisterWorldComponentTypes();
	Zarnok::RegisterWeaponComponentTypes();
	platform::core::Resources::SetRoot(DataRoot());
	definitions = TavrikLib::SharedLogic::DefinitionsUtils::LoadFolder(DataRoot() / "Definitions");
	unitTemplate = platform::core::Resources::Load<platform::core::ObjectTemplate>("Prefabs/Units/Unit");
	// The shipped limits plus the armour of the vitality tests' worked example (50 armour, 40 % reduction).
	servers::room::authority::RaidLimits limits = servers::room::authority::RaidLimits::FromDefinitions(definitions);
	limits.BodyArmors.emplace_back(50, 40);
	// The authority is registered before the server starts, so the first room created can already
	// ask for it by name.
	servers::room::authority::RegisterRaidAuthority(server, limits);
	server.Start({});
}

// Peers are dropped in the body, while the server, definitions and stats they point to still
// exist; only then is the server stopped.
WorldTestRoom::~WorldTestRoom()
{
	// Peers go last-made first, so each engine restores the one made before it.
	while (!peers.empty())
	{
		peers.back()->Activate();
		peers.pop_back();
	}
	server.Stop();
	platform::core::Log::SetConsoleEnabled(true);
}

// The cast is legal because definitions itself is not const. All peers point to this one object,
// so a change reaches them all.
Zarnok::UnitDef& WorldTestRoom::UnitDefinition(const std::string& id)
{
	return const_cast<Zarnok::UnitDef&>(*definitions.UnitDefDict.At(id));
}

bool WorldTestRoom::AddPeer(Managers managers, bool withAuthority)
{
	// Checked before a peer is made. A peer that times out further down stays in peers and is
	// still counted.
	if (unitTemplate == nullptr || server.Port() == 0)
	{
		return false;
	}
	peers.push_back(std::make_unique<Peer>());
	Peer& peer = *peers.back();
	Zarnok::UnitsManager::Dependencies dependencies;
	dependencies.Room = &peer.Client;
	dependencies.Channel = &peer.Manager.Channel();
	dependencies.Defs = &definitions;
	dependencies.Stats = &stats;
	dependencies.LocalUnits = peer.Players;
	dependencies.UnitTemplate = unitTemplate;
	dependencies.Seed = 1234;
	if (!UseNavAgents)
	{
		// Ownership of the agent goes to the caller, while the raw pointer is kept under the view
		// id so that tests can find it through AgentOf.
		dependencies.MakeAgent = [&peer](Zarnok::Unit& unit)
		{
			auto agent = std::make_unique<GroundAgent>(unit.GetTransform());
			peer.Agents.emplace_back(unit.ViewId(), agent.get());
			return agent;
		};
	}
	Zarnok::PlayersManager::Dependencies players;
	players.Room = &peer.Client;
	players.Channel = &peer.Manager.Channel();
	players.Units = peer.Units;
	players.Vitality = peer.Vitality;
	players.Storage = peer.Storage;
	players.Defs = &definitions;
	players.SpawnPointOf = [](int32_t spawnPointId)
	{
		// Spawn point 3 gives (6, 0, 0), unrotated, so heroes at different points start at least
		// two units apart.
		return Zarnok::PlayersManager::SpawnPoint{{2.0f * static_cast<float>(spawnPointId), 0.0f, 0.0f},
		                                          platform::math::Quaternion::Identity()};
	};
	if (managers == Managers::ByTest)
	{
		peer.Units->Initialize(std::move(dependencies));
		peer.Vitality->Initialize(peer.Manager.Channel(), *peer.Entities);
		peer.Storage->Initialize(peer.Manager.Channel());
		peer.Players->Initialize(std::move(players));
	}
	else
	{
		Zarnok::GameplaySceneController::Dependencies& scene = peer.SceneServices;
		scene.Room = &peer.Client;
		scene.Network = &peer.Manager;
		scene.Host = &peer.Host;
		scene.Entities = peer.Entities;
		scene.Vitality = peer.Vitality;
		scene.Storage = peer.Storage;
		scene.Units = peer.Units;
		scene.Players = peer.Players;
		scene.UnitServices = std::move(dependencies);
		scene.PlayerServices = std::move(players);
		scene.SpawnPointsCount = 8;
	}

	platform::room::ConnectSettings settings;
	settings.Port = server.Port();
	// The peer is already in the vector, so the first is "peer1", the second "peer2", and the user
	// ids differ as well.
	settings.NickName = "peer" + std::to_string(peers.size());
	settings.UserId = settings.NickName;
	peer.Client.Connect(settings);
	// Creating or joining has to wait until the client is ready and still outside a room.
	if (!Pump([&peer] { return peer.Client.IsConnectedAndReady() && !peer.Client.InRoom(); }))
	{
		return false;
	}
	if (peers.size() == 1)
	{
		platform::room::RoomOptions options;
		if (withAuthority)
		{
			options.Plugins = {peer.Config.PluginVersion};
		}
		peer.Client.CreateRoom("world", options);
	}
	else
	{
		peer.Client.JoinRoom("world");
	}
	// Both sides must agree: the first peer has to list the newcomer, and the newcomer has to know
	// it is in the room. Each Pump has its own budget of 500 frames of 0.02 s, 10 simulated
	// seconds.
	const size_t expected = peers.size();
	return Pump([this, expected] { return peers.front()->Client.Players().size() == expected; }) &&
	       Pump([&peer] { return peer.Client.InRoom(); });
}

// Clients are serviced before and after the server, so it can take in what they sent and they can
// pick up its answers within a frame. The last peer's engine is left current.
void WorldTestRoom::RunFrame(float frameSeconds)
{
	for (const std::unique_ptr<Peer>& peer : peers)
	{
		peer->Activate();
		peer->Client.Service();
	}
	server.Service(1);
	now += frameSeconds;
	for (const std::unique_ptr<Peer>& peer : peers)
	{
		peer->Activate();
		peer->Client.Service();
		peer->Client.SerializeViews(now);
		peer->App.Step(frameSeconds);
	}
}

// The condition is tested after a frame, so at least one frame runs even if it already held.
bool WorldTestRoom::Pump(const std::function<bool()>& done, float frameSeconds, int maxFrames)
{
	for (int frame = 0; frame < maxFrames; ++frame)
	{
		RunFrame(frameSeconds);
		if (done())
		{
			return true;
		}
	}
	return false;
}

// Needs a hero from StartWithHeroes and a GroundAgent to carry it, so it does not work with
// UseNavAgents.
bool WorldTestRoom::PlaceHero(size_t peer, platform::math::Vector3 position, float frameSeconds, int maxFrames)
{
	Peer& owner = PeerAt(peer);
	owner.Activate();
	owner.AgentOf(owner.Controlled->ViewId())->Warp(position);
	const Zarnok::Unit* copy = PeerAt(0).Units->TryGetUnit(owner.Controlled->ViewId());
	if (copy == nullptr ||
	    !Pump([copy, position] { return (copy->GetTransform().Position() - position).Magnitude() < 0.1f; },
	          frameSeconds, maxFrames))
	{
		return false;
	}
	RunFrame(frameSeconds);
	return true;
}

std::vector<int32_t> SlotsOf(const Zarnok::StorageController& storage)
{
	return {storage.Items().begin(), storage.Items().end()};
}

// Equipment is stored as indices into the item table: with an empty table actor 1 gets 0 to 3 and
// actor 2 gets 4 to 7. Only this peer's storage changes.
void GiveHeroesEquipment(Peer& peer, const std::string& backpackId, float condition)
{
	auto& items = peer.Storage->items;
	for (int32_t actor = 1; actor <= 2; ++actor)
	{
		const auto first = static_cast<int32_t>(items.size());
		items.push_back({"Weapon_Pistol_Glock_Loot_1", 1, 1.0f, {}, {}, 0, 12});
		items.push_back({"Melee_Knife", 7, 1.0f, {}, {}, 0, 0});
		items.push_back({"BodyArmor_Light", 6, 1.0f, {}, {}, 20, 0});
		items.push_back({backpackId, 8, condition, {}, {}, 0, 0});
		peer.Storage->playerEquipmentIds[actor] = {first, first + 1, first + 2, first + 3};
	}
}

bool WorldTestRoom::WearArmor(int32_t armor, int32_t armorReduction)
{
	const auto def = std::ranges::find_if(definitions.BodyArmorDefs,
	                                      [armor](const Zarnok::BodyArmorDef& row) { return row.Armor == armor; });
	if (def == definitions.BodyArmorDefs.end())
	{
		return false;
	}
	// This edits the shared definition row, so the reduction applies on all peers at once.
	def->DamageReduction = armorReduction;
	for (const std::unique_ptr<Peer>& peer : peers)
	{
		for (const std::unique_ptr<Peer>& wearer : peers)
		{
			// Existing equipment is kept; an actor without an entry starts with -1 in its four
			// slots.
			auto& slots = peer->Storage->playerEquipmentIds
			                  .try_emplace(wearer->Client.LocalActorNumber(),
			                               Zarnok::StorageManager::EquipmentIds{-1, -1, -1, -1})
			                  .first->second;
			peer->Storage->items.push_back({def->Id, 6, 1.0f, {}, {}, armor, 0});
			// Slot 2 is the armour, in the order GiveHeroesEquipment uses. With 8 items in the
			// table, the first wearer gets index 8 and the second 9.
			slots[2] = static_cast<int32_t>(peer->Storage->items.size() - 1);
		}
	}
	return true;
}

bool WorldTestRoom::StartWithHeroes(int32_t health, int32_t armor, int32_t armorReduction)
{
	// Armour goes into the storages before any hero is announced, so it is there when the heroes
	// spawn.
	if (armor > 0 && !WearArmor(armor, armorReduction))
	{
		return false;
	}
	for (const std::unique_ptr<Peer>& peer : peers)
	{
		const int32_t actor = peer->Client.LocalActorNumber();
		ZarnokProtocol::PlayerInfoEvent info;
		info.actorNumber = actor;
		info.viewId = peer->Client.AllocateViewId();
		info.type = ZarnokProtocol::UnitAssignmentType::UserPlayer;
		info.botPresetId = -1;
		info.botNicknameIndex = -1;
		info.vitalityData = {0, health, health, armor, armorReduction, 1.0f};
		peer->Manager.Channel().SendToServer(info);
		peer->Manager.Channel().SendToServer(ZarnokProtocol::MapLoadedReport{actor});
	}
	return Pump(
		[this]
		{
			for (const std::unique_ptr<Peer>& peer : peers)
			{
				// With two peers, both need a controlled unit and two entities, so a peer that has
				// spawned only its own hero keeps the wait going.
				if (peer->Controlled == nullptr || peer->Entities->Entities().size() != peers.size())
				{
					return false;
				}
			}
			return true;
		});
}

} // namespace WorldTest
