/*
 * Places the extraction zones for the local hero's spawn point and runs the capture in them. Zone
 * events keep a list of the units inside each zone, and that list decides the sound, who gains
 * progress and who is extracted. LateUpdate advances progress for this client's own heroes and
 * bots; the same processing can also be called with the progress check off to extract at once. A
 * finished unit first leaves its zone's list, then is announced to all clients as despawned.
 */
#include "match/world/ExtractionManager.h"

#include "libs/utils/D.h"
#include "match/net/MatchEventChannel.h"
#include "match/net/protocol/RaidRecords.h"
#include "match/world/ColliderTriggerEvents.h"
#include "match/world/ExtractionZone.h"
#include "match/world/ExtractionZoneGenref.h"
#include "match/world/ExtractionZoneView.h"
#include "match/world/GenrefGroup.h"
#include "match/world/MapManager.h"
#include "match/world/PlayersManager.h"
#include "match/world/Unit.h"
#include "match/world/UnitSpawnPoint.h"
#include "match/world/UnitsManager.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

#include <algorithm>
#include <string>

namespace Zarnok
{

namespace
{

using UnitAssignmentType = ZarnokProtocol::UnitAssignmentType;

bool IsMob(const Unit& unit)
{
	return unit.UnitType() == UnitAssignmentType::Mob;
}

bool IsHeroOrBot(const Unit& unit)
{
	return unit.UnitType() == UnitAssignmentType::UserPlayer || unit.UnitType() == UnitAssignmentType::BotPlayer;
}

} // namespace

void ExtractionManager::Awake()
{
	zones.reserve(4);
}

void ExtractionManager::OnDestroy()
{
	Deinitialize();
}

void ExtractionManager::Initialize(Dependencies dependencies)
{
	D::Assert(dependencies.Channel != nullptr && dependencies.Units != nullptr && dependencies.Map != nullptr &&
	              dependencies.Players != nullptr && dependencies.EndMatch != nullptr,
	          "ExtractionManager: missing dependencies");
	// Drops the subscriptions of an earlier Initialize before their handlers are overwritten;
	// otherwise they could no longer be removed and events would arrive twice.
	Deinitialize();
	services = std::move(dependencies);
	// A given seed makes the zone draws repeatable.
	random = services.ZoneSeed ? platform::core::Random(*services.ZoneSeed) : platform::core::Random::FromEntropy();
	observedHandler = services.Players->OnLocalObservedUnitChanged.AddCallable(
		[this](Unit& hero) { SpawnExtractionZones(hero); });
	despawnedHandler = services.Units->onUnitDespawned.AddCallable([this](Unit& unit) { OnUnitDespawned(unit); });
	// Unsubscribe goes through these handles and tests them, so teardown does not depend on the
	// raw pointers in services.
	playersHandle = services.Players;
	unitsHandle = services.Units;
	initialized = true;
}

void ExtractionManager::Deinitialize()
{
	if (!initialized)
	{
		return;
	}
	Unsubscribe();
	initialized = false;
}

void ExtractionManager::Unsubscribe()
{
	if (PlayersManager* players = playersHandle.Get())
	{
		players->OnLocalObservedUnitChanged.Remove(observedHandler);
	}
	if (UnitsManager* units = unitsHandle.Get())
	{
		units->onUnitDespawned.Remove(despawnedHandler);
	}
	for (const ZoneSubscription& subscription : zoneSubscriptions)
	{
		if (ExtractionZone* zone = subscription.zone.Get())
		{
			zone->onUnitEntersBounds.Remove(subscription.enters);
			zone->onUnitExitsBounds.Remove(subscription.exits);
		}
	}
	zoneSubscriptions.clear();
}

void ExtractionManager::SpawnExtractionZones(Unit& /*localHero*/)
{
	const std::vector<platform::core::Handle<GenrefGroup>>& groups = services.Map->extractionZonesGroups;
	// The observed unit can change again later; zones that are already placed make those calls do
	// nothing.
	if (!zones.empty() || groups.empty() || groups.front().Get() == nullptr)
	{
		return; // placed once, when the hero first spawned; a map without extraction zones has none to place
	}
	GenrefGroup& group = *groups.front();
	const int32_t spawnIndex = services.Players->LocalPlayerSpawnPointIndex();
	// Every spawn point is checked, not just the hero's own. With a maximum of 3, one spawn point
	// that offers 2 stops placement altogether.
	const bool everySpawnOffersEnough =
		std::ranges::all_of(services.Map->spawns, [&group](const platform::core::Handle<UnitSpawnPoint>& spawn)
	                        { return spawn && static_cast<int>(spawn->AvailableExtractionPoints.size()) >= group.RangeMax(); });
	if (!everySpawnOffersEnough || spawnIndex < 0 || spawnIndex >= services.Map->SpawnsCount())
	{
		platform::core::Log::Error("ExtractionManager: a spawn point offers fewer extraction zones than " +
		                           std::to_string(group.RangeMax()) + ", or the hero's spawn point " +
		                           std::to_string(spawnIndex) + " is unknown; no zone is placed");
		return;
	}
	std::vector<platform::core::Handle<ExtractionZoneGenref>>& available =
		services.Map->GetSpawn(spawnIndex).AvailableExtractionPoints;
	// The upper bound is exclusive, hence the + 1: limits of 2 and 3 call Range(2, 4), which
	// yields 2 or 3.
	const int32_t count = random.Range(group.RangeMin(), group.RangeMax() + 1);
	std::vector<const Genref*> spawned;
	for (int32_t drawn = 0; drawn < count && !available.empty(); ++drawn)
	{
		const auto index = static_cast<size_t>(random.Range(0, static_cast<int32_t>(available.size())));
		ExtractionZoneGenref* genref = available[index].Get();
		// Draws without replacement, so a placement cannot be picked twice. This shortens the
		// spawn point's own list, and an empty handle still uses up one draw.
		available.erase(available.begin() + static_cast<std::ptrdiff_t>(index));
		if (genref != nullptr)
		{
			spawned.push_back(genref);
			SpawnExtractionZone(*genref);
		}
	}
	// Placements of the group that were not drawn are switched off.
	for (const platform::core::Handle<Genref>& genref : group.genrefs)
	{
		if (genref && std::ranges::find(spawned, genref.Get()) == spawned.end())
		{
			genref->Object().SetActive(false);
		}
	}
}

void ExtractionManager::SpawnExtractionZone(ExtractionZoneGenref& genref)
{
	platform::core::SceneObject& zoneObject = platform::core::SceneObject::Create("ExtractionZone", &Object());
	zoneObject.GetTransform().SetPosition(genref.GetTransform().Position());
	ExtractionZone& zone = zoneObject.AddComponent<ExtractionZone>();
	zone.Initialize(genref, random);
	zones.push_back(&zone);
	if (platform::core::SceneObject* shape = genref.shape.Get())
	{
		shape->GetTransform().SetParent(&zoneObject.GetTransform(), true);
		// Reuses trigger events already on the shape and adds the component only when there is
		// none.
		auto* trigger = shape->GetComponent<ColliderTriggerEvents>();
		zone.Watch(trigger != nullptr ? *trigger : shape->AddComponent<ColliderTriggerEvents>());
	}
	else
	{
		platform::core::Log::Warning("ExtractionManager: placement '" + genref.Object().Name() +
		                             "' has no shape; its zone cannot be entered");
	}
	zoneSubscriptions.push_back(
		{&zone,
	     zone.onUnitEntersBounds.AddCallable([this](Objective& objective, Unit& unit) { OnUnitEntersBounds(objective, unit); }),
	     zone.onUnitExitsBounds.AddCallable([this](Objective& objective, Unit& unit) { OnUnitExitsBounds(objective, unit); })});
	zone.nameLocalizationKey = genref.nameLocalizationKey;
	if (ExtractionZoneView* view = genref.view.Get())
	{
		view->Attach(zone);
	}
}

void ExtractionManager::UpdateSound(ExtractionZone& zone)
{
	const std::vector<ContestData>& entries = zone.ContestDatas();
	// The sound plays for exactly one occupant that is not a mob, so it stops as soon as a second
	// unit enters.
	if (entries.size() == 1 && !IsMob(*entries.front().unit))
	{
		zone.PlayExtractionSound();
	}
	else
	{
		zone.StopExtractionSound();
	}
}

void ExtractionManager::OnUnitEntersBounds(Objective& objective, Unit& unit)
{
	auto& zone = static_cast<ExtractionZone&>(objective);
	std::vector<ContestData>& entries = zone.ContestDatas();
	// A repeated enter report keeps the existing entry and its progress.
	if (std::ranges::find(entries, &unit, &ContestData::unit) != entries.end())
	{
		return;
	}
	// Mobs are listed too, because any second entry blocks the capture. A hero at 0.6 stays at 0.6
	// while a mob is inside and continues from there once it leaves.
	entries.push_back({&unit, false, 0.0f});
	UpdateSound(zone);
	// The zone itself reports the unit's death inside it as leaving.
	if (!IsMob(unit))
	{
		unit.isExtracting = true;
		onUnitEntersBounds.Raise(objective, unit);
	}
}

void ExtractionManager::OnUnitExitsBounds(Objective& objective, Unit& unit)
{
	auto& zone = static_cast<ExtractionZone&>(objective);
	std::vector<ContestData>& entries = zone.ContestDatas();
	const auto removed = std::erase_if(entries, [&unit](const ContestData& entry) { return entry.unit == &unit; });
	if (removed == 0)
	{
		return; // extracted, or despawned, before its colliders left
	}
	UpdateSound(zone);
	if (!IsMob(unit))
	{
		unit.isExtracting = false;
		onUnitExitsBounds.Raise(objective, unit);
	}
}

void ExtractionManager::OnUnitDespawned(Unit& unit)
{
	// The unit is taken out of every zone, since a remaining entry would still refer to it after
	// it is gone; zones that do not list it return early.
	for (ExtractionZone* zone : zones)
	{
		OnUnitExitsBounds(*zone, unit);
	}
}

void ExtractionManager::LateUpdate()
{
	if (initialized)
	{
		ProcessAllZonesExtractions(true, true);
	}
}

void ExtractionManager::ProcessAllZonesExtractions(bool allowTheOnlyOneExtraction, bool checkProgress)
{
	for (ExtractionZone* zone : zones)
	{
		ProcessZoneExtraction(*zone, allowTheOnlyOneExtraction, checkProgress);
	}
}

void ExtractionManager::ProcessZoneExtraction(ExtractionZone& zone, bool allowTheOnlyOneExtraction,
                                              bool checkProgress)
{
	std::vector<ContestData>& entries = zone.ContestDatas();
	// An empty zone is turned away here as well as a contested one.
	if (allowTheOnlyOneExtraction && entries.size() != 1)
	{
		return;
	}
	for (size_t index = 0; index < entries.size();)
	{
		ContestData& entry = entries[index];
		Unit& unit = *entry.unit;
		// Each client extracts just the units it owns; entries of other clients and mobs are
		// passed over but still count as occupants.
		if (!unit.IsMine() || !IsHeroOrBot(unit))
		{
			++index;
			continue;
		}
		if (checkProgress)
		{
			// Progress runs from 0 to 1. At a capture speed of 0.2 a frame of 0.05 seconds adds
			// 0.01, so a full capture takes 5 seconds.
			const float progress = entry.progress + zone.CaptureSpeed() * platform::core::Time::DeltaTime();
			entry.progress = std::clamp(progress, 0.0f, 1.0f);
			if (progress < 1.0f)
			{
				++index;
				continue;
			}
		}
		// Erases the entry, so the entry reference must not be used after this. The index stays
		// put because the next entry has moved into its place: with A and B listed, removing A
		// leaves B at index 0.
		OnUnitExitsBounds(zone, unit);
		ExtractUnit(unit);
	}
}

void ExtractionManager::ExtractUnit(Unit& unit)
{
	// Keeps the despawn event and the end of the match from being triggered twice for one unit.
	if (unit.isExtracted)
	{
		return;
	}
	unit.isExtracted = true;
	services.Channel->SendToAll(ZarnokProtocol::PlayerDespawnEvent{unit.ViewId()});
	// An extracted bot is only announced; the match ends for this client when its own controlled
	// unit gets out.
	if (&unit == services.Players->LocalControlledUnit())
	{
		localHeroExtracted = true;
		services.EndMatch(true);
		onLocalHeroExtracted.Raise(unit);
	}
}

void ExtractionManager::DisableExtractionZones()
{
	for (ExtractionZone* zone : zones)
	{
		zone->StopExtractionSound();
		// Progress is lost with the entries: a unit that was at 0.9 gets a new entry starting at 0
		// when it is next reported as entering.
		zone->ContestDatas().clear();
		zone->Object().SetActive(false);
	}
}

void ExtractionManager::EnableExtractionZones()
{
	// Zones switched off by DisableExtractionZones come back with empty lists, which fill again
	// through the enter events.
	for (ExtractionZone* zone : zones)
	{
		zone->Object().SetActive(true);
	}
}

} // namespace Zarnok
