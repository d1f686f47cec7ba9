/*
 * Turns match events into floating texts over units. Damage, heals and status messages go straight
 * to Create, which takes an entry from the pool, while ammo, supply and currency gains pass
 * through a queue that LateUpdate releases with a pause between them. Timed entries are listed in
 * autoDeallocatedEntries, where LateUpdate counts down their lifetimes and gives them back to the
 * pool. Start makes the subscriptions and Unsubscribe undoes them; the local unit's own events are
 * hooked once that unit is known. AddTo is what supplies the pool, and Create cannot work without
 * it.
 */
#include "ui/match/markers/FloatingTextsManager.h"

#include "match/ai/fog/FogOfWarWorld.h"
#include "match/combat/Weapon.h"
#include "match/combat/weapons/AidKitSupply.h"
#include "match/combat/weapons/UnitWeaponController.h"
#include "match/combat/weapons/WeaponsManager.h"
#include "match/world/PlayersManager.h"
#include "match/world/Unit.h"
#include "match/world/VitalityComponent.h"
#include "match/world/VitalityManager.h"
#include "match/world/VitalityRecords.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/runtime/Delegate.h"
#include "platform/runtime/Format.h"
#include "shared_logic/engine/definitions/ILocalization.h"
#include "shared_logic/modules/CurrencyModule.h"
#include "shared_logic/modules/SuppliesModule.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "ui/match/MatchSoundCues.h"
#include "ui/match/markers/FloatingTextHUDMarkerEntry.h"
#include "ui/match/markers/FloatingTextsDesignsContainer.h"
#include "ui/match/markers/FloatingTextsPool.h"
#include "ui/match/markers/MarkerServices.h"

#include <algorithm>
#include <cmath>

