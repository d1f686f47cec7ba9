/*
 * Keeps the list of a raid's live units and takes them from template to finished object and back.
 * Spawn checks its arguments, instantiates the template, registers the network view, builds stats,
 * movement, sync and model, and then announces the unit. Despawn undoes this, whether called
 * directly, by a despawn event or by DeInitialize. Initialize must come first, since the other
 * steps work through the services it stores.
 */
#include "match/world/UnitsManager.h"

#include "libs/utils/D.h"
#include "match/combat/StatsManager.h"
#include "match/net/MatchEventChannel.h"
#include "match/net/protocol/RaidRecords.h"
#include "match/world/IUnitVisuals.h"
#include "match/world/NavMovementAgent.h"
#include "match/world/Unit.h"
#include "match/world/UnitMeshController.h"
#include "match/world/UnitMovementController.h"
#include "match/world/UnitMovementSyncController.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/room/RoomClient.h"
#include "shared_logic/engine/definitions/Definitions.h"

#include <algorithm>
#include <stdexcept>

namespace Zarnok
{

namespace
{

using ZarnokProtocol::PlayerDespawnEvent;

/// A model name becomes part of a resource path: letters, digits and '_' only.
bool IsPlainIdentifier(const std::string& name)
{
	// isalnum is undefined for negative values other than EOF, and a plain char may be negative,
	// hence the cast.
	return !name.empty() && std::ranges::all_of(name, [](char c)
	                                            { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

/// Mixes the room seed and a view id into an index in [0, count): the same unit looks the same on every client,
/// whatever else was drawn before it spawned.
size_t VariantIndex(int32_t seed, int32_t viewId, size_t count)
{
	// Going through uint32_t stops a negative view id from being sign-extended over the seed in
	// the upper half.
	uint64_t mixed = (static_cast<uint64_t>(static_cast<uint32_t>(seed)) << 32) | static_cast<uint32_t>(viewId);
	mixed ^= mixed >> 33;
	mixed *= 0xff51afd7ed558ccdULL;
	mixed ^= mixed >> 33;
	mixed *= 0xc4ceb9fe1a85ec53ULL;
	mixed ^= mixed >> 33;
	// count must be above 0. The mixing is unsigned 64-bit arithmetic, which wraps identically on
	// every platform.
	return static_cast<size_t>(mixed % count);
}

std::unique_ptr<IMovementAgent> NavAgentOf(Unit& unit)
{
	platform::nav::NavMeshAgent* agent = unit.GetComponent<platform::nav::NavMeshAgent>();
	return agent != nullptr ? std::make_unique<NavMovementAgent>(*agent) : nullptr;
}

} // namespace

void UnitsManager::OnDestroy()
{
	// The scene is going: its objects, the units among them, are destroyed with it.
	Unsubscribe();
	// Only the pointers are dropped: unlike DeInitialize, this raises no onUnitDespawned and
	// unregisters no views.
	units.clear();
}

void UnitsManager::Initialize(Dependencies dependencies)
{
	D::Assert(dependencies.Room != nullptr && dependencies.Channel != nullptr && dependencies.Defs != nullptr &&
	              dependencies.Stats != nullptr && dependencies.UnitTemplate != nullptr,
	          "UnitsManager: missing dependencies");
	// Must run before services is replaced, so that an earlier setup is unsubscribed from its own
	// channel and its units leave their own room client.
	DeInitialize();
	services = std::move(dependencies);
	if (!services.MakeAgent)
	{
		services.MakeAgent = NavAgentOf;
	}
	services.Channel->Subscribe<PlayerDespawnEvent>(
		platform::runtime::BindMethod<&UnitsManager::OnUnitDespawnEvent>(this));
	services.Channel->SetSenderCheck<PlayerDespawnEvent>(
		platform::runtime::BindMethod<&UnitsManager::MaySendDespawn>(this));
	initialized = true;
}

void UnitsManager::DeInitialize()
{
	if (!initialized)
	{
		return;
	}
	// Clears initialized first, so a Spawn made by an onUnitDespawned listener during the loop
	// asserts.
	Unsubscribe();
	while (!units.empty())
	{
		// Despawn erases the unit from units, which is what ends the loop.
		Despawn(*units.back());
	}
}

void UnitsManager::Unsubscribe()
{
	if (!initialized)
	{
		return;
	}
	initialized = false;
	services.Channel->Unsubscribe<PlayerDespawnEvent>(
		platform::runtime::BindMethod<&UnitsManager::OnUnitDespawnEvent>(this));
	services.Channel->SetSenderCheck<PlayerDespawnEvent>({});
}

Unit& UnitsManager::Spawn(int32_t viewId, const std::string& configId, platform::math::Vector3 position,
                          platform::math::Quaternion rotation)
{
	D::Assert(initialized, "UnitsManager: Spawn before Initialize");
	const UnitDef* const* found = services.Defs->UnitDefDict.Find(configId);
	if (found == nullptr)
	{
		throw std::out_of_range("UnitsManager: no unit definition '" + configId + "'");
	}
	// Both argument checks come before Instantiate, so a rejected call leaves no object behind.
	if (viewId == 0 || TryGetUnit(viewId) != nullptr)
	{
		throw std::invalid_argument("UnitsManager: view id " + std::to_string(viewId) + " is 0 or taken");
	}
	platform::core::SceneObject& object = platform::core::Instantiate(*services.UnitTemplate, position, rotation, nullptr);
	Unit* unit = object.GetComponent<Unit>();
	if (unit == nullptr)
	{
		platform::core::EngineObject::DestroyNow(object);
		throw std::invalid_argument("UnitsManager: the unit template has no Unit");
	}
	unit->NetworkView().SetViewId(viewId);
	if (!services.Room->RegisterView(unit->NetworkView()))
	{
		platform::core::Log::Warning("UnitsManager: the room client refused view " + std::to_string(viewId) +
		                             "; the unit is not streamed");
	}
	// Listed before Build, so lookups by view id made while the unit is being built already find
	// it.
	units.push_back(unit);
	Build(*unit, **found);
	// Only the owner places the agent and the facing; on other peers the pose follows the movement
	// synchronisation.
	if (unit->IsMine())
	{
		unit->MovementController()->Warp(position);
		unit->GetTransform().SetRotation(rotation);
	}
	onUnitSpawned.Raise(*unit);
	return *unit;
}

void UnitsManager::Build(Unit& unit, const UnitDef& def)
{
	// Stats and definition are set before unit.Initialize because the movement controller's
	// Initialize asserts that the unit has both.
	services.Stats->CreateMonoStatsController(def, unit.GetTransform());
	unit.def = &def;
	unit.Initialize(*services.Defs, services.LocalUnits, services.MakeAgent(unit));
	unit.SetSyncController(unit.Object().AddComponent<UnitMovementSyncController>());
	AttachVisuals(unit, def);
}

void UnitsManager::AttachVisuals(Unit& unit, const UnitDef& def)
{
	const std::vector<std::string> variants = def.VisualsIds();
	const std::string& visualsId = variants[VariantIndex(services.Seed, unit.ViewId(), variants.size())];
	// A missing definition throws out of Spawn, while an unusable name or a missing model below is
	// only logged and leaves the unit without a model.
	if (!services.Defs->UnitVisualsDefDict.Contains(visualsId))
	{
		throw std::out_of_range("UnitsManager: no unit visuals definition '" + visualsId + "'");
	}
	if (!IsPlainIdentifier(visualsId))
	{
		platform::core::Log::Error("UnitsManager: visuals id '" + visualsId + "' is not a plain name; no model");
		return;
	}
	const auto model = platform::core::Resources::Load<platform::core::ObjectTemplate>(VisualsPath + visualsId);
	if (model == nullptr)
	{
		platform::core::Log::Error("UnitsManager: no model " + std::string(VisualsPath) + visualsId);
		return;
	}
	unit.visualsDef = services.Defs->UnitVisualsDefDict.At(visualsId);
	unit.Visuals = &platform::core::Instantiate(*model, &unit.GetTransform(), false);
	// IUnitVisuals is optional on a model: without it the default agent radius is used and nothing
	// is attached.
	IUnitVisuals* visuals = unit.Visuals->GetComponent<IUnitVisuals>();
	unit.Visuals->AddComponent<UnitMeshController>().OnAttached(
		unit, visuals != nullptr ? visuals->NavmeshAgentRadius() : UnitMeshController::DefaultAgentRadius);
	if (visuals != nullptr)
	{
		visuals->Attach(unit);
	}
}

void UnitsManager::Despawn(Unit& unit)
{
	const auto found = std::ranges::find(units, &unit);
	if (found == units.end())
	{
		return;
	}
	// Erased before Detach and the event, so a nested Despawn of the same unit finds nothing and
	// returns.
	units.erase(found);
	if (IUnitVisuals* visuals = unit.Visuals != nullptr ? unit.Visuals->GetComponent<IUnitVisuals>() : nullptr)
	{
		visuals->Detach(unit);
	}
	services.Room->UnregisterView(unit.NetworkView());
	platform::core::EngineObject::Destroy(unit.Object());
	// Destroy takes effect at the end of the frame, so listeners still receive a live unit, though
	// TryGetUnit no longer finds it.
	onUnitDespawned.Raise(unit);
}

Unit* UnitsManager::TryGetUnit(int32_t viewId) const
{
	const auto found = std::ranges::find_if(units, [viewId](const Unit* unit) { return unit->ViewId() == viewId; });
	return found == units.end() ? nullptr : *found;
}

void UnitsManager::OnUnitDespawnEvent(const PlayerDespawnEvent& event)
{
	if (Unit* unit = TryGetUnit(event.unitViewId))
	{
		Despawn(*unit);
	}
}

bool UnitsManager::MaySendDespawn(int32_t sender, const PlayerDespawnEvent& event) const
{
	const Unit* unit = TryGetUnit(event.unitViewId);
	// An unknown view id passes for any sender, because OnUnitDespawnEvent ignores it anyway.
	return unit == nullptr || unit->NetworkView().ControllerActor() == sender;
}

} // namespace Zarnok
