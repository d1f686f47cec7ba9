#pragma once

namespace Zarnok
{

/// Makes the match world's components usable in scene and template documents: GameplaySceneController (field
/// "EndgameScreenDelay"), PlayersManager, StorageManager, NetworkEntitiesManager,
/// UnitsManager, VitalityManager, NetworkEntity, Unit, VitalityComponent, UnitMovementSyncController and
/// UnitMovementController (fields "strafeSpeedFactor", "backwardsSpeedFactor", "rotationDampingFactor"), and the
/// map's Genref ("id", "weight"), ExtractionZoneGenref (also "captureTimeSpan", "nameLocalizationKey"),
/// GenrefGroup ("typeName", "range", "genrefs"), UnitSpawnPoint ("AvailableExtractionPoints"), MapNavMesh
/// ("agentRadius", "agentClimb", "agentSlope"), ColliderTriggerEvents, DangerZone ("interiorTrigger",
/// "exteriorTrigger") and MapManager ("mapCamera", "spawns", "dangerZones", the four group lists,
/// "exterminationTime"), the loot containers' looks (StashAnimationController with "openClipName" and
/// "closeClipName", StashMeshController and BagMeshController with "hideableObjects") and the animation types
/// they use. Once per process: later calls do nothing.
/// Main thread, at start-up.
void RegisterWorldComponentTypes();

} // namespace Zarnok