namespace Zarnok::UI
{

namespace
{

using platform::math::Vector3;
using platform::runtime::BindMethod;
namespace Modules = TavrikLib::SharedLogic::Modules;

// Reaches the entry through widgetOffset, so the entry itself stays at its parent's origin.
constexpr Vector3 StatusTextOffset{0.0f, 0.0f, 0.75f};
constexpr std::string_view EntryTemplate = "Prefabs/HUDMarkers/FloatingTextEntry";
constexpr int PoolCapacity = 16;

/// Where the fog reveals position; everywhere in a raid without fog.
bool Revealed(Vector3 position)
{
	// The instance check comes first so that IsRevealed is asked only when a fog world exists.
	return FOW::FogOfWarWorld::Instance() == nullptr || FOW::FogOfWarWorld::IsRevealed(position);
}

} // namespace

// Builds the pool on a child object, which is also the container of the pooled entries, then adds
// the manager. The pool is assigned only after AddComponent returns, so Awake must not rely on it.
FloatingTextsManager& FloatingTextsManager::AddTo(platform::core::SceneObject& object)
{
	auto& texts = platform::core::SceneObject::Create("FloatingTexts", &object).AddComponent<FloatingTextsPool>();
	texts.SetObjectTemplate(platform::core::Resources::Load<platform::core::ObjectTemplate>(EntryTemplate));
	texts.SetContainer(&texts.GetTransform());
	texts.SetCapacity(PoolCapacity);
	texts.SetDisablePooled(true);
	FloatingTextsManager& manager = object.AddComponent<FloatingTextsManager>();
	manager.pool = &texts;
	return manager;
}

void FloatingTextsManager::Awake()
{
	entryQueuesDict[QueueType::LootGain] = QueueData{};
	DependencyInjectionCore::ContainerHolder::Container().RegisterInstance<FloatingTextsManager>(
		platform::core::Handle<FloatingTextsManager>(this));
}

void FloatingTextsManager::Start()
{
	// Each of these may come back empty. The code that uses them checks first, so a missing
	// service costs only its own texts or, for localization, the translated wording.
	designs = ResolveDesign<FloatingTextsDesignsContainer>();
	weapons = ResolveService<WeaponsManager>();
	vitality = ResolveService<VitalityManager>();
	players = ResolveService<PlayersManager>();
	DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
	supplies = container.TryResolve<Modules::SuppliesModule>();
	currencies = container.TryResolve<Modules::CurrencyModule>();
	localization = container.TryResolve<TavrikLib::Localization::ILocalization>();
	if (VitalityManager* manager = vitality.Get())
	{
		damageHandler = BindMethod<&FloatingTextsManager::OnEntityDamaged>(this);
		manager->OnEntityDamaged_Local.Add(damageHandler);
		healHandler = BindMethod<&FloatingTextsManager::OnEntityHealed>(this);
		manager->OnEntityHealed_Local.Add(healHandler);
	}
	if (WeaponsManager* manager = weapons.Get())
	{
		ammoHandler = BindMethod<&FloatingTextsManager::OnLocalHeroPickedUpAmmo>(this);
		manager->onLocalHeroPickedUpAmmo.Add(ammoHandler);
	}
	if (supplies != nullptr)
	{
		// No handler is kept for the two module events: Unsubscribe binds the same method again
		// and removes it by that. The events joined with Add need their stored handler.
		supplies->OnSupplyAdded.Subscribe(BindMethod<&FloatingTextsManager::OnSupplyAdded>(this));
	}
	if (currencies != nullptr)
	{
		currencies->OnCurrencyAdded.Subscribe(BindMethod<&FloatingTextsManager::OnCurrencyAdded>(this));
	}
	if (PlayersManager* manager = players.Get())
	{
		// The local unit may exist already or arrive later. If it is there it is hooked at once,
		// otherwise the assignment event calls the same method.
		if (Unit* unit = manager->LocalControlledUnitReference().Value())
		{
			OnLocalControlledUnitAssigned(unit);
		}
		else
		{
			assignedHandler = BindMethod<&FloatingTextsManager::OnLocalControlledUnitAssigned>(this);
			manager->LocalControlledUnitReference().onAssigned.Add(assignedHandler);
		}
	}
}

void FloatingTextsManager::OnDestroy()
{
	// Goes first because the subscriptions are bound to this object and must not outlive it.
	Unsubscribe();
	DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
	// Unregisters only if the container still holds this very manager, so a registration made by
	// another one survives.
	if (container.IsRegistred<FloatingTextsManager>() && container.Resolve<FloatingTextsManager>().get() == this)
	{
		container.UnregisterInstance<FloatingTextsManager>(this);
	}
}

void FloatingTextsManager::Unsubscribe()
{
	// The handles are read again here because the managers may be gone by now, in which case there
	// is nothing to leave.
	if (VitalityManager* manager = vitality.Get())
	{
		manager->OnEntityDamaged_Local.Remove(damageHandler);
		manager->OnEntityHealed_Local.Remove(healHandler);
	}
	if (WeaponsManager* manager = weapons.Get())
	{
		manager->onLocalHeroPickedUpAmmo.Remove(ammoHandler);
	}
	if (supplies != nullptr)
	{
		supplies->OnSupplyAdded.Unsubscribe(BindMethod<&FloatingTextsManager::OnSupplyAdded>(this));
	}
	if (currencies != nullptr)
	{
		currencies->OnCurrencyAdded.Unsubscribe(BindMethod<&FloatingTextsManager::OnCurrencyAdded>(this));
	}
	if (PlayersManager* manager = players.Get())
	{
		manager->LocalControlledUnitReference().onAssigned.Remove(assignedHandler);
	}
	// Uses the unit remembered in hero, not the current local unit, since that is the one whose
	// components were hooked.
	if (Unit* unit = hero.Get())
	{
		if (auto* controller = unit->GetComponent<UnitWeaponController>())
		{
			controller->OnReloadAborted.Remove(reloadHandler);
		}
		if (auto* aidKit = unit->GetComponent<AidKitSupply>())
		{
			aidKit->OnEffectAbort.Remove(abortHandler);
		}
	}
}

// Places a pooled entry under parent and fills in its text and design. With autoDeallocate the
// entry is timed and returned by LateUpdate; without it nothing here counts its lifetime, and
// giving it back is up to the caller.
FloatingTextHUDMarkerEntry& FloatingTextsManager::Create(Vector3 localPosition, const std::string& text,
                                                         FloatingTextDesignId designId,
                                                         platform::core::Transform& parent, bool autoDeallocate)
{
	FloatingTextHUDMarkerEntry& entry = pool->Allocate(&parent, false);
	entry.GetTransform().SetLocalPosition(localPosition);
	// Sets the world rotation, so the entry starts unrotated whichever way its parent faces.
	entry.GetTransform().SetRotation(platform::math::Quaternion::Identity());
	entry.text = text;
	const FloatingTextDesign* design = designs != nullptr ? designs->GetDesign(designId) : nullptr;
	// The design is copied, so the entry does not depend on the container afterwards. With no
	// container, or neither the id nor a default in it, the plain FloatingTextDesign values apply.
	entry.design = design != nullptr ? *design : FloatingTextDesign{};
	if (autoDeallocate)
	{
		entry.lifetime = EntryLifespan;
		autoDeallocatedEntries.emplace_back(&entry);
	}
	return entry;
}

// Covers timed entries only; one created without autoDeallocate does not appear. Entries already
// marked for destruction are skipped although their handles still resolve.
std::vector<FloatingTextHUDMarkerEntry*> FloatingTextsManager::LiveEntries() const
{
	std::vector<FloatingTextHUDMarkerEntry*> live;
	for (const platform::core::Handle<FloatingTextHUDMarkerEntry>& entry : autoDeallocatedEntries)
	{
		if (FloatingTextHUDMarkerEntry* alive = entry.Get(); alive != nullptr && !alive->Object().IsDestroyRequested())
		{
			live.push_back(alive);
		}
	}
	return live;
}

void FloatingTextsManager::AddToQueue(QueueType queueType, Vector3 position, std::string text,
                                      FloatingTextDesignId designId, platform::core::Transform& parent,
                                      std::string soundId)
{
	// Nothing is shown yet. The parent is held by handle because it may disappear before
	// LateUpdate reaches this item.
	entryQueuesDict[queueType].Queue.push_back({position, std::move(text), designId, std::move(soundId),
	                                            platform::core::Handle<platform::core::Transform>(&parent)});
}

Vector3 FloatingTextsManager::RandomOffset()
{
	std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
	Vector3 point;
	do
	{
		// Draws points in the cube from -1 to 1 until one falls inside the unit sphere, which
		// spreads them evenly through its volume. (0.9, 0.9, 0) has squared length 1.62 and is
		// drawn again; (0.5, 0.5, 0.5) has 0.75 and is kept, then scaled by RandomRadius. About
		// half the draws succeed, so the loop is short.
		point = {unit(offsets), unit(offsets), unit(offsets)};
	} while (point.SqrMagnitude() > 1.0f);
	return point * RandomRadius;
}

std::string FloatingTextsManager::Text(std::string_view key) const
{
	// Without localization the key itself is shown.
	return localization != nullptr ? localization->Get(key) : std::string(key);
}

void FloatingTextsManager::OnEntityDamaged(const DamageInfoLocal& info)
{
	// Damage to a unit hidden by the fog shows nothing, so the numbers do not give its place away.
	if (info.Target == nullptr || !Revealed(info.Target->GetTransform().Position()))
	{
		return;
	}
	const Unit* local = players ? players->LocalControlledUnit() : nullptr;
	// Compares scene objects, because the target and the unit may be different components of the
	// same object.
	const bool onLocal = local != nullptr && &local->Object() == &info.Target->Object();
	// Being the local unit outranks a critical hit: a critical 25 on it shows "25!" in
	// EnemyDamage, on another unit "25!" in HeroDamageCritical. The exclamation mark depends on
	// the hit alone.
	const FloatingTextDesignId design = onLocal           ? FloatingTextDesignId::EnemyDamage
	                                    : info.IsCritical ? FloatingTextDesignId::HeroDamageCritical
	                                                      : FloatingTextDesignId::HeroDamageDefault;
	// The shipped tables keep vitality in whole points (unit health 100), so amounts are shown as stored.
	Create(RandomOffset(), std::to_string(info.HealthDmgAmount) + (info.IsCritical ? "!" : ""), design,
	       info.Target->GetTransform(), true);
}

void FloatingTextsManager::OnEntityHealed(const HealInfoLocal& info)
{
	// Heals follow the same fog rule as damage but use one design for every unit.
	if (info.Target == nullptr || !Revealed(info.Target->GetTransform().Position()))
	{
		return;
	}
	Create(RandomOffset(), std::to_string(info.HealAmount), FloatingTextDesignId::Heal, info.Target->GetTransform(),
	       true);
}

void FloatingTextsManager::OnLocalHeroPickedUpAmmo(const std::array<int32_t, 3>& amounts, Unit& unit)
{
	const auto* controller = unit.GetComponent<UnitWeaponController>();
	const Weapon* weapon = controller != nullptr ? controller->CurrentWeapon() : nullptr;
	// The text depends on the weapon in hand; without one, or without its definition, the pick-up
	// goes unannounced.
	if (weapon == nullptr || weapon->Def() == nullptr)
	{
		return;
	}
	// The ammo type is the index into amounts: with {0, 12, 5} and type 1 the text reports 12, and
	// the 5 of the other type is not mentioned. The unsigned cast turns a negative type into a
	// huge index, which the range check rejects.
	const auto type = static_cast<std::size_t>(weapon->Def()->AmmoType);
	if (type >= amounts.size() || amounts[type] <= 0)
	{
		return;
	}
	const platform::runtime::FormatArg args[] = {amounts[type]};
	const std::string text =
		localization != nullptr ? localization->Format("floatingTexts/ammo", args) : std::to_string(amounts[type]);
	AddToQueue(QueueType::LootGain, RandomOffset(), text, FloatingTextDesignId::Ammo, unit.GetTransform(),
	           std::string(MatchSoundCues::PickupAmmo));
}

void FloatingTextsManager::OnSupplyAdded(std::string /*supplyId*/, int32_t count)
{
	// A supply event names no unit, so the text goes to whichever unit is locally controlled at
	// that moment, and is dropped if there is none.
	Unit* local = players ? players->LocalControlledUnit() : nullptr;
	if (local == nullptr)
	{
		return;
	}
	const platform::runtime::FormatArg args[] = {count};
	const std::string text =
		localization != nullptr ? localization->Format("floatingTexts/aidKit", args) : std::to_string(count);
	AddToQueue(QueueType::LootGain, RandomOffset(), text, FloatingTextDesignId::AidKit, local->GetTransform(),
	           std::string(MatchSoundCues::PickupAidKit));
}

void FloatingTextsManager::OnCurrencyAdded(CurrencyType type, int32_t count)
{
	Unit* local = players ? players->LocalControlledUnit() : nullptr;
	if (local == nullptr)
	{
		return;
	}
	// Each currency shows its own sprite, design and cue.
	const bool hard = type == CurrencyType::Hard;
	// A gain of 5 hard currency reads "+ 5 <sprite name=hard>", the tag standing for the icon
	// within the text. This wording does not go through localization.
	AddToQueue(QueueType::LootGain, RandomOffset(),
	           "+ " + std::to_string(count) + (hard ? " <sprite name=hard>" : " <sprite name=soft>"),
	           hard ? FloatingTextDesignId::CurrencyHard : FloatingTextDesignId::CurrencySoft, local->GetTransform(),
	           std::string(hard ? MatchSoundCues::HardFound : MatchSoundCues::SoftFound));
}

// Status texts skip the queue and the random offset, so they appear at once and in a fixed place
// above their parent.
FloatingTextHUDMarkerEntry& FloatingTextsManager::CreateStatusText(const std::string& locKey,
                                                                   FloatingTextDesignId designId,
                                                                   platform::core::Transform& parent)
{
	FloatingTextHUDMarkerEntry& entry = Create(Vector3::Zero(), Text(locKey), designId, parent, true);
	entry.widgetOffset = StatusTextOffset;
	return entry;
}

void FloatingTextsManager::OnReloadAborted(Weapon& /*weapon*/)
{
	// The message is placed over the remembered hero; if that unit has gone, nothing is shown.
	if (Unit* unit = hero.Get())
	{
		CreateStatusText("floatingTexts/reloadingAborted", FloatingTextDesignId::ReloadAborted, unit->GetTransform());
	}
}

void FloatingTextsManager::AidKitSupplyOnEffectAbort(AidKitSupply& /*supply*/)
{
	if (Unit* unit = hero.Get())
	{
		CreateStatusText("floatingTexts/healingAborted", FloatingTextDesignId::HealingAborted, unit->GetTransform());
	}
}

void FloatingTextsManager::OnLocalControlledUnitAssigned(Unit* unit)
{
	if (unit == nullptr)
	{
		return;
	}
	// Remembered so that Unsubscribe can find the same components again and the abort messages
	// know where to appear.
	hero = unit;
	if (auto* controller = unit->GetComponent<UnitWeaponController>())
	{
		reloadHandler = BindMethod<&FloatingTextsManager::OnReloadAborted>(this);
		controller->OnReloadAborted.Add(reloadHandler);
	}
	if (auto* aidKit = unit->GetComponent<AidKitSupply>())
	{
		abortHandler = BindMethod<&FloatingTextsManager::AidKitSupplyOnEffectAbort>(this);
		aidKit->OnEffectAbort.Add(abortHandler);
	}
}

// Allows one such text at a time: while noAmmoEntry is set, further calls do nothing. The entry's
// own deallocation event clears it, which makes room for the next.
void FloatingTextsManager::CreateNoAmmoText(Unit& owner)
{
	if (noAmmoEntry)
	{
		return;
	}
	FloatingTextHUDMarkerEntry& entry =
		CreateStatusText("floatingTexts/noAmmo", FloatingTextDesignId::NoAmmo, owner.GetTransform());
	noAmmoEntry = &entry;
	noAmmoHandler = BindMethod<&FloatingTextsManager::OnNoAmmoEntryDeallocated>(this);
	entry.onDeallocated.Add(noAmmoHandler);
}

void FloatingTextsManager::OnNoAmmoEntryDeallocated(FloatingTextHUDMarkerEntry& entry)
{
	// The pool reuses entries, so the handler has to come off here; otherwise a later, unrelated
	// text in the same entry would clear noAmmoEntry when it ended.
	entry.onDeallocated.Remove(noAmmoHandler);
	noAmmoEntry = nullptr;
}

void FloatingTextsManager::RefreshNoAmmo()
{
	Unit* local = players ? players->LocalControlledUnit() : nullptr;
	const auto* controller = local != nullptr ? local->GetComponent<UnitWeaponController>() : nullptr;
	const Weapon* weapon = controller != nullptr ? controller->CurrentWeapon() : nullptr;
	// Requires the trigger held and both reserve and magazine empty. FireIsOn can be called
	// without a check of its own because a weapon was found only through a non-null controller.
	if (weapon == nullptr || !controller->FireIsOn() || weapon->AmmoTotal() > 0 || weapon->AmmoMagazine() > 0)
	{
		return;
	}
	CreateNoAmmoText(*local);
	// Renews the lifetime each frame the condition holds, so the text stays while the trigger is
	// held and lasts EntryLifespan more once it is released or ammo arrives. CreateNoAmmoText has
	// left noAmmoEntry set on either of its paths.
	noAmmoEntry->lifetime = EntryLifespan;
}

// Runs in three steps: release queued texts, age the timed ones, then refresh the no-ammo text.
// The refresh comes last so that it makes up for the time just subtracted.
void FloatingTextsManager::LateUpdate()
{
	const float now = platform::core::Time::TimeSinceLevelLoad();
	for (auto& [type, queue] : entryQueuesDict)
	{
		// Each queue releases at most one item a frame and then waits for its Delay. With a Delay
		// of 0.5, three gains queued together at 10.0 appear at about 10.0, 10.5 and 11.0. A
		// negative LastEnqueueTime skips the wait.
		if (queue.Queue.empty() || (queue.LastEnqueueTime >= 0.0f && now - queue.LastEnqueueTime < queue.Delay))
		{
			continue;
		}
		// Moved out before the pop, which destroys the element at the front.
		FloatingTextEntryData data = std::move(queue.Queue.front());
		queue.Queue.pop_front();
		// Despite its name, this field records when an item left the queue.
		queue.LastEnqueueTime = now;
		// A parent gone meanwhile (the unit left) shows nothing.
		if (platform::core::Transform* parent = data.Parent.Get())
		{
			Create(data.Position, data.Text, data.DesignId, *parent, true);
		}
		// The cue is played here and not when the item was queued, so sound and text come
		// together.
		if (!data.SoundId.empty())
		{
			if (platform::audio::AudioSystem* audio = platform::audio::AudioSystem::Current())
			{
				audio->Play2D(data.SoundId, 1.0f);
			}
		}
	}
	const float delta = platform::core::Time::DeltaTime();
	// The predicate also does the ageing, which works because it is called exactly once for each
	// handle.
	std::erase_if(autoDeallocatedEntries,
	              [this, delta](const platform::core::Handle<FloatingTextHUDMarkerEntry>& handle)
	              {
					  FloatingTextHUDMarkerEntry* entry = handle.Get();
					  if (entry == nullptr || entry->Object().IsDestroyRequested())
					  {
						  // An entry that is gone or being destroyed is only dropped from the
						  // list, not handed back to the pool.
						  return true;
					  }
					  entry->lifetime -= delta;
					  if (entry->lifetime > 0.0f)
					  {
						  return false;
					  }
					  // Deallocating raises the entry's onDeallocated while the list is being
					  // filtered, so its handlers must not add to or remove from
					  // autoDeallocatedEntries.
					  pool->Deallocate(*entry);
					  return true;
				  });
	RefreshNoAmmo();
}

} // namespace Zarnok::UI
