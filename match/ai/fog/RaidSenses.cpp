/*
 * Builds the fog and noise systems of a raid under one root object and takes them down again. The
 * constructor creates the managers, links noise to fog through a callback, then covers units and
 * containers in two steps: a subscription for those to come and a loop for those already there.
 * The destructor removes the subscriptions, deinitializes both managers and destroys the root with
 * everything under it.
 */
#include "match/ai/fog/RaidSenses.h"

#include "libs/utils/D.h"
#include "match/ai/effects/VisualEffect.h"
#include "match/ai/fog/FogOfWarConfig.h"
#include "match/ai/fog/FogOfWarManager.h"
#include "match/ai/fog/FogOfWarWorld.h"
#include "match/ai/fog/LootableFogOfWar.h"
#include "match/ai/noise/EnvironmentManager.h"
#include "match/ai/noise/NoiseManager.h"
#include "match/ai/noise/NoiseSettings.h"
#include "match/ai/noise/UnitNoiseController.h"
#include "match/world/LootContainersManager.h"
#include "match/world/PlayersManager.h"
#include "match/world/Unit.h"
#include "match/world/UnitsManager.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/core/EngineObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"

namespace Zarnok
{

namespace
{

constexpr const char* BootFootprintsName = "Footprint_Boots";
constexpr const char* MonsterFootprintsName = "Footprint_Monster";

/// A left and a right foot made from the footprint template name under the effects folder; none when it is missing.
NoiseManager::Footprints MakeFootprints(platform::core::SceneObject& parent, const char* name)
{
	const auto model = platform::core::Resources::Load<platform::core::ObjectTemplate>(
		std::string(VisualEffect::ResourcesFolder) + name);
	if (model == nullptr)
	{
		platform::core::Log::Error(std::string("RaidSenses: no footprint template ") + name + "; no footprints");
		return {};
	}
	// Starts with null feet; a foot stays null if its instance has no particle system.
	NoiseManager::Footprints feet{};
	for (platform::anim::ParticleSystem*& foot : feet)
	{
		foot = platform::core::Instantiate(*model, &parent.GetTransform(), false)
		           .GetComponent<platform::anim::ParticleSystem>();
	}
	return feet;
}

} // namespace

RaidSenses::RaidSenses(const Dependencies& dependencies)
{
	D::Assert(dependencies.Units != nullptr && dependencies.Players != nullptr, "RaidSenses: no units or players");
	// Both registrations come before the Instance() calls further down, an order to keep.
	NoiseSettingsContainer::RegisterTypes();
	FogOfWarConfig::RegisterTypes();
	platform::core::SceneObject& object = platform::core::SceneObject::Create("RaidSenses");
	root = object;
	object.AddComponent<FOW::FogOfWarWorld>();
	fog = &object.AddComponent<FogOfWarManager>();
	noise = &platform::core::SceneObject::Create("NoiseManager", &object).AddComponent<NoiseManager>();
	NoiseManager::Dependencies noiseServices;
	noiseServices.Settings = &NoiseSettingsContainer::Instance();
	noiseServices.LocalUnits = dependencies.Players;
	noiseServices.Units = dependencies.Units;
	noiseServices.Channel = dependencies.Channel;
	noiseServices.Room = dependencies.Room;
	// Holds a handle rather than a pointer, so the callback can outlive the fog manager; once that
	// is gone, every unit counts as not hidden.
	noiseServices.HiddenInFog = [manager = platform::core::Handle<FogOfWarManager>(*fog)](const Unit& unit)
	{
		const FogOfWarManager* fogManager = manager.Get();
		return fogManager != nullptr && fogManager->IsHidden(unit);
	};
	noiseServices.BootFootprints = MakeFootprints(noise->Object(), BootFootprintsName);
	noiseServices.MonsterFootprints = MakeFootprints(noise->Object(), MonsterFootprintsName);
	// Comes before the traps and the unit noise controllers are set up, since both are handed this
	// manager. noiseServices is moved from here and must not be used afterwards.
	noise->Initialize(std::move(noiseServices));
	// The map's traps, drawn on every client from the room seed like the other placements.
	if (EnvironmentManager* environment = platform::core::EngineObject::FindObjectOfType<EnvironmentManager>())
	{
		environment->Initialize(*noise);
	}
	units = *dependencies.Units;
	spawnedHandler = dependencies.Units->onUnitSpawned.AddCallable([this](Unit& unit) { OnUnitSpawned(unit); });
	// Units already present get their noise controller here, before the fog manager starts and
	// gives them their fog controllers.
	for (Unit* unit : dependencies.Units->Units())
	{
		OnUnitSpawned(*unit);
	}
	fog->Initialize(*dependencies.Units, *dependencies.Players, FogOfWarConfig::Instance());
	// Containers are optional: without a manager the handle stays empty and the destructor skips
	// that part.
	if (LootContainersManager* loot = dependencies.Containers)
	{
		containers = *loot;
		containerHandler =
			loot->onLootContainerCreated.AddCallable([](Lootable& container) { LootableFogOfWar::AddTo(container); });
		for (Lootable* container : loot->Lootables())
		{
			LootableFogOfWar::AddTo(*container);
		}
	}
}

// The unit and container managers may be gone by now, so they are reached through handles. fog and
// noise are plain pointers to components under the root, valid only while it exists; that is why
// they are used inside the check on root, and before it is destroyed.
RaidSenses::~RaidSenses()
{
	if (UnitsManager* manager = units.Get())
	{
		manager->onUnitSpawned.Remove(spawnedHandler);
	}
	if (LootContainersManager* loot = containers.Get())
	{
		loot->onLootContainerCreated.Remove(containerHandler);
	}
	if (platform::core::SceneObject* object = root.Get())
	{
		fog->Deinitialize();
		noise->Deinitialize();
		platform::core::EngineObject::Destroy(*object);
	}
}

void RaidSenses::OnUnitSpawned(Unit& unit)
{
	// Keeps a unit at one noise controller even if it is met both by the loop in the constructor
	// and by the spawn event.
	if (unit.GetComponent<UnitNoiseController>() == nullptr)
	{
		unit.Object().AddComponent<UnitNoiseController>().Setup(unit, *noise);
	}
}

} // namespace Zarnok
