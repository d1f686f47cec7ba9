/*
 * Registers the match world's components and their plain data records with DocumentTypes, giving
 * each a short name, a dotted full name and a list of named fields bound to C++ members.
 * RegisterWorldComponentTypes is the single entry point; it runs once, guarded by the presence of
 * Unit in the type registry, and first pulls in the animation and playlist types. Base types and
 * the records used as configuration are registered ahead of the components built on them. The
 * quoted names are independent of the C++ identifiers, so renaming a member does not change its
 * registered name.
 */
#include "match/world/WorldComponentTypes.h"

#include "match/world/BagsManager.h"
#include "match/world/BattleStatisticsManager.h"
#include "match/world/Bush.h"
#include "match/world/BushAnimation.h"
#include "match/world/ColliderTriggerEvents.h"
#include "match/world/DamageTrail.h"
#include "match/world/DangerZone.h"
#include "match/world/ExterminationManager.h"
#include "match/world/ExtractionManager.h"
#include "match/world/ExtractionZoneGenref.h"
#include "match/world/ExtractionZoneView.h"
#include "match/world/GameplayDailyQuestsManager.h"
#include "match/world/GameplaySceneController.h"
#include "match/world/Genref.h"
#include "match/world/GenrefGroup.h"
#include "match/world/HideableObjectsController.h"
#include "match/world/LootContainersManager.h"
#include "match/world/LootSensor.h"
#include "match/world/Lootable.h"
#include "match/world/LootableIndicator.h"
#include "match/world/LootingManager.h"
#include "match/world/MapManager.h"
#include "match/world/MapNavMesh.h"
#include "match/world/MatchResultsManager.h"
#include "match/world/MobIdlePlaces.h"
#include "match/world/NPCGenref.h"
#include "match/world/NavigationGraph.h"
#include "match/world/NetworkEntitiesManager.h"
#include "match/world/PlayerStorages.h"
#include "match/world/PlayersManager.h"
#include "match/world/StashAnimationController.h"
#include "match/world/StashGenref.h"
#include "match/world/StashManager.h"
#include "match/world/StorageController.h"
#include "match/world/StorageManager.h"
#include "match/world/Unit.h"
#include "match/world/UnitMovementController.h"
#include "match/world/UnitMovementSyncController.h"
#include "match/world/UnitSpawnPoint.h"
#include "match/world/UnitStorages.h"
#include "match/world/UnitsManager.h"
#include "match/world/VitalityComponent.h"
#include "match/world/VitalityManager.h"
#include "platform/anim/AnimDocumentTypes.h"
#include "platform/audio/PlaylistController.h"
#include "platform/core/DocumentTypes.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/TypeRegistry.h"

