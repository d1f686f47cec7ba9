/*
 * Attaches marker entries to the raid's objects as the managers report spawns, damage and the
 * local hero. Create builds the object that carries the feed and its sibling components, then
 * calls Initialize, which stores the managers, subscribes four handlers and catches up with the
 * units and hero already present. Hero markers, attention signs and zone markers go through
 * EnsureEntry, so a repeated event adds no second entry of the same type. OnDestroy removes the
 * same stored handlers.
 */
#include "ui/match/markers/RaidMarkersFeed.h"

#include "libs/utils/D.h"
#include "match/ai/noise/NoiseManager.h"
#include "match/world/ExtractionManager.h"
#include "match/world/ExtractionZone.h"
#include "match/world/GameplaySceneController.h"
#include "match/world/PlayersManager.h"
#include "match/world/Unit.h"
#include "match/world/UnitsManager.h"
#include "match/world/VitalityComponent.h"
#include "match/world/VitalityManager.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/Delegate.h"
#include "ui/match/markers/AttentionHUDMarkerEntry.h"
#include "ui/match/markers/AttentionMarkersController.h"
#include "ui/match/markers/ExtractionMarkerEntry.h"
#include "ui/match/markers/FloatingTextsManager.h"
#include "ui/match/markers/HUDMarkersDesignContainer.h"
#include "ui/match/markers/HeroHUDMarkerEntry.h"
#include "ui/match/markers/MobHUDMarkerEntry.h"
#include "ui/match/markers/NoiseMarkersFeed.h"

