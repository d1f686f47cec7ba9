#include "match/world/WorldComponentTypes.h"

#include "match/world/BattleStatisticsManager.h"
#include "match/world/ColliderTriggerEvents.h"
#include "match/world/DangerZone.h"
#include "match/world/ExtractionZoneGenref.h"
#include "match/world/GameplayDailyQuestsManager.h"
#include "match/world/GameplaySceneController.h"
#include "match/world/Genref.h"
#include "match/world/GenrefGroup.h"
#include "match/world/MapManager.h"
#include "match/world/MapNavMesh.h"
#include "match/world/MatchResultsManager.h"
#include "match/world/NetworkEntitiesManager.h"
#include "match/world/PlayersManager.h"
#include "match/world/StorageManager.h"
#include "match/world/Unit.h"
#include "match/world/UnitMovementController.h"
#include "match/world/UnitMovementSyncController.h"
#include "match/world/UnitSpawnPoint.h"
#include "match/world/UnitsManager.h"
#include "match/world/VitalityComponent.h"
#include "match/world/VitalityManager.h"
#include "platform/core/DocumentTypes.h"
#include "platform/runtime/TypeRegistry.h"

namespace Zarnok
{

void RegisterWorldComponentTypes()
{
	using platform::core::DocumentTypes;
	if (platform::runtime::TypeRegistry::Of<Unit>() != nullptr)
	{
		return;
	}
	DocumentTypes::RegisterComponent<GameplaySceneController>("GameplaySceneController",
	                                                          "Zarnok.Match.GameplaySceneController")
		.Field("EndgameScreenDelay", &GameplaySceneController::EndgameScreenDelay);
	DocumentTypes::RegisterComponent<PlayersManager>("PlayersManager", "Zarnok.Features.PlayersManager");
	DocumentTypes::RegisterComponent<GameplayDailyQuestsManager>("GameplayDailyQuestsManager",
	                                                             "Zarnok.Match.GameplayDailyQuestsManager");
	DocumentTypes::RegisterComponent<BattleStatisticsManager>("BattleStatisticsManager",
	                                                          "Zarnok.BattleStatisticsManager");
	DocumentTypes::RegisterComponent<MatchResultsManager>("MatchResultsManager", "Zarnok.Match.MatchResultsManager");
	DocumentTypes::RegisterComponent<StorageManager>("StorageManager", "Zarnok.Match.StorageManager");
	DocumentTypes::RegisterComponent<NetworkEntitiesManager>("NetworkEntitiesManager",
	                                                         "Zarnok.Match.NetworkEntitiesManager");
	DocumentTypes::RegisterComponent<UnitsManager>("UnitsManager", "Zarnok.Match.UnitsManager");
	DocumentTypes::RegisterComponent<VitalityManager>("VitalityManager", "Zarnok.Match.VitalityManager");
	DocumentTypes::RegisterComponent<NetworkEntity>("NetworkEntity", "Zarnok.Match.NetworkEntity");
	DocumentTypes::RegisterComponent<Unit>("Unit", "Zarnok.Match.Unit").Base<NetworkEntity>();
	DocumentTypes::RegisterComponent<VitalityComponent>("VitalityComponent", "Zarnok.Match.VitalityComponent");
	DocumentTypes::RegisterComponent<UnitMovementSyncController>("UnitMovementSyncController",
	                                                             "Zarnok.Match.UnitMovementSyncController");
	DocumentTypes::RegisterComponent<UnitMovementController>("UnitMovementController",
	                                                         "Zarnok.Match.UnitMovementController")
		.Field("strafeSpeedFactor", &UnitMovementController::strafeSpeedFactor)
		.Field("backwardsSpeedFactor", &UnitMovementController::backwardsSpeedFactor)
		.Field("rotationDampingFactor", &UnitMovementController::rotationDampingFactor);
	DocumentTypes::RegisterComponent<Genref>("Genref", "Zarnok.Match.Genref")
		.Field("id", &Genref::id)
		.Field("weight", &Genref::weight);
	DocumentTypes::RegisterComponent<GenrefGroup>("GenrefGroup", "Zarnok.Match.GenrefGroup")
		.Field("typeName", &GenrefGroup::typeName)
		.Field("range", &GenrefGroup::range)
		.Field("genrefs", &GenrefGroup::genrefs);
	DocumentTypes::RegisterComponent<ExtractionZoneGenref>("ExtractionZoneGenref", "Zarnok.Match.ExtractionZoneGenref")
		.Base<Genref>()
		.Field("captureTimeSpan", &ExtractionZoneGenref::captureTimeSpan)
		.Field("nameLocalizationKey", &ExtractionZoneGenref::nameLocalizationKey);
	DocumentTypes::RegisterComponent<UnitSpawnPoint>("UnitSpawnPoint", "Zarnok.Match.UnitSpawnPoint")
		.Field("AvailableExtractionPoints", &UnitSpawnPoint::AvailableExtractionPoints);
	DocumentTypes::RegisterComponent<MapNavMesh>("MapNavMesh", "Zarnok.Match.MapNavMesh")
		.Field("agentRadius", &MapNavMesh::agentRadius)
		.Field("agentClimb", &MapNavMesh::agentClimb)
		.Field("agentSlope", &MapNavMesh::agentSlope);
	DocumentTypes::RegisterComponent<ColliderTriggerEvents>("ColliderTriggerEvents", "Zarnok.Match.ColliderTriggerEvents");
	DocumentTypes::RegisterComponent<DangerZone>("DangerZone", "Zarnok.Match.DangerZone")
		.Field("interiorTrigger", &DangerZone::interiorTrigger)
		.Field("exteriorTrigger", &DangerZone::exteriorTrigger);
	DocumentTypes::RegisterComponent<MapManager>("MapManager", "Zarnok.Match.MapManager")
		.Field("mapCamera", &MapManager::mapCamera)
		.Field("spawns", &MapManager::spawns)
		.Field("dangerZones", &MapManager::dangerZones)
		.Field("noiseTrapGroups", &MapManager::noiseTrapGroups)
		.Field("lootGroups", &MapManager::lootGroups)
		.Field("monsterGroups", &MapManager::monsterGroups)
		.Field("extractionZonesGroups", &MapManager::extractionZonesGroups)
		.Field("exterminationTime", &MapManager::exterminationTime);
}

} // namespace Zarnok
