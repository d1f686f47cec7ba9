#pragma once

#include "match/combat/StatsManager.h"
#include "match/net/INetworkManagerHost.h"
#include "match/net/NetworkManager.h"
#include "match/net/RoomServiceSettings.h"
#include "match/world/GameplaySceneController.h"
#include "match/world/ILocalUnits.h"
#include "match/world/IMovementAgent.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/Transform.h"
#include "platform/room/RoomClient.h"
#include "platform/runtime/Clock.h"
#include "servers/room/RoomServer.h"
#include "shared_logic/engine/definitions/Definitions.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::core
{
class ObjectTemplate;
}
namespace Zarnok
{
class NetworkEntitiesManager;
class PlayersManager;
class StorageController;
class StorageManager;
class Unit;
class UnitsManager;
class VitalityManager;
} // namespace Zarnok

namespace WorldTest
{

/// The host of a peer's network manager: nothing but what the match world tests read.
class QuietHost final : public Zarnok::Networking::INetworkManagerHost
{
public:
	void GoToGameplay() override {}
	void GoToMeta() override { ++MetaLoads; }
	void ReloadGameplayTutorial() override {}
	bool IsGameplaySceneActive() const override { return true; }
	void ShowLoading(bool /*isShown*/) override {}
	void ShowDebugMatchmaking(bool /*isShown*/) override {}
	void ShowConnectionError(const std::string& caption, const std::string& description,
	                         std::function<void()> /*onOk*/) override
	{
		MessageBoxes.push_back(caption + " / " + description);
	}
	std::vector<ZarnokProtocol::StorageItemData> LocalPlayerEquipment() const override { return Equipment; }
	int32_t TotalMatches() const override { return 10; }
	int32_t FakeMultiplayerRaidsCount() const override { return 0; }
	bool TutorialPassedGameplay() const override { return true; }
	std::string NickName() const override { return "peer"; }
	std::string Localize(std::string_view key) const override { return std::string(key); }

	/// A pistol, a knife, light body armour and no backpack, as published on joining.
	std::vector<ZarnokProtocol::StorageItemData> Equipment = {{"Weapon_Pistol_Glock_Loot_1", 1, 1.0f, {}, {}, 0, 12},
	                                                          {"Melee_Knife", 7, 1.0f, {}, {}, 0, 0},
	                                                          {"BodyArmor_Light", 6, 1.0f, {}, {}, 20, 0},
	                                                          {}};
	int MetaLoads = 0;
	std::vector<std::string> MessageBoxes;
};

/// Carries a unit by writing its transform: the ground is flat and endless.
class GroundAgent final : public Zarnok::IMovementAgent
{
public:
	explicit GroundAgent(platform::core::Transform& unitTransform) : transform(unitTransform) {}

	bool Warp(platform::math::Vector3 position) override
	{
		++Warps;
		transform.SetPosition(position);
		return true;
	}
	void Move(platform::math::Vector3 offset) override
	{
		if (Enabled)
		{
			Moves.push_back(offset);
			transform.SetPosition(transform.Position() + offset);
		}
	}
	void SetSpeed(float speed) override { Speed = speed; }
	void SetEnabled(bool enabled) override { Enabled = enabled; }

	platform::core::Transform& transform;
	std::vector<platform::math::Vector3> Moves;
	int Warps = 0;
	float Speed = 0.0f;
	bool Enabled = true;
};

/// One client: its own engine (with a scene holding the world managers), room client and network manager.
struct Peer
{
	Peer();
	~Peer();

	/// Makes this peer's engine the current one.
	void Activate();
	/// The agent carrying the unit of viewId on this peer.
	GroundAgent* AgentOf(int32_t viewId) const;

	Zarnok::Networking::RoomServiceSettings Config;
	QuietHost Host;
	platform::room::RoomClient Client;
	platform::runtime::ManualClock Clock;
	Zarnok::Networking::NetworkManager Manager;
	Zarnok::NetworkEntitiesManager* Entities = nullptr;
	Zarnok::UnitsManager* Units = nullptr;
	Zarnok::VitalityManager* Vitality = nullptr;
	Zarnok::PlayersManager* Players = nullptr;
	/// The local hero, as the players manager reported it.
	Zarnok::Unit* Controlled = nullptr;
	Zarnok::StorageManager* Storage = nullptr;
	/// The dependencies a scene controller of this peer takes.
	Zarnok::GameplaySceneController::Dependencies SceneServices;
	std::vector<std::pair<int32_t, GroundAgent*>> Agents;
	/// Last, so that the scene goes before the room client and the manager it uses.
	platform::core::HeadlessApp App;
};

/// The live slots of a storage.
std::vector<int32_t> SlotsOf(const Zarnok::StorageController& storage);

/// Appends to peer's item table, for actors 1 and 2 in turn, a pistol, a knife, light body armour (20 points) and
/// the backpack backpackId at condition, and stores them as each actor's equipment: four items an actor, in order.
void GiveHeroesEquipment(Peer& peer, const std::string& backpackId, float condition);

/// A room server with the raid authority on loopback and peers in one room, the first as master client. Units come
/// from the shipped unit template and definitions; each peer's players manager builds them from the spawn events,
/// at spawn point n at (2n, 0, 0).
class WorldTestRoom
{
public:
	WorldTestRoom();
	~WorldTestRoom();

	/// How a peer's managers are set up.
	enum class Managers
	{
		/// Initialised by the fixture at once.
		ByTest,
		/// Left to a gameplay scene controller; their dependencies are in SceneServices.
		ByScene,
	};

	/// Connects a new peer and puts it in the room (creating it for the first peer; with withAuthority false the
	/// room has no authority). False on a time-out.
	bool AddPeer(Managers managers = Managers::ByTest, bool withAuthority = true);
	Peer& PeerAt(size_t index) { return *peers[index]; }
	size_t PeerCount() const { return peers.size(); }

	/// One frame of frameSeconds on every peer: room traffic, the view serialisation pass, the peer's frame.
	void RunFrame(float frameSeconds);
	/// Frames until done() holds; false after maxFrames.
	bool Pump(const std::function<bool()>& done, float frameSeconds = 0.02f, int maxFrames = 500);
	/// Warps peer's own hero to position on its peer, then runs frames of frameSeconds until the first peer sees it
	/// there (within 0.1 m) and one frame more; false after maxFrames.
	bool PlaceHero(size_t peer, platform::math::Vector3 position, float frameSeconds, int maxFrames);

	/// Announces each peer's hero (the first view id of its actor) and reports the map loaded, then waits until every
	/// peer spawned every hero from the authority's spawn events. With armor above 0 every hero wears, on every peer,
	/// the body armour of those points, its reduction set to armorReduction. False on a time-out or without such an
	/// armour.
	bool StartWithHeroes(int32_t health, int32_t armor, int32_t armorReduction);

	/// Peers added from now on carry units on their NavMeshAgent (the game's way) instead of a GroundAgent.
	bool UseNavAgents = false;

	const Zarnok::Definitions& Definitions() const { return definitions; }
	/// A unit definition row to change before units are spawned from it.
	Zarnok::UnitDef& UnitDefinition(const std::string& id);

private:
	/// Puts the body armour of armor points, with armorReduction, into every hero's armour slot on every peer.
	bool WearArmor(int32_t armor, int32_t armorReduction);

	servers::room::RoomServer server;
	Zarnok::Definitions definitions;
	Zarnok::StatsManager stats;
	std::shared_ptr<const platform::core::ObjectTemplate> unitTemplate;
	std::vector<std::unique_ptr<Peer>> peers;
	double now = 0.0;
};

} // namespace WorldTest
