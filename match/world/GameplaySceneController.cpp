#include "match/world/GameplaySceneController.h"

#include "libs/utils/D.h"
#include "match/net/INetworkManagerHost.h"
#include "match/net/NetworkManager.h"
#include "match/net/RoomProperties.h"
#include "match/net/protocol/RaidRecords.h"
#include "match/world/BagsManager.h"
#include "match/world/ExterminationManager.h"
#include "match/world/ExtractionManager.h"
#include "match/world/LootContainersManager.h"
#include "match/world/MapManager.h"
#include "match/world/NetworkEntitiesManager.h"
#include "match/world/PlayerStorages.h"
#include "match/world/StashManager.h"
#include "match/world/StorageManager.h"
#include "match/world/Unit.h"
#include "match/world/VitalityManager.h"
#include "platform/core/GlobalRandom.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/room/RoomClient.h"

#include <stdexcept>
#include <string>

namespace Zarnok
{

namespace
{

using Networking::RoomPropertyKeys;
using ZarnokProtocol::StartMatchEvent;

template <class T>
const T* RoomProperty(const platform::room::RoomClient& room, const std::string& key)
{
	const platform::room::Properties& properties = room.RoomProperties();
	const auto found = properties.find(key);
	return found == properties.end() ? nullptr : std::get_if<T>(&found->second);
}

} // namespace

void GameplaySceneController::Setup(Dependencies dependencies)
{
	D::Assert(dependencies.Room != nullptr && dependencies.Network != nullptr && dependencies.Host != nullptr &&
	              dependencies.Entities != nullptr && dependencies.Vitality != nullptr &&
	              dependencies.Storage != nullptr && dependencies.Units != nullptr && dependencies.Players != nullptr,
	          "GameplaySceneController: missing dependencies");
	const auto& map = dependencies.MapServices;
	const int mapManagers = (map.Map != nullptr) + (map.Extraction != nullptr) + (map.Extermination != nullptr) +
	                        (map.LootContainers != nullptr) + (map.Stashes != nullptr) + (map.UnitStorages != nullptr) +
	                        (map.Bags != nullptr);
	D::Assert(mapManagers == 0 || mapManagers == 7, "GameplaySceneController: the map's managers go together");
	if (isSetUp)
	{
		services.Room->RemoveCallbackTarget(*this);
	}
	services = std::move(dependencies);
	services.Room->AddCallbackTarget(*this);
	isSetUp = true;
}

void GameplaySceneController::OnDestroy()
{
	if (!isSetUp)
	{
		return;
	}
	services.Network->Channel().Unsubscribe<StartMatchEvent>(
		platform::runtime::BindMethod<&GameplaySceneController::OnStartMatchEvent>(this));
	services.Room->RemoveCallbackTarget(*this);
	isSetUp = false;
}

bool GameplaySceneController::ReadRoomProperties()
{
	const auto* map = RoomProperty<std::string>(*services.Room, RoomPropertyKeys::MapId);
	const auto* seed = RoomProperty<int32_t>(*services.Room, RoomPropertyKeys::MapSeed);
	const auto* bots = RoomProperty<bool>(*services.Room, RoomPropertyKeys::BotsEnabled);
	if (map == nullptr || seed == nullptr)
	{
		platform::core::Log::Error("GameplaySceneController: the room has no map id or seed");
		return false;
	}
	mapId = *map;
	mapSeed = *seed;
	enableBots = bots != nullptr && *bots;
	return true;
}

platform::core::Routine GameplaySceneController::LoadRoutine()
{
	SetLoadStatus(SceneLoadStatus::InProgress);
	D::Assert(isSetUp, "GameplaySceneController: Load before Setup");
	services.Network->Channel().Subscribe<StartMatchEvent>(
		platform::runtime::BindMethod<&GameplaySceneController::OnStartMatchEvent>(this));
	if (!ReadRoomProperties())
	{
		SetLoadStatus(SceneLoadStatus::Fail);
		co_return;
	}
	co_await platform::core::WaitFrame{};

	platform::core::GlobalRandom::InitState(mapSeed);
	InitializeManagers();
	SendOpeningMessages();

	float timeoutTimer = 0.0f;
	while (!startMatchReceived)
	{
		if (timeoutTimer >= services.StartMatchTimeout)
		{
			SetLoadStatus(SceneLoadStatus::Fail);
			platform::core::Log::Error("StartMatchEvent timeout after " + std::to_string(timeoutTimer) + " seconds!");
			co_return;
		}
		co_await platform::core::WaitFrame{};
		timeoutTimer += platform::core::Time::UnscaledDeltaTime();
	}
	// The authority may never spawn the hero: the same limit keeps the loading screen from staying forever.
	timeoutTimer = 0.0f;
	while (services.Players->LocalObservedUnit() == nullptr)
	{
		if (timeoutTimer >= services.StartMatchTimeout)
		{
			SetLoadStatus(SceneLoadStatus::Fail);
			platform::core::Log::Error("Local hero spawn timeout after " + std::to_string(timeoutTimer) + " seconds!");
			co_return;
		}
		co_await platform::core::WaitFrame{};
		timeoutTimer += platform::core::Time::UnscaledDeltaTime();
	}
	SetLoadStatus(SceneLoadStatus::Success);
}

void GameplaySceneController::InitializeManagers()
{
	services.Vitality->Initialize(services.Network->Channel(), *services.Entities);
	services.Storage->Initialize(services.Network->Channel());
	UnitsManager::Dependencies units = services.UnitServices;
	units.Seed = mapSeed;
	services.Units->Initialize(std::move(units));
	if (services.MapServices.Map != nullptr)
	{
		InitializeLoot();
	}
	services.Storage->ImportPlayersEquipment(
		services.Room->Players(),
		[this](int32_t actor)
		{ return RoomProperty<std::vector<uint8_t>>(*services.Room,
		                                            RoomPropertyKeys::PlayersEquipment + std::to_string(actor)); });
	services.Players->Initialize(services.PlayerServices);
	try
	{
		services.Players->GenerateBotsEquipment(mapId, *services.Storage);
	}
	catch (const std::exception& error)
	{
		platform::core::Log::Error(std::string("GameplaySceneController: no bot equipment: ") + error.what());
	}
	if (services.MapServices.Map != nullptr)
	{
		InitializeRaidEnd();
	}
	heroDiedHandler =
		services.Players->onLocalHeroDied.AddCallable([this](const DamageInfoValidated&) { EndMatch(false); });
}

void GameplaySceneController::InitializeLoot()
{
	auto& map = services.MapServices;
	const Definitions& definitions = *services.UnitServices.Defs;
	map.LootContainers->Initialize(*services.Storage, definitions);
	map.UnitStorages->Initialize(*services.Players, *services.Storage, definitions, services.Network->Channel());
	map.Bags->Initialize({services.Room, &services.Network->Channel(), services.Storage, map.LootContainers,
	                      services.Vitality, nullptr});
	map.Stashes->Initialize(*map.Map, *services.Storage, *map.LootContainers);
	try
	{
		map.Stashes->GenerateLoot();
	}
	catch (const std::out_of_range& error)
	{
		platform::core::Log::Error(std::string("GameplaySceneController: the stashes stopped: ") + error.what());
	}
}

void GameplaySceneController::InitializeRaidEnd()
{
	auto& map = services.MapServices;
	map.Extraction->Initialize({&services.Network->Channel(), services.Units, map.Map, services.Players,
	                            [this](bool extracted) { EndMatch(extracted); }, {}});
	ExterminationManager::Dependencies extermination;
	extermination.Units = services.Units;
	extermination.Vitality = services.Vitality;
	extermination.Extraction = map.Extraction;
	extermination.RoomTime = [room = services.Room] { return room->RoomTime(); };
	map.Extermination->Initialize(std::move(extermination));
}

std::string GameplaySceneController::LocalArmorId() const
{
	const auto found = services.Storage->playerEquipmentIds.find(services.Room->LocalActorNumber());
	if (found == services.Storage->playerEquipmentIds.end() || found->second[2] < 0)
	{
		return {};
	}
	const auto& armor = services.Storage->items[static_cast<size_t>(found->second[2])];
	return armor.id.value_or(std::string());
}

void GameplaySceneController::SendOpeningMessages()
{
	std::string armorId = LocalArmorId();
	try
	{
		(void)services.Players->GetVitalityData(armorId);
	}
	catch (const std::out_of_range& error)
	{
		platform::core::Log::Warning(std::string("GameplaySceneController: ") + error.what() + "; no armour");
		armorId.clear();
	}
	Networking::MatchEventChannel& channel = services.Network->Channel();
	services.Players->SendPlayerInfoToServer(armorId);
	if (services.Room->IsMasterClient())
	{
		try
		{
			services.Players->SendBotInfosToServer(mapId);
		}
		catch (const std::exception& error)
		{
			platform::core::Log::Error(std::string("GameplaySceneController: no bots: ") + error.what());
		}
		channel.SendToServer(ZarnokProtocol::LevelInfoEvent{services.SpawnPointsCount,
		                                                    PlayersManager::MaxParticipants, enableBots});
		services.Storage->SendStoragesStateToServer();
	}
	channel.SendToServer(ZarnokProtocol::MapLoadedReport{services.Room->LocalActorNumber()});
}

void GameplaySceneController::OnStartMatchEvent(const StartMatchEvent& event)
{
	startMatchReceived = true;
	matchStartTime = event.startTimestamp;
	if (ExterminationManager* extermination = services.MapServices.Extermination)
	{
		// Server milliseconds wrap: the difference is taken modulo 2^32.
		const auto sinceStart = static_cast<int32_t>(static_cast<uint32_t>(services.Room->ServerTimestamp()) -
		                                             static_cast<uint32_t>(event.startTimestamp));
		extermination->StartCountdown(services.Room->RoomTime() + services.MapServices.Map->ExterminationTime() -
		                              sinceStart / 1000.0);
	}
	OnMatchStart.Raise();
}

void GameplaySceneController::OnLoadFailed()
{
	services.Host->GoToMeta();
	services.Host->ShowConnectionError("Connection Error", "Server response timeout", {});
}

void GameplaySceneController::EndMatch(bool extracted)
{
	if (matchEnded)
	{
		return;
	}
	matchEnded = true;
	if (services.MapServices.Extraction != nullptr)
	{
		// The raid is over here: no zone captures or reports anything any more.
		services.MapServices.Extraction->Deinitialize();
	}
	OnMatchEnd.Raise(extracted);
	StartRoutine(EndRoutine());
}

platform::core::Routine GameplaySceneController::EndRoutine()
{
	if (services.Room->IsMasterClient())
	{
		for (const platform::room::Player& player : services.Room->Players())
		{
			if (player.ActorNumber != services.Room->LocalActorNumber())
			{
				services.Room->SetMasterClient(player.ActorNumber);
				break;
			}
		}
	}
	co_await platform::core::WaitSeconds{EndgameScreenDelay};
	services.Room->Disconnect();
	services.Units->DeInitialize();
}

platform::core::Routine GameplaySceneController::UnloadRoutine()
{
	if (services.MapServices.Map != nullptr)
	{
		services.MapServices.Extermination->Deinitialize();
		services.MapServices.Extraction->Deinitialize();
		services.MapServices.Bags->Deinitialize();
		services.MapServices.UnitStorages->Deinitialize();
	}
	services.Players->Deinitialize();
	services.Units->DeInitialize();
	services.Vitality->Deinitialize();
	services.Storage->Deinitialize();
	services.Network->Channel().Unsubscribe<StartMatchEvent>(
		platform::runtime::BindMethod<&GameplaySceneController::OnStartMatchEvent>(this));
	services.Room->Disconnect();
	while (services.Room->IsConnectedAndReady())
	{
		co_await platform::core::WaitFrame{};
	}
}

void GameplaySceneController::OnPlayerLeftRoom(const platform::room::Player& player)
{
	// Nobody steers a departed player's hero any more: it leaves with the player.
	if (Unit* hero = services.Players->TryGetUnit(player.ActorNumber))
	{
		services.Units->Despawn(*hero);
	}
}

} // namespace Zarnok