namespace Zarnok::UI
{

namespace
{

using ZarnokProtocol::UnitAssignmentType;

bool IsMob(const Unit& unit)
{
	return unit.UnitType() == UnitAssignmentType::Mob;
}

/// The T on object, added with offset when it has none.
template <class T>
T& EnsureEntry(platform::core::SceneObject& object, platform::math::Vector3 offset)
{
	// An entry that is already there keeps its own offset; the argument counts only for a new one.
	T* entry = object.GetComponent<T>();
	if (entry == nullptr)
	{
		entry = &object.AddComponent<T>();
		entry->widgetOffset = offset;
	}
	return *entry;
}

} // namespace

platform::core::SceneObject& RaidMarkersFeed::Create(const GameplaySceneController& scene, NoiseManager* noise)
{
	const GameplaySceneController::Dependencies& services = scene.Services();
	platform::core::SceneObject& object = platform::core::SceneObject::Create("HUDMarkers");
	object.AddComponent<AttentionMarkersController>();
	object.AddComponent<NoiseMarkersFeed>().SetNoiseManager(noise);
	FloatingTextsManager::AddTo(object);
	Dependencies feed;
	feed.Players = services.Players;
	feed.Units = services.Units;
	feed.Vitality = services.Vitality;
	feed.Extraction = services.MapServices.Extraction;
	// Until this call the component has no managers and no subscriptions, so it follows directly
	// on the add.
	object.AddComponent<RaidMarkersFeed>().Initialize(feed);
	return object;
}

void RaidMarkersFeed::Initialize(const Dependencies& dependencies)
{
	// Extraction is left out of the check because null is allowed there: OnHeroAssigned then
	// returns before it reaches a zone.
	D::Assert(dependencies.Players != nullptr && dependencies.Units != nullptr && dependencies.Vitality != nullptr,
	          "RaidMarkersFeed: the players, units and vitality managers must be set");
	players = dependencies.Players;
	units = dependencies.Units;
	vitality = dependencies.Vitality;
	extraction = dependencies.Extraction;
	// The handlers are members because OnDestroy has to pass the same ones to Remove.
	spawnHandler = platform::runtime::BindMethod<&RaidMarkersFeed::OnPlayerSpawned>(this);
	players->onPlayerSpawned.Add(spawnHandler);
	unitHandler = platform::runtime::BindMethod<&RaidMarkersFeed::OnUnitSpawned>(this);
	units->onUnitSpawned.Add(unitHandler);
	damageHandler = platform::runtime::BindMethod<&RaidMarkersFeed::OnDamaged>(this);
	vitality->OnEntityDamaged_Validated.Add(damageHandler);
	heroHandler = platform::runtime::BindMethod<&RaidMarkersFeed::OnHeroAssigned>(this);
	players->LocalControlledUnitReference().onAssigned.Add(heroHandler);
	// The spawn events tell only of units still to come, so those already present are marked here.
	// Mobs get the attention sign, units of type None nothing, and the others a hero marker.
	for (Unit* unit : units->Units())
	{
		if (IsMob(*unit))
		{
			MarkMob(*unit);
		}
		else if (unit->UnitType() != UnitAssignmentType::None)
		{
			MarkHero(*unit);
		}
	}
	// Covers a hero assigned before the handler was added, whose zones would otherwise stay
	// unmarked.
	if (Unit* hero = players->LocalControlledUnitReference().Value())
	{
		OnHeroAssigned(hero);
	}
}

void RaidMarkersFeed::OnDestroy()
{
	// Each handle is tested because a manager may be destroyed before the feed; there is then
	// nothing left to unsubscribe from.
	if (PlayersManager* manager = players.Get())
	{
		manager->onPlayerSpawned.Remove(spawnHandler);
		manager->LocalControlledUnitReference().onAssigned.Remove(heroHandler);
	}
	if (UnitsManager* manager = units.Get())
	{
		manager->onUnitSpawned.Remove(unitHandler);
	}
	if (VitalityManager* manager = vitality.Get())
	{
		manager->OnEntityDamaged_Validated.Remove(damageHandler);
	}
}

void RaidMarkersFeed::MarkHero(Unit& unit)
{
	const platform::math::Vector3 offset{0.0f, WidgetHeight, WidgetDepth};
	// Control is read at the moment of this call and not followed afterwards.
	if (unit.IsLocalControlled())
	{
		EnsureEntry<LocalHeroHUDMarkerEntry>(unit.Object(), offset);
	}
	else
	{
		EnsureEntry<OtherHeroHUDMarkerEntry>(unit.Object(), offset);
	}
}

void RaidMarkersFeed::MarkMob(Unit& unit)
{
	// OnUnitSpawned forwards its unit unchecked, so the type test has to sit here; for the loop in
	// Initialize it merely repeats one already passed.
	if (IsMob(unit))
	{
		// At height 1.7 against 1.0 the sign is anchored 0.7 above the mob's health bar, so the
		// two can show together.
		EnsureEntry<AttentionHUDMarkerEntry>(unit.Object(), {0.0f, AttentionWidgetHeight, WidgetDepth});
	}
}

void RaidMarkersFeed::OnPlayerSpawned(Unit& unit, const ZarnokProtocol::PlayerSpawnEvent& /*event*/)
{
	MarkHero(unit);
}

void RaidMarkersFeed::OnUnitSpawned(Unit& unit)
{
	MarkMob(unit);
}

void RaidMarkersFeed::OnDamaged(const DamageInfoValidated& info)
{
	// A missing target and a target whose object has no Unit both end as null and are ignored, as
	// is damage to anything but a mob.
	Unit* unit = info.Target != nullptr ? info.Target->Object().GetComponent<Unit>() : nullptr;
	if (unit == nullptr || !IsMob(*unit))
	{
		return;
	}
	// The bar's entry is made at the first hit, not at spawn. EnsureEntry does not fit here, since
	// a new entry must also start disabled.
	MobHUDMarkerEntry* entry = unit->Object().GetComponent<MobHUDMarkerEntry>();
	if (entry == nullptr)
	{
		entry = &unit->Object().AddComponent<MobHUDMarkerEntry>();
		entry->widgetOffset = {0.0f, WidgetHeight, WidgetDepth};
		// Switched on by the hit below.
		entry->SetEnabled(false);
	}
	// Reached by the first hit and by later ones alike. The design container is dereferenced, so
	// it must be resolvable by the time damage arrives.
	entry->OnHit(*HUDMarkersDesignContainer::Resolve());
}

void RaidMarkersFeed::OnHeroAssigned(Unit* /*hero*/)
{
	// The assignment is only the cue to go through the zones: the hero is not read, and a repeat
	// adds entries just to zones that have none.
	const ExtractionManager* manager = extraction.Get();
	if (manager == nullptr)
	{
		return;
	}
	for (ExtractionZone* zone : manager->Zones())
	{
		EnsureEntry<ExtractionMarkerEntry>(zone->Object(), {});
	}
}

} // namespace Zarnok::UI