namespace Zarnok
{

namespace
{

// Kept apart from the main list for its length and called from there, so it runs behind the same
// guard and needs no check of its own.
void RegisterExterminationManager()
{
	using platform::core::DocumentTypes;
	using M = ExterminationManager;
	// A record is plain data rather than a component on an object. It is registered ahead of the
	// manager, following the records-first order used in the rest of the list.
	DocumentTypes::RegisterRecord<NotificationSettings>("NotificationSettings", "Zarnok.Match.NotificationSettings")
		.Field("span", &NotificationSettings::span)
		.Field("textKey", &NotificationSettings::textKey)
		.Field("color", &NotificationSettings::color)
		.Field("fontSize", &NotificationSettings::fontSize)
		.Field("scalePeriod", &NotificationSettings::scalePeriod)
		.Field("maxScale", &NotificationSettings::maxScale)
		.Field("playIn", &NotificationSettings::playIn)
		.Field("resetColor", &NotificationSettings::resetColor)
		.Field("playOut", &NotificationSettings::playOut);
	// The prepare and explosion phases declare matching sets: a start time, a duration, shake
	// amplitude and frequency curves each with a maximum, and an exposure curve with its minimum
	// and maximum. The explosion adds a fader, while the cancel phase has just a duration and
	// three curves. The cam, came and camera prefixes vary between neighbouring fields, and each
	// string repeats its member's spelling exactly, so copy names instead of evening them out.
	DocumentTypes::RegisterComponent<M>("ExterminationManager", "Zarnok.Match.ExterminationManager")
		.Field("warningSettings", &M::warningSettings)
		.Field("dangerSettings", &M::dangerSettings)
		.Field("fatalSettings", &M::fatalSettings)
		.Field("cancelSettings", &M::cancelSettings)
		.Field("startTimeLeft_Prepare", &M::startTimeLeft_Prepare)
		.Field("duration_Prepare", &M::duration_Prepare)
		.Field("camShakeAmplitudeCurve_Prepare", &M::camShakeAmplitudeCurve_Prepare)
		.Field("cameShakeMaxAmplitude_Prepare", &M::cameShakeMaxAmplitude_Prepare)
		.Field("cameraShakeFrequencyCurve_Prepare", &M::cameraShakeFrequencyCurve_Prepare)
		.Field("camShakeMaxFrequency_Prepare", &M::camShakeMaxFrequency_Prepare)
		.Field("postExposureCurve_Prepare", &M::postExposureCurve_Prepare)
		.Field("postExposureMin_Prepare", &M::postExposureMin_Prepare)
		.Field("postExposureMax_Prepare", &M::postExposureMax_Prepare)
		.Field("startTimeLeft_Explosion", &M::startTimeLeft_Explosion)
		.Field("duration_Explosion", &M::duration_Explosion)
		.Field("camShakeAmplitudeCurve_Explosion", &M::camShakeAmplitudeCurve_Explosion)
		.Field("cameShakeMaxAmplitude_Explosion", &M::cameShakeMaxAmplitude_Explosion)
		.Field("cameraShakeFrequencyCurve_Explosion", &M::cameraShakeFrequencyCurve_Explosion)
		.Field("camShakeMaxFrequency_Explosion", &M::camShakeMaxFrequency_Explosion)
		.Field("postExposureCurve_Explosion", &M::postExposureCurve_Explosion)
		.Field("postExposureMin_Explosion", &M::postExposureMin_Explosion)
		.Field("postExposureMax_Explosion", &M::postExposureMax_Explosion)
		.Field("fader_Explosion", &M::fader_Explosion)
		.Field("duration_CancelExplosion", &M::duration_CancelExplosion)
		.Field("camShakeAmplitudeCurve_CancelExplosion", &M::camShakeAmplitudeCurve_CancelExplosion)
		.Field("cameraShakeFrequencyCurve_CancelExplosion", &M::cameraShakeFrequencyCurve_CancelExplosion)
		.Field("postExposureCurve_CancelExplosion", &M::postExposureCurve_CancelExplosion)
		.Field("isFake", &M::isFake);
}

} // namespace

// New world components belong in this list. Give a type its base and its fields in the same chain,
// and place it after the base it names.
void RegisterWorldComponentTypes()
{
	using platform::core::DocumentTypes;
	// Unit stands for the whole list, so a second call returns here and registers nothing twice.
	// Registering Unit anywhere else before this runs would make the entire function, including
	// the animation and playlist types, be skipped.
	if (platform::runtime::TypeRegistry::Of<Unit>() != nullptr)
	{
		return;
	}
	// A stash's look opens its lid with an animator.
	platform::anim::RegisterAnimComponentTypes();
	// The gameplay scene plays its music while the raid loads.
	platform::audio::PlaylistController::RegisterTypes();
	// The field names follow the members' own capitalisation, which is mixed: EndgameScreenDelay
	// starts with a capital and musicPlaylist does not. The same holds for other types below.
	DocumentTypes::RegisterComponent<GameplaySceneController>("GameplaySceneController",
	                                                          "Zarnok.Match.GameplaySceneController")
		.Field("EndgameScreenDelay", &GameplaySceneController::EndgameScreenDelay)
		.Field("musicPlaylist", &GameplaySceneController::musicPlaylist);
	// The dotted name is a free string and does not mirror the C++ namespace: this manager sits
	// under Zarnok.Features while UnitsManager sits under Zarnok.Match. Take it from the existing
	// entry, not from the class declaration.
	DocumentTypes::RegisterComponent<PlayersManager>("PlayersManager", "Zarnok.Features.PlayersManager")
		.Field("damageTrailCurve", &PlayersManager::damageTrailCurve)
		.Field("damageTrailLifespan", &PlayersManager::damageTrailLifespan)
		.Field("damageTrailsPool", &PlayersManager::damageTrailsPool);
	DocumentTypes::RegisterComponent<DamageTrail>("DamageTrail", "Zarnok.DamageTrail");
	// The result is kept in a variable, unlike the chained calls around it, because the pool
	// template needs it to add its fields.
	auto trailsPool = DocumentTypes::RegisterComponent<DamageTrailsPool>("DamageTrailsPool", "Zarnok.DamageTrailsPool");
	// The pool's fields are declared by the generic template, so a field added there reaches this
	// pool without a change here.
	OlvernLib::Pools::GenericComponentPool<DamageTrail>::DeclareFields(trailsPool);
	// Several of the managers that follow declare no fields. They are registered by name alone,
	// and nothing in this list describes their state.
	DocumentTypes::RegisterComponent<GameplayDailyQuestsManager>("GameplayDailyQuestsManager",
	                                                             "Zarnok.Match.GameplayDailyQuestsManager");
	DocumentTypes::RegisterComponent<BattleStatisticsManager>("BattleStatisticsManager",
	                                                          "Zarnok.BattleStatisticsManager");
	DocumentTypes::RegisterComponent<MatchResultsManager>("MatchResultsManager", "Zarnok.Match.MatchResultsManager");
	DocumentTypes::RegisterComponent<StorageManager>("StorageManager", "Zarnok.Match.StorageManager");
	DocumentTypes::RegisterComponent<NetworkEntitiesManager>("NetworkEntitiesManager",
	                                                         "Zarnok.Match.NetworkEntitiesManager");
	DocumentTypes::RegisterComponent<UnitsManager>("UnitsManager", "Zarnok.Match.UnitsManager");
	// No fields are listed because the channel and the entity list arrive through Initialize, and
	// the pending requests exist only while a match runs.
	DocumentTypes::RegisterComponent<VitalityManager>("VitalityManager", "Zarnok.Match.VitalityManager");
	// Registered just ahead of Unit, which names it as its base.
	DocumentTypes::RegisterComponent<NetworkEntity>("NetworkEntity", "Zarnok.Match.NetworkEntity");
	// Base links Unit to NetworkEntity, so whatever is declared for the base is not repeated here.
	// This entry is also the one the guard at the top looks for.
	DocumentTypes::RegisterComponent<Unit>("Unit", "Zarnok.Match.Unit").Base<NetworkEntity>();
	// Health, armour and the reduction are not declared as fields; Setup fills them from the
	// protocol's data at run time.
	DocumentTypes::RegisterComponent<VitalityComponent>("VitalityComponent", "Zarnok.Match.VitalityComponent");
	DocumentTypes::RegisterComponent<UnitMovementSyncController>("UnitMovementSyncController",
	                                                             "Zarnok.Match.UnitMovementSyncController");
	// The sync controller above has no fields, whereas this one exposes three factors, so movement
	// tuning is declared on this type alone.
	DocumentTypes::RegisterComponent<UnitMovementController>("UnitMovementController",
	                                                         "Zarnok.Match.UnitMovementController")
		.Field("strafeSpeedFactor", &UnitMovementController::strafeSpeedFactor)
		.Field("backwardsSpeedFactor", &UnitMovementController::backwardsSpeedFactor)
		.Field("rotationDampingFactor", &UnitMovementController::rotationDampingFactor);
	// Holds the id and weight shared by the three genref types below. They name Genref as their
	// base and do not list these two again.
	DocumentTypes::RegisterComponent<Genref>("Genref", "Zarnok.Match.Genref")
		.Field("id", &Genref::id)
		.Field("weight", &Genref::weight);
	// Declares the genrefs together with a range and a type name held as its own field, separate
	// from the registered name of any genref type.
	DocumentTypes::RegisterComponent<GenrefGroup>("GenrefGroup", "Zarnok.Match.GenrefGroup")
		.Field("typeName", &GenrefGroup::typeName)
		.Field("range", &GenrefGroup::range)
		.Field("genrefs", &GenrefGroup::genrefs);
	// Its weight is separate from the one on Genref: an extraction zone genref has its own weight
	// through the base, and each config carries another. Keep the two apart when editing either.
	DocumentTypes::RegisterRecord<ExtractionZoneGenConfig>("ExtractionZoneGenConfig",
	                                                       "Zarnok.Match.ExtractionZoneGenConfig")
		.Field("flags", &ExtractionZoneGenConfig::flags)
		.Field("expirationType", &ExtractionZoneGenConfig::expirationType)
		.Field("activationDelaySpan", &ExtractionZoneGenConfig::activationDelaySpan)
		.Field("activationLimitSpan", &ExtractionZoneGenConfig::activationLimitSpan)
		.Field("activationTimeoutSpan", &ExtractionZoneGenConfig::activationTimeoutSpan)
		.Field("weight", &ExtractionZoneGenConfig::weight);
	// The configs field comes after the config record above it, and Genref is already known when
	// Base names it.
	DocumentTypes::RegisterComponent<ExtractionZoneGenref>("ExtractionZoneGenref", "Zarnok.Match.ExtractionZoneGenref")
		.Base<Genref>()
		.Field("configs", &ExtractionZoneGenref::configs)
		.Field("captureTimeSpan", &ExtractionZoneGenref::captureTimeSpan)
		.Field("shape", &ExtractionZoneGenref::shape)
		.Field("view", &ExtractionZoneGenref::view)
		.Field("nameLocalizationKey", &ExtractionZoneGenref::nameLocalizationKey);
	// Adds just two fields to the base, so its id and weight come from the Genref entry.
	DocumentTypes::RegisterComponent<StashGenref>("StashGenref", "Zarnok.Match.StashGenref")
		.Base<Genref>()
		.Field("lootableDefId", &StashGenref::lootableDefId)
		.Field("visuals", &StashGenref::visuals);
	// UnitId and Weight are capitalised while lootChance and lootableDefId are not. This Weight is
	// therefore a different name from the lower-case weight declared on Genref.
	DocumentTypes::RegisterRecord<NPCGenConfig>("NPCGenConfig", "Zarnok.AI.NPCGenConfig")
		.Field("UnitId", &NPCGenConfig::UnitId)
		.Field("Weight", &NPCGenConfig::Weight)
		.Field("lootChance", &NPCGenConfig::lootChance)
		.Field("lootableDefId", &NPCGenConfig::lootableDefId);
	// Registered ahead of NPCGenref, whose patrolRoute and wanderingBounds fields go with this
	// type and the next.
	DocumentTypes::RegisterComponent<PatrolRoute>("PatrolRoute", "Zarnok.AI.PatrolRoute")
		.Field("points", &PatrolRoute::points);
	// The rectangle size and the circle radius are both declared whatever the shape is, so an
	// entry can carry a size its shape does not use.
	DocumentTypes::RegisterComponent<WanderingBounds>("WanderingBounds", "Zarnok.AI.WanderingBounds")
		.Field("shape", &WanderingBounds::shape)
		.Field("rectangleSize", &WanderingBounds::rectangleSize)
		.Field("circleRadius", &WanderingBounds::circleRadius);
	// Route, starting index and bounds are all declared side by side with idleBehaviour. The
	// registration does not tie any of them to a particular behaviour, so a new behaviour's data
	// needs its own field here.
	DocumentTypes::RegisterComponent<NPCGenref>("NPCGenref", "Zarnok.AI.NPCGenref")
		.Base<Genref>()
		.Field("NpcGenConfigs", &NPCGenref::NpcGenConfigs)
		.Field("idleBehaviour", &NPCGenref::idleBehaviour)
		.Field("patrolRoute", &NPCGenref::patrolRoute)
		.Field("patrolStartingIndex", &NPCGenref::patrolStartingIndex)
		.Field("wanderingBounds", &NPCGenref::wanderingBounds);
	using Node = NavigationGraph::Node;
	using Connection = NavigationGraph::Connection;
	// Node is nested in NavigationGraph, so its short name carries the graph's name as a prefix,
	// while the dotted name spells out the nesting. As with the wandering bounds, the sizes for
	// both shapes are declared together.
	DocumentTypes::RegisterRecord<Node>("NavigationGraphNode", "Zarnok.Match.NavigationGraph.Node")
		.Field("point", &Node::point)
		.Field("shape", &Node::shape)
		.Field("sphereRadius", &Node::sphereRadius)
		.Field("boxSize", &Node::boxSize)
		.Field("weight", &Node::weight)
		.Field("exploringTimeSpan", &Node::exploringTimeSpan);
	// The distance is a declared field of its own beside the two end points, so moving a point
	// does not by itself update it.
	DocumentTypes::RegisterRecord<Connection>("NavigationGraphConnection", "Zarnok.Match.NavigationGraph.Connection")
		.Field("pointA", &Connection::pointA)
		.Field("pointB", &Connection::pointB)
		.Field("distance", &Connection::distance);
	// Follows the node and connection records that make up its two lists.
	DocumentTypes::RegisterComponent<NavigationGraph>("NavigationGraph", "Zarnok.Match.NavigationGraph")
		.Field("nodes", &NavigationGraph::nodes)
		.Field("connections", &NavigationGraph::connections);
	DocumentTypes::RegisterComponent<StorageController>("StorageController", "Zarnok.Match.StorageController");
	// Only the inspection time is declared here; the lootable definition id is a field of the
	// stash genref and of the NPC config.
	DocumentTypes::RegisterComponent<Lootable>("Lootable", "Zarnok.Match.Lootable")
		.Field("inspectionTime", &Lootable::inspectionTime);
	// From here to the looting manager the entries have no fields, so they contribute just a type
	// name. Adding a member to one of these classes does not expose it until a Field call is
	// added.
	DocumentTypes::RegisterComponent<LootContainersManager>("LootContainersManager",
	                                                        "Zarnok.Match.LootContainersManager");
	DocumentTypes::RegisterComponent<StashManager>("StashManager", "Zarnok.Match.StashManager");
	DocumentTypes::RegisterComponent<LootSensor>("LootSensor", "Zarnok.Match.LootSensor");
	DocumentTypes::RegisterComponent<PlayerStorages>("PlayerStorages", "Zarnok.Match.PlayerStorages");
	DocumentTypes::RegisterComponent<UnitStorages>("UnitStorages", "Zarnok.Match.UnitStorages");
	DocumentTypes::RegisterComponent<BagsManager>("BagsManager", "Zarnok.Features.BagsManager");
	DocumentTypes::RegisterComponent<LootingManager>("LootingManager", "Zarnok.Features.LootingManager");
	// Extraction points are declared on each spawn point, so which ones are available can differ
	// from one spawn to another.
	DocumentTypes::RegisterComponent<UnitSpawnPoint>("UnitSpawnPoint", "Zarnok.Match.UnitSpawnPoint")
		.Field("AvailableExtractionPoints", &UnitSpawnPoint::AvailableExtractionPoints);
	// Declares the agent's dimensions and slope limit as fields, which keeps them out of the code.
	DocumentTypes::RegisterComponent<MapNavMesh>("MapNavMesh", "Zarnok.Match.MapNavMesh")
		.Field("agentRadius", &MapNavMesh::agentRadius)
		.Field("agentClimb", &MapNavMesh::agentClimb)
		.Field("agentSlope", &MapNavMesh::agentSlope);
	DocumentTypes::RegisterComponent<ColliderTriggerEvents>("ColliderTriggerEvents", "Zarnok.Match.ColliderTriggerEvents");
	DocumentTypes::RegisterComponent<Bush>("Bush", "Zarnok.Match.Bush");
	// Bush itself has no fields; the renderers, sounds and rustle timing are declared on this
	// separate component.
	DocumentTypes::RegisterComponent<BushAnimation>("BushAnimation", "Zarnok.Match.BushAnimation")
		.Field("renderers", &BushAnimation::renderers)
		.Field("enterSoundId", &BushAnimation::enterSoundId)
		.Field("exitSoundId", &BushAnimation::exitSoundId)
		.Field("rustleDuration", &BushAnimation::rustleDuration)
		.Field("rustleFrequency", &BushAnimation::rustleFrequency)
		.Field("rustleAmplitude", &BushAnimation::rustleAmplitude);
	// The clips are declared by name, so a renamed clip has to be matched in these two fields.
	DocumentTypes::RegisterComponent<StashAnimationController>("StashAnimationController",
	                                                           "Zarnok.Match.StashAnimationController")
		.Field("openClipName", &StashAnimationController::openClipName)
		.Field("closeClipName", &StashAnimationController::closeClipName);
	// Stash and bag use separate component types although each declares the same single field, and
	// their dotted names fall under different prefixes.
	DocumentTypes::RegisterComponent<StashMeshController>("StashMeshController", "Zarnok.Match.StashMeshController")
		.Field("hideableObjects", &StashMeshController::hideableObjects);
	DocumentTypes::RegisterComponent<BagMeshController>("BagMeshController", "Zarnok.Features.BagMeshController")
		.Field("hideableObjects", &BagMeshController::hideableObjects);
	// The border and fill colours for a completed inspection are separate from the ordinary frame
	// and bar colours, and the in and out times are separate too, so changing one set leaves the
	// other alone.
	DocumentTypes::RegisterComponent<LootableIndicator>("LootableIndicator", "Zarnok.Match.LootableIndicator")
		.Field("radius", &LootableIndicator::radius)
		.Field("height", &LootableIndicator::height)
		.Field("frameAnimationTime", &LootableIndicator::frameAnimationTime)
		.Field("inspectionCompleteInTime", &LootableIndicator::inspectionCompleteInTime)
		.Field("inspectionCompleteOutTime", &LootableIndicator::inspectionCompleteOutTime)
		.Field("frameColor", &LootableIndicator::frameColor)
		.Field("barBackColor", &LootableIndicator::barBackColor)
		.Field("barFillColor", &LootableIndicator::barFillColor)
		.Field("inspectionCompleteInFillColor", &LootableIndicator::inspectionCompleteInFillColor)
		.Field("inspectionCompleteInBorderColor", &LootableIndicator::inspectionCompleteInBorderColor);
	// Usual and extraction states each have a light colour and an emission colour, so a change to
	// one state's look normally means editing both. The cap likewise has its own duration and
	// rotation for opening and closing.
	DocumentTypes::RegisterComponent<ExtractionZoneView>("ExtractionZoneView", "Zarnok.Match.ExtractionZoneView")
		.Field("lightRenderer", &ExtractionZoneView::lightRenderer)
		.Field("usualLightColor", &ExtractionZoneView::usualLightColor)
		.Field("usualLightEmissionColor", &ExtractionZoneView::usualLightEmissionColor)
		.Field("extractionLightColor", &ExtractionZoneView::extractionLightColor)
		.Field("extractionLightEmissionColor", &ExtractionZoneView::extractionLightEmissionColor)
		.Field("cap", &ExtractionZoneView::cap)
		.Field("capOpenDuration", &ExtractionZoneView::capOpenDuration)
		.Field("capCloseDuration", &ExtractionZoneView::capCloseDuration)
		.Field("capClosedRotation", &ExtractionZoneView::capClosedRotation)
		.Field("capOpenedRotation", &ExtractionZoneView::capOpenedRotation);
	// Two triggers are declared, an inner and an outer one, so both references have to be filled
	// in for each zone.
	DocumentTypes::RegisterComponent<DangerZone>("DangerZone", "Zarnok.Match.DangerZone")
		.Field("interiorTrigger", &DangerZone::interiorTrigger)
		.Field("exteriorTrigger", &DangerZone::exteriorTrigger);
	DocumentTypes::RegisterComponent<ExtractionManager>("ExtractionManager", "Zarnok.Match.ExtractionManager");
	// Placed inside the guarded part, so the settings record and the manager are registered once
	// along with the rest.
	RegisterExterminationManager();
	// Comes last, after the genref groups, spawn points and danger zones its field names refer to.
	// Spawns, zones and each kind of group have separate fields, so a new kind of group needs a
	// member in MapManager and a matching Field line here.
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
